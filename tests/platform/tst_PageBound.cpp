// The bound on a parsed page, checked on the document a web view would lay
// out, whatever the markup's spelling: tags written the many ways Qt's
// parser reads them, a cell with no row above it (which the parser wraps in
// a table of its own), and a few thousand pages made from those by random
// edits. Every property of every format of that document is checked against
// what the bound keeps, not only the ones known to have cost.
#include "TestRegistry.h"
#include "WebViewOutcome.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <climits>
#include <memory>

namespace {

constexpr int kWidth = 312;

// Loads nothing a page names (a picture at "file:///dev/zero" would be read).
class Document : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// As the loader does it: nesting bounded, parsed once, copied bounded
// (`markup` false: the page parsed as it is).
std::unique_ptr<QTextDocument> boundedPage(const QString &html, ui::PageBound::Copied *copied = nullptr,
                                           bool markup = true)
{
    Document parsed;
    parsed.setHtml(markup ? ui::PageMarkup::bound(html).html : html);
    auto page = std::make_unique<Document>();
    const ui::PageBound::Copied done = ui::PageBound::copy(parsed, *page, INT_MAX, kWidth);
    if (copied)
        *copied = done;
    return page;
}

// Laid out as the view lays pages out: at the page's width, a word too
// long for a line broken anywhere.
void layOut(QTextDocument &document)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPageSize(QSizeF(kWidth + 2 * document.documentMargin(), -1));
    document.documentLayout()->documentSize();
}

// Every format of a document: those it holds, those its objects (lists,
// frames, tables) report, and `faults` gets any format reachable from its
// blocks, runs of text or cells that is not among them.
QList<QTextFormat> formatsOf(QTextDocument &document, QStringList &faults)
{
    QList<QTextFormat> formats = document.allFormats();
    const auto held = [&](int index, const char *what) {
        if (index < 0 || index >= formats.size())
            faults << QStringLiteral("a %1 format the document does not hold").arg(QLatin1String(what));
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        held(block.blockFormatIndex(), "block");
        held(block.charFormatIndex(), "block's character");
        if (QTextList *list = block.textList())
            formats << list->format();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            held(it.fragment().charFormatIndex(), "text");
    }
    const auto frames = [&](auto &self, QTextFrame *frame) -> void {
        formats << frame->format();
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    held(cell.tableCellFormatIndex(), "cell");
                    formats << cell.format();
                }
            }
        }
        for (QTextFrame *child : frame->childFrames())
            self(self, child);
    };
    frames(frames, document.rootFrame());
    return formats;
}

using zt::tableDepth;

int tableDepth(const QString &html)
{
    Document document;
    document.setHtml(html);
    return tableDepth(document.rootFrame());
}

// What breaks the bound in a document the view would lay out, or nothing.
QString broken(QTextDocument &document)
{
    using P = ui::PageBound;
    QStringList faults;
    const auto over = [&](const char *what, qreal value, qreal most) {
        if (value > most || value < -most)
            faults << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(value);
    };
    if (const int depth = tableDepth(document.rootFrame()); depth > P::kMaxTableDepth)
        faults << QStringLiteral("tables %1 deep").arg(depth);
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        over("top margin", format.topMargin(), P::kMaxSpacing);
        over("bottom margin", format.bottomMargin(), P::kMaxSpacing);
        over("left margin", format.leftMargin(), P::kMaxSpacing);
        over("right margin", format.rightMargin(), P::kMaxSpacing);
        over("text indent", format.textIndent(), P::kMaxSpacing);
        over("indent", format.indent(), P::kMaxIndent);
        if (block.textList())
            over("list indent", block.textList()->format().indent(), P::kMaxIndent);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            over("font points", chars.fontPointSize(), P::kMaxFontSize);
            over("font pixels", chars.intProperty(QTextFormat::FontPixelSize), P::kMaxFontSize);
            if (chars.isImageFormat()) {
                pictures += it.fragment().length();
                over("picture width", chars.toImageFormat().width(), kWidth);
                over("picture height", chars.toImageFormat().height(), P::kMaxHeight);
            }
        }
    }
    if (pictures > P::kMaxPictures)
        faults << QStringLiteral("%1 pictures").arg(pictures);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        over("block length", block.length() - 1, P::kLongestBlock);
    const auto frames = [&](auto &self, QTextFrame *frame) -> void {
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                const QTextTableFormat format = table->format();
                over("table border", format.border(), 8);
                over("table margin", format.margin(), P::kMaxSpacing);
                over("table padding", format.padding(), P::kMaxSpacing);
                over("cell spacing", format.cellSpacing(), 16);
                over("cell padding", format.cellPadding(), 16);
                over("columns", table->columns(), kWidth / P::kNarrowestColumn);
                if (format.width().type() == QTextLength::FixedLength)
                    over("table width", format.width().rawValue(), kWidth);
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                        over("cell padding", cellFormat.topPadding(), 16);
                        over("cell padding", cellFormat.bottomPadding(), 16);
                        over("cell padding", cellFormat.leftPadding(), 16);
                        over("cell padding", cellFormat.rightPadding(), 16);
                        over("cell border", cellFormat.topBorder(), 8);
                        over("cell border", cellFormat.leftBorder(), 8);
                        over("column span", cell.columnSpan(), table->columns());
                        over("row span", cell.rowSpan(), table->rows());
                    }
                }
            }
            self(self, child);
        }
    };
    frames(frames, document.rootFrame());
    // Each outermost table's text, a nested table's weighed by its depth.
    const auto weighedText = [](auto &self, QTextFrame *frame, int depth) -> qint64 {
        qint64 text = 0;
        if (qobject_cast<QTextTable *>(frame))
            text = qint64(frame->lastPosition() - frame->firstPosition()) << std::max(0, depth - 2);
        for (QTextFrame *child : frame->childFrames())
            text += self(self, child, depth + (qobject_cast<QTextTable *>(child) ? 1 : 0));
        return text;
    };
    for (QTextFrame *child : document.rootFrame()->childFrames())
        over("table text", qreal(weighedText(weighedText, child, 1)), P::kTableTextBudget);
    // Closed: what the bound does not know is not there at all.
    QSet<QString> unknown;
    for (const QTextFormat &format : formatsOf(document, faults)) {
        QString why;
        if (!P::keeps(document, format, kWidth, &why))
            unknown << why;
    }
    QStringList reasons(unknown.cbegin(), unknown.cend());
    reasons.sort();
    faults << reasons.mid(0, 5);
    return faults.join(QStringLiteral(", "));
}

// The ways Qt's parser reads a tag named `name`, "%1" standing for the name.
const QStringList &spellings()
{
    static const QStringList all = {
        QStringLiteral("<%1>"),          QStringLiteral("< %1>"),      QStringLiteral("<\n%1>"),
        QStringLiteral("<\t%1>"),        QStringLiteral("<\u00a0%1>"), QStringLiteral("<\u3000%1>"),
        QStringLiteral("<\"%1\">"),      QStringLiteral("<'%1'>"),     QStringLiteral("<%1 x=\">\">"),
        QStringLiteral("<b =\">\"<%1>"), QStringLiteral("<%1\n>"),
    };
    return all;
}

// Those of them the parser reads as a picture when the name has attributes.
const QStringList &pictureSpellings()
{
    static const QStringList all = {
        QStringLiteral("<%1>"),          QStringLiteral("< %1>"),      QStringLiteral("<\n%1>"),
        QStringLiteral("<\t%1>"),        QStringLiteral("<\u00a0%1>"), QStringLiteral("<\u3000%1>"),
        QStringLiteral("<b =\">\"<%1>"), QStringLiteral("<%1\n>"),
    };
    return all;
}

int pictureCount(const QString &html)
{
    Document document;
    document.setHtml(html);
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                count += it.fragment().length();
    return count;
}

QString spelled(const QString &spelling, const QString &name)
{
    return spelling.arg(name);
}

// The name with its first letter as an entity, as "<&#116;able>".
QString entityNamed(const QString &name)
{
    return QStringLiteral("<&#%1;%2>").arg(int(name.at(0).unicode())).arg(name.mid(1));
}

QString levelText(int level)
{
    return QStringLiteral("层%1").arg(level);
}

// Tables nested `levels` deep, each opened as `open` gives it; each level
// a cell of text beside the next.
QString nestedTables(int levels, const QString &open)
{
    QString page;
    for (int level = 1; level <= levels; ++level)
        page += open + QStringLiteral("<tr><td>%1</td><td>").arg(levelText(level));
    for (int level = 0; level < levels; ++level)
        page += QStringLiteral("</td></tr></table/x>");
    return page;
}

// A table, then a caption and a cell `times` over: the parser wraps each
// such cell in a table of its own, inside the one before.
QString captionPage(int times, const QString &part = QString())
{
    QString page = QStringLiteral("<table><tr><td>0</td></tr>");
    if (!part.isEmpty())
        page += QStringLiteral("<%1>").arg(part);
    for (int i = 1; i <= times; ++i)
        page += QStringLiteral("<caption>%1<td>").arg(levelText(i));
    return page;
}

QString pictures(int count, const QString &spelling)
{
    QString page;
    for (int i = 1; i <= count; ++i)
        page += spelling.arg(QStringLiteral("img src=\"/p/%1.png\" alt=\"图%1\"").arg(i));
    return page;
}

// Pieces a random edit puts in a page.
const QStringList &pieces()
{
    static const QStringList all = [] {
        QStringList list = {QStringLiteral("<table>"),
                            QStringLiteral("<tr>"),
                            QStringLiteral("<td>"),
                            QStringLiteral("<th>"),
                            QStringLiteral("<caption>"),
                            QStringLiteral("<tbody>"),
                            QStringLiteral("<thead>"),
                            QStringLiteral("<tfoot>"),
                            QStringLiteral("</table>"),
                            QStringLiteral("</td>"),
                            QStringLiteral("</tr>"),
                            QStringLiteral("<td colspan=9999>"),
                            QStringLiteral("<td rowspan=9999>"),
                            QStringLiteral("<img src=a.png>"),
                            QStringLiteral("<img src=\"b.png\" width=99999 height=99999>"),
                            QStringLiteral("<ul><li>"),
                            QStringLiteral("<ol type=i><li>"),
                            QStringLiteral("</ul>"),
                            QStringLiteral("<li>"),
                            QStringLiteral("<p style=\"margin:100000px; text-indent:-90000px\">"),
                            QStringLiteral("<div style=\"padding:99999px; margin-left:99999px\">"),
                            QStringLiteral("<font size=99>"),
                            QStringLiteral("<span style=\"font-size:90000px\">"),
                            QStringLiteral("<blockquote>"),
                            QStringLiteral("<dl><dd>"),
                            QStringLiteral("<b>"),
                            QStringLiteral("<sub>"),
                            QStringLiteral("<style>p{margin:80000px}</style>"),
                            QStringLiteral("<table border=9999 cellpadding=9999 cellspacing=9999 width=99999>"),
                            QStringLiteral("<hr width=99999>"),
                            QStringLiteral("<td style=\"padding:100000px\">"),
                            QStringLiteral("<td style=\"border-width:100000px; border-style:solid\">"),
                            QStringLiteral("<td width=1>"),
                            QStringLiteral("<td width=1%>"),
                            QStringLiteral("<table width=5>"),
                            QStringLiteral("<td bgcolor=red valign=bottom>"),
                            QStringLiteral("<p style=\"line-height:90000px\">"),
                            QStringLiteral("<span style=\"letter-spacing:9999px; word-spacing:9999px\">"),
                            QStringLiteral("<img src=d.png align=left>"),
                            QStringLiteral("<a href=x name=y title=z>"),
                            QStringLiteral("<pre>"),
                            QStringLiteral("<br>"),
                            QStringLiteral("\U0001F600"),
                            QStringLiteral("<!--"),
                            QStringLiteral("-->"),
                            QStringLiteral("<"),
                            QStringLiteral(">"),
                            QStringLiteral("\""),
                            QStringLiteral("'"),
                            QStringLiteral("="),
                            QStringLiteral("/"),
                            QStringLiteral("&#116;"),
                            QStringLiteral("\n"),
                            QStringLiteral("\t"),
                            QStringLiteral("\u00a0"),
                            QStringLiteral("\u3000"),
                            QStringLiteral("文字")};
        for (const QString &spelling : spellings()) {
            list << spelled(spelling, QStringLiteral("table")) << spelled(spelling, QStringLiteral("td"))
                 << spelled(spelling, QStringLiteral("img src=c.png"));
        }
        return list;
    }();
    return all;
}

// Pictures in a seed page: Qt's parser takes seconds for thousands of them
// in one paragraph.
constexpr int kSeedPictures = 210;

// The pages edits start from.
QStringList seeds()
{
    QStringList pages;
    for (const QString &spelling : spellings())
        pages << nestedTables(25, spelled(spelling, QStringLiteral("table")));
    for (const QString &spelling : pictureSpellings())
        pages << pictures(kSeedPictures, spelling);
    pages << nestedTables(25, entityNamed(QStringLiteral("table")))
          << pictures(kSeedPictures, QStringLiteral("<&#105;%1>"));
    for (const QString &part : {QString(), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")})
        pages << captionPage(25, part);
    pages << QStringLiteral("<p style=\"margin:100000px\">段</p>").repeated(50);
    pages << QStringLiteral("<ul><li>项").repeated(200);
    pages << QStringLiteral("<font size=7><b><sub>字").repeated(100);
    pages << QStringLiteral("<table><tr>") + QStringLiteral("<td style=\"padding:100000px\">格").repeated(50)
                 + QStringLiteral("</table>");
    pages << QStringLiteral("<table><tr><td colspan=500>跨<td>").repeated(3) + QStringLiteral("末");
    pages << QStringLiteral("<p>") + QStringLiteral("长句 ").repeated(500) + QStringLiteral("<br>").repeated(1200);
    return pages;
}

// A random edit of `page`: a piece put in, a stretch dropped or repeated.
QString edited(QString page, QRandomGenerator &random)
{
    const int edits = 1 + int(random.bounded(6));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = page.isEmpty() ? 0 : qsizetype(random.bounded(int(page.size())));
        switch (random.bounded(4)) {
        case 0:
        case 1:
            page.insert(at, pieces().at(int(random.bounded(int(pieces().size())))));
            break;
        case 2:
            page.remove(at, 1 + random.bounded(40));
            break;
        default: {
            const QString stretch = page.mid(at, 1 + random.bounded(60));
            if (page.size() < 8 * 1024)
                page.insert(at, stretch.repeated(1 + int(random.bounded(25))));
            break;
        }
        }
    }
    return page;
}

} // namespace

class PageBoundTest : public QObject
{
    Q_OBJECT

private slots:
    // Every spelling the parser reads as a table, 25 levels deep: without
    // the bound Qt nests them past the limit; with it, no table is deeper
    // and every level's text still shows.
    void tablesAreBoundedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("levels");
        for (const QString &spelling : spellings())
            QTest::newRow(qPrintable(QStringLiteral("nested ") + spelled(spelling, QStringLiteral("table"))))
                << nestedTables(25, spelled(spelling, QStringLiteral("table"))) << 25;
        QTest::newRow("nested <&#116;able>") << nestedTables(25, entityNamed(QStringLiteral("table"))) << 25;
        for (const QString &part :
             {QString(), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")})
            QTest::newRow(qPrintable(QStringLiteral("caption and cell x25 ") + part)) << captionPage(25, part) << 25;
    }
    void tablesAreBoundedWhateverTheSpelling()
    {
        QFETCH(QString, page);
        QFETCH(int, levels);
        QVERIFY2(tableDepth(page) >= levels, "the parser reads no such tables");
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        const QString text = document->toPlainText();
        for (int level = 1; level <= levels; ++level)
            QVERIFY2(text.contains(levelText(level)), qPrintable(levelText(level) + QStringLiteral(" missing")));
    }

    // Pictures past a page's share show their alt text, whatever the
    // spelling (the markup's own share comes first: Qt's parser takes
    // seconds for thousands of pictures in a paragraph), and past the
    // document's share however the page held them; those at an address the
    // view never loads show their alt text too.
    void picturesPastTheShareShowTheirAltText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<int>("shown");
        const int markupShare = std::min(ui::PageBound::kMaxPictures, ui::PageMarkup::kMaxPictureTags);
        for (const QString &spelling : pictureSpellings())
            QTest::newRow(qPrintable(spelled(spelling, QStringLiteral("img"))))
                << pictures(markupShare + 100, spelling) << true << markupShare;
        QString ownLines;
        for (int i = 1; i <= ui::PageBound::kMaxPictures + 100; ++i)
            ownLines += QStringLiteral("<div><img src=\"/p/%1.png\" alt=\"图%1\"></div>").arg(i);
        QTest::newRow("each in a block, parsed as it is") << ownLines << false << int(ui::PageBound::kMaxPictures);
    }
    void picturesPastTheShareShowTheirAltText()
    {
        QFETCH(QString, page);
        QFETCH(bool, markup);
        QFETCH(int, shown);
        QCOMPARE(pictureCount(page), shown + 100);
        ui::PageBound::Copied copied;
        const auto document = boundedPage(page, &copied, markup);
        QCOMPARE(broken(*document), QString());
        QCOMPARE(copied.pictures, shown);
        const QString text = document->toPlainText();
        QVERIFY(!text.contains(QStringLiteral("图%1").arg(shown)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(shown + 1)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(shown + 100)));
    }

    void unloadablePicturesShowTheirAltText()
    {
        ui::PageBound::Copied copied;
        const auto local = boundedPage(QStringLiteral("<img src=\"file:///etc/passwd\" alt=\"本地\">"
                                                      "<img src=\"data:image/png;base64,AAAA\">"),
                                       &copied);
        QCOMPARE(copied.pictures, 0);
        QVERIFY(copied.bounded);
        QCOMPARE(local->toPlainText(), QStringLiteral("本地"));
    }

    // A flattened table reads as lines: a row's cells on one line, no
    // empty lines around the text of cells nested one inside another.
    void flattenedTablesReadAsLines()
    {
        QString page = QStringLiteral("<p>上</p>");
        for (int level = 0; level < 25; ++level)
            page += QStringLiteral("<table border=\"1\"><tr><td>");
        page += QStringLiteral("左</td><td>右");
        for (int level = 0; level < 25; ++level)
            page += QStringLiteral("</td></tr></table>");
        page += QStringLiteral("<p>下</p>");
        const auto document = boundedPage(page);
        const QStringList lines = document->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(QStringLiteral("左 右")), qPrintable(lines.join(QLatin1Char('|'))));
        // The tables kept show an empty line above and below the one nested in them.
        QVERIFY2(lines.count(QString()) <= 2 * (ui::PageBound::kMaxTableDepth + 1),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.first(), QStringLiteral("上"));
        QCOMPARE(lines.last(), QStringLiteral("下"));
    }

    // Margins, indents, widths and font sizes far past a phone page's scale
    // come down to it, by attribute, style or style sheet; nesting that kept
    // the parser busy for seconds is bounded before it reads the page.
    void sizesComeToAPhonePagesScale_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("margins") << QStringLiteral("<p style=\"margin:100000px\">段</p>").repeated(200);
        QTest::newRow("style sheet") << QStringLiteral("<style>p { margin: 100000px; text-indent: 90000px }</style>")
                                            + QStringLiteral("<p>段</p>").repeated(200);
        QTest::newRow("indents") << QStringLiteral("<p style=\"-qt-block-indent:9999\">段</p>"
                                                   "<ul style=\"-qt-list-indent:9999\"><li>项</li></ul>");
        QTest::newRow("fonts") << QStringLiteral("<span style=\"font-size:90000px\">大</span>"
                                                 "<span style=\"font-size:90000pt\">大</span><font size=99>大</font>");
        QTest::newRow("widths") << QStringLiteral("<table width=99999 border=9999 cellpadding=9999><tr>"
                                                  "<td><img src=a.png width=99999 height=99999></td></tr></table>");
        QTest::newRow("10,000 nested lists") << QStringLiteral("<ul><li>项").repeated(10000);
        QTest::newRow("10,000 nested fonts") << QStringLiteral("<font color=red>字").repeated(10000);
        QTest::newRow("cell paddings, a cell a row")
            << QStringLiteral("<table>") + QStringLiteral("<tr><td style=\"padding:100000px\">格").repeated(50)
                   + QStringLiteral("</table>");
        QTest::newRow("cell paddings, in a row")
            << QStringLiteral("<table><tr>") + QStringLiteral("<td style=\"padding:100000px\">格").repeated(50)
                   + QStringLiteral("</table>");
        QTest::newRow("cell borders") << QStringLiteral("<table><tr><td style=\"border:100000px solid red\">格"
                                                        "<td style=\"border-width:100000px\">格</table>");
        QTest::newRow("spans of 100,000 columns in nested tables")
            << QStringLiteral("<table><tr><td colspan=100000>跨<td>").repeated(6) + QStringLiteral("末");
        QTest::newRow("line heights and spacings")
            << QStringLiteral("<p style=\"line-height:90000px; letter-spacing:9999px; word-spacing:9999px\">段 落</p>");
        QTest::newRow("a table of 100,000 characters")
            << QStringLiteral("<table><tr><td>%1</table>").arg(QStringLiteral("长句 words ").repeated(12500));
        QTest::newRow("tables 3 deep around 10,000 characters")
            << QStringLiteral("<table><tr><td>").repeated(3) + QStringLiteral("长句 words ").repeated(1250);
        QTest::newRow("tiny widths") << QStringLiteral("<table width=5><tr><td width=1>一<td width=1%>二</table>");
    }
    void sizesComeToAPhonePagesScale()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        QVERIFY(!document->toPlainText().trimmed().isEmpty());
    }

    // What the bound flattens, and the tables it keeps, read as lines of
    // text: a table with more columns than a phone's width holds as words
    // (25 columns showed a character a line) is flattened, and widths that
    // would squeeze a kept table's columns are dropped.
    void wideTablesReadAsLines_data()
    {
        QTest::addColumn<QString>("page");
        const auto cells = [](const QString &cell, int count) {
            QString made;
            for (int i = 1; i <= count; ++i)
                made += cell.arg(i);
            return made;
        };
        QTest::newRow("caption, then 25 cells") << QStringLiteral("<table><caption>表的标题 title words</caption>")
                                                       + cells(QStringLiteral("<td>第%1格 some words"), 25)
                                                       + QStringLiteral("</table>");
        QTest::newRow("25 cells in a row") << QStringLiteral("<table><tr>")
                                                  + cells(QStringLiteral("<td>第%1格 some words"), 25)
                                                  + QStringLiteral("</table>");
        QTest::newRow("caption and cell x25") << captionPage(25);
        QTest::newRow("12 columns beside a column") << QStringLiteral("<table><tr><td>左边 words<td><table><tr>")
                                                           + cells(QStringLiteral("<td>第%1格 some words"), 12)
                                                           + QStringLiteral("</table></table>");
        QTest::newRow("columns 1 px wide") << QStringLiteral("<table><tr>")
                                                  + cells(QStringLiteral("<td width=1>第%1格 some words"), 4)
                                                  + QStringLiteral("</table>");
        QTest::newRow("columns 1% wide") << QStringLiteral("<table><tr>")
                                                + cells(QStringLiteral("<td width=1%>第%1格 some words"), 3)
                                                + QStringLiteral("<td width=97%>宽</table>");
        QTest::newRow("a column 1% wide beside one of half")
            << QStringLiteral("<table><tr><td width=1%>第1格 some words<td width=50%>第2格 some words</table>");
        QTest::newRow("a table 10 px wide") << QStringLiteral("<table width=10><tr>")
                                                   + cells(QStringLiteral("<td>第%1格 some words"), 3)
                                                   + QStringLiteral("</table>");
        QTest::newRow("tables 25 deep") << nestedTables(25, QStringLiteral("<table>"));
    }
    void wideTablesReadAsLines()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        layOut(*document);
        // Every line of a block but its last holds a few characters.
        QStringList squeezed;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const QString text = block.text().mid(line.textStart(), line.textLength()).trimmed();
                if (text.size() < 3)
                    squeezed << text;
            }
        }
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.mid(0, 20).join(QLatin1Char('|'))));
    }

    // However the markup runs, it is marked into short pieces that cover it:
    // a paragraph of thousands of short lines after a line break, a run with
    // no place at all at the longest, never inside an entity. (A run that
    // began past the longest once went uncut, its entity looked for back to
    // the page's start at every run: a page of short lines took seconds.)
    void piecesStayShortAndCoverTheMarkup_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qsizetype>("longest");
        const qsizetype piece = ui::PageMarkup::kPieceChars;
        const QString p = QStringLiteral("<p>%1</p>");
        QTest::newRow("100,000 line breaks") << p.arg(QStringLiteral("line<br>").repeated(100000)) << 4 * piece + 8;
        QTest::newRow("bold runs, no space") << p.arg(QStringLiteral("x<b>y</b>").repeated(100000)) << 8 * piece + 8;
        QTest::newRow("entities, no space") << p.arg(QStringLiteral("ab&amp;").repeated(150000)) << 8 * piece + 8;
    }
    void piecesStayShortAndCoverTheMarkup()
    {
        QFETCH(QString, page);
        QFETCH(qsizetype, longest);
        const ui::PageMarkup markup = ui::PageMarkup::bound(page);
        QVERIFY(markup.pieces.size() > 1);
        qsizetype at = 0;
        for (const ui::PageMarkup::Piece &piece : markup.pieces) {
            QCOMPARE(piece.from, at);
            QVERIFY2(piece.to - piece.from <= longest, qPrintable(QString::number(piece.to - piece.from)));
            const QString text = markup.html.mid(piece.from, piece.to - piece.from);
            const qsizetype amp = text.lastIndexOf(u'&');
            QVERIFY2(amp < 0 || text.indexOf(u';', amp) > amp, qPrintable(text.right(16)));
            at = piece.to;
        }
        QCOMPARE(at, markup.html.size());
    }

    // A block longer than the longest goes on in new blocks of its formats,
    // read as before: cut after a space or at a line break near the limit
    // when it has one, never inside a surrogate pair, no margin between the
    // pieces, a list item's text where it was, its text all there.
    void longBlocksGoOnInNewBlocks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("atBreaks");
        QTest::newRow("20,000 emoji") << QStringLiteral("<p>%1</p>").arg(QStringLiteral("\U0001F600").repeated(20000))
                                      << false;
        QTest::newRow("10,000 line breaks")
            << QStringLiteral("<p>%1</p>").arg(QStringLiteral("行<br>").repeated(10000)) << true;
        QTest::newRow("words") << QStringLiteral("<p>%1</p>").arg(QStringLiteral("word 长句 ").repeated(3000)) << true;
        QTest::newRow("a word of 10,000 letters")
            << QStringLiteral("<p>%1</p>").arg(QStringLiteral("a").repeated(10000)) << false;
        QTest::newRow("a line of code")
            << QStringLiteral("<pre>%1</pre>").arg(QStringLiteral("x = f(y); ").repeated(900)) << true;
        QTest::newRow("a list item")
            << QStringLiteral("<ul><li>%1<li>next</ul>").arg(QStringLiteral("项目 ").repeated(2500)) << true;
        QTest::newRow("bold in a quote") << QStringLiteral("<blockquote><b>%1</b></blockquote><p>after</p>")
                                                .arg(QStringLiteral("粗体 ").repeated(2500))
                                         << true;
    }
    void longBlocksGoOnInNewBlocks()
    {
        QFETCH(QString, page);
        QFETCH(bool, atBreaks);
        Document parsed;
        parsed.setHtml(page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        const auto withoutBreaks
            = [](QString text) { return text.remove(QLatin1Char('\n')).remove(QChar::LineSeparator); };
        QCOMPARE(withoutBreaks(document->toPlainText()), withoutBreaks(parsed.toPlainText()));
        const QTextBlock first = document->begin();
        QVERIFY(first.length() - 1 > ui::PageBound::kLongestBlock / 2);
        QVERIFY(first.next().isValid() && first.next().length() > 1);
        const QTextCharFormat chars = first.begin().fragment().charFormat();
        const int listIndent = first.textList() ? first.textList()->format().indent() : 0;
        for (QTextBlock block = first;
             block.isValid() && block.text() != QLatin1String("next") && block.text() != QLatin1String("after");
             block = block.next()) {
            const QString text = block.text();
            QVERIFY(!text.isEmpty());
            QVERIFY2(!text.front().isLowSurrogate() && !text.back().isHighSurrogate(), "a surrogate pair cut");
            const QTextBlockFormat format = block.blockFormat();
            const bool last = block.next().text() == QLatin1String("next")
                              || block.next().text() == QLatin1String("after") || !block.next().isValid();
            if (block != first) {
                QCOMPARE(format.topMargin(), 0.0);
                QCOMPARE(format.textIndent(), 0.0);
                QVERIFY(!block.textList());
                QCOMPARE(format.indent(), first.blockFormat().indent() + listIndent);
            }
            if (!last) {
                QCOMPARE(format.bottomMargin(), 0.0);
                if (atBreaks)
                    QVERIFY2(text.back() == u' ' || text.back() == u';' || text.back() == u'行',
                             qPrintable(text.right(20)));
            }
            QCOMPARE(format.nonBreakableLines(), first.blockFormat().nonBreakableLines());
            QCOMPARE(format.leftMargin(), first.blockFormat().leftMargin());
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                QCOMPARE(it.fragment().charFormat().fontWeight(), chars.fontWeight());
                QCOMPARE(it.fragment().charFormat().fontFamilies(), chars.fontFamilies());
            }
        }
    }

    // Code reads as code: its lines do not wrap and keep their fixed-pitch
    // font, a long one going on in a block of the same.
    void codeKeepsItsLines_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("pre") << QStringLiteral("<pre>int main()\n{\n    return 0;\n}</pre>") << true;
        QTest::newRow("a long pre line") << QStringLiteral("<pre>%1</pre>").arg(QStringLiteral("f(x); ").repeated(800))
                                         << true;
        QTest::newRow("nowrap") << QStringLiteral("<p style=\"white-space:nowrap\">不换行 nowrap</p>") << false;
    }
    void codeKeepsItsLines()
    {
        QFETCH(QString, page);
        QFETCH(bool, fixedPitch);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QVERIFY(block.blockFormat().nonBreakableLines());
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList().contains(QLatin1String("monospace")),
                         fixedPitch);
        }
    }

    // Pages made from the seeds above by random edits (a fixed seed: the same
    // pages every run), each checked on the document the view would lay out.
    void randomPagesKeepTheBound()
    {
        QRandomGenerator random(20261214);
        const QStringList starts = seeds();
        int pages = 0;
        for (const QString &seed : starts) {
            QString page = seed;
            for (int round = 0; round < 80; ++round, ++pages) {
                page = edited(round % 16 == 0 ? seed : page, random);
                const auto document = boundedPage(page);
                const QString fault = broken(*document);
                if (!fault.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("%1 in: %2").arg(fault, page.left(400))));
            }
        }
        QVERIFY(pages >= 2000);
    }
};

ZELVARA_TEST(PageBoundTest)
#include "tst_PageBound.moc"
