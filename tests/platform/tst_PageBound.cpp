// The bound on a parsed page, checked on the document a web view would lay
// out, whatever the markup's spelling: tags written the many ways Qt's
// parser reads them, a cell with no row above it (which the parser wraps in
// a table of its own), and a few thousand pages made from those by random
// edits.
#include "TestRegistry.h"
#include "WebViewOutcome.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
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

// As the loader does it: nesting bounded, parsed once, copied bounded.
std::unique_ptr<QTextDocument> boundedPage(const QString &html, ui::PageBound::Copied *copied = nullptr)
{
    Document parsed;
    parsed.setHtml(ui::PageMarkup::bound(html).html);
    auto page = std::make_unique<Document>();
    const ui::PageBound::Copied done = ui::PageBound::copy(parsed, *page, INT_MAX, kWidth);
    if (copied)
        *copied = done;
    return page;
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
    const auto frames = [&](auto &self, QTextFrame *frame) -> void {
        for (QTextFrame *child : frame->childFrames()) {
            if (auto *table = qobject_cast<QTextTable *>(child)) {
                const QTextTableFormat format = table->format();
                over("table border", format.border(), 8);
                over("table margin", format.margin(), P::kMaxSpacing);
                over("table padding", format.padding(), P::kMaxSpacing);
                over("cell spacing", format.cellSpacing(), 16);
                over("cell padding", format.cellPadding(), 16);
                if (format.width().type() == QTextLength::FixedLength)
                    over("table width", format.width().rawValue(), kWidth);
            }
            self(self, child);
        }
    };
    frames(frames, document.rootFrame());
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

// The pages edits start from.
QStringList seeds()
{
    QStringList pages;
    for (const QString &spelling : spellings())
        pages << nestedTables(25, spelled(spelling, QStringLiteral("table")));
    for (const QString &spelling : pictureSpellings())
        pages << pictures(ui::PageBound::kMaxPictures + 10, spelling);
    pages << nestedTables(25, entityNamed(QStringLiteral("table")))
          << pictures(ui::PageBound::kMaxPictures + 10, QStringLiteral("<&#105;%1>"));
    for (const QString &part : {QString(), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot")})
        pages << captionPage(25, part);
    pages << QStringLiteral("<p style=\"margin:100000px\">段</p>").repeated(50);
    pages << QStringLiteral("<ul><li>项").repeated(200);
    pages << QStringLiteral("<font size=7><b><sub>字").repeated(100);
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
    // spelling; those at an address the view never loads too.
    void picturesPastTheShareShowTheirAltText_data()
    {
        QTest::addColumn<QString>("spelling");
        for (const QString &spelling : pictureSpellings())
            QTest::newRow(qPrintable(spelled(spelling, QStringLiteral("img")))) << spelling;
    }
    void picturesPastTheShareShowTheirAltText()
    {
        QFETCH(QString, spelling);
        const int count = ui::PageBound::kMaxPictures + 100;
        const QString page = pictures(count, spelling);
        QCOMPARE(pictureCount(page), count);
        ui::PageBound::Copied copied;
        const auto document = boundedPage(page, &copied);
        QCOMPARE(broken(*document), QString());
        QVERIFY(copied.bounded);
        QCOMPARE(copied.pictures, ui::PageBound::kMaxPictures);
        const QString text = document->toPlainText();
        QVERIFY(!text.contains(QStringLiteral("图%1").arg(ui::PageBound::kMaxPictures)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(ui::PageBound::kMaxPictures + 1)));
        QVERIFY(text.contains(QStringLiteral("图%1").arg(count)));

        const auto local = boundedPage(QStringLiteral("<img src=\"file:///etc/passwd\" alt=\"本地\">"
                                                      "<img src=\"data:image/png;base64,AAAA\">"),
                                       &copied);
        QCOMPARE(copied.pictures, 0);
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
    }
    void sizesComeToAPhonePagesScale()
    {
        QFETCH(QString, page);
        const auto document = boundedPage(page);
        QCOMPARE(broken(*document), QString());
        QVERIFY(!document->toPlainText().trimmed().isEmpty());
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
