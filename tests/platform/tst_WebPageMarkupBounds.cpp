// What the markup pass and the bound on the parsed page let through: hidden
// content (a script's data, a style sheet, a template, a comment) wherever
// the pieces fall, table spans that would make the parser build grids of
// millions, first screens and pages shown in part that end inside a word,
// pieces that begin in another block's format, and font families and
// strings that cost the screen's thread its layout.
#include "TestRegistry.h"
#include "WebViewOutcome.h"
#include "WebViewShown.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QScopeGuard>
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
const QString kSecret = QStringLiteral("SECRET");
const QString kAfter = QStringLiteral("AFTERWARDS");

// Loads nothing a page names.
class Document : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Every piece of a page's bounded markup, parsed on its own as the loader
// parses it.
std::vector<std::unique_ptr<QTextDocument>> parsedPieces(const QString &html)
{
    const ui::PageMarkup markup = ui::PageMarkup::bound(html);
    std::vector<std::unique_ptr<QTextDocument>> pieces;
    for (qsizetype i = 0; i < markup.pieces.size(); ++i) {
        pieces.push_back(std::make_unique<Document>());
        pieces.back()->setHtml(markup.piece(i));
    }
    return pieces;
}

QString shownText(const QString &html)
{
    QString text;
    for (const auto &piece : parsedPieces(html))
        text += piece->toPlainText() + u'\n';
    return text;
}

// The cells of every table the parser built, spans counted as the cells
// they cover.
qint64 cellsBuilt(QTextFrame *frame)
{
    qint64 cells = 0;
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            cells += qint64(table->rows()) * table->columns();
        cells += cellsBuilt(child);
    }
    return cells;
}

std::unique_ptr<QTextDocument> parsed(const QString &html)
{
    auto document = std::make_unique<Document>();
    document->setHtml(html);
    return document;
}

std::unique_ptr<QTextDocument> copied(const QTextDocument &page, int stopAt,
                                      ui::PageBound::Stop stop = ui::PageBound::Stop::There)
{
    auto document = std::make_unique<Document>();
    ui::PageBound::copy(page, *document, stopAt, kWidth, stop);
    return document;
}

// Paragraphs of filler words, `length` characters of markup about.
QString filler(qsizetype length)
{
    QString page;
    for (int n = 0; page.size() < length; ++n)
        page += QStringLiteral("<p>Drink water %1, sleep early and walk every day.</p>\n").arg(n);
    return page;
}

// Script data as documentation pages write it: escaped markup in JSON whose
// <pre><code> are never closed and whose closing tags outnumber the
// opening ones once nesting is bounded.
QString scriptData(int entries)
{
    QString data = QStringLiteral("{");
    for (int n = 0; n < entries; ++n)
        data += QStringLiteral("\"Fuse%1\":\"<h3>%2 Notable traits for <code><a class=\\\"struct\\\">Fuse</a>&lt;I&gt;"
                               "</code></h3><pre><code><div class=\\\"where\\\">impl where\\n T: 'a,</div></div>\",")
                    .arg(n)
                    .arg(kSecret);
    return data + QStringLiteral("\"\":\"\"}");
}

QString levelText(int level)
{
    return QStringLiteral("level%1.").arg(level);
}

} // namespace

class WebPageMarkupBoundsTest : public QObject
{
    Q_OBJECT

private slots:
    // Nothing a script, style sheet, template or comment holds shows, wherever
    // the page's pieces end, and the text after it still does.
    void hiddenContentNeverShows_data()
    {
        QTest::addColumn<QString>("hidden");
        const QString markup = scriptData(600);
        const QList<std::pair<const char *, QString>> kinds
            = {{"script of escaped markup",
                QStringLiteral("<script type=\"text/json\" id=\"data\">") + markup + QStringLiteral("</script>")},
               {"script closing what holds it",
                QStringLiteral("<script>if (a </div></p> b) %1</script>").arg(kSecret).repeated(3000)},
               {"script never closed", QStringLiteral("<script>") + markup},
               {"style closing what holds it",
                QStringLiteral("<style>p { color: red }</div><p>%1</p></style>").arg(kSecret).repeated(3000)},
               {"template",
                QStringLiteral("<template><p>%1<template>%1</template>%1</p></template>").arg(kSecret).repeated(3000)},
               {"comment", QStringLiteral("<!-- <p>%1</p> --></div> -->").arg(kSecret).repeated(3000)}};
        // The hidden element begins before a piece's end, at it, and past the
        // longest a piece may grow before it must end anywhere.
        const qsizetype piece = ui::PageMarkup::kPieceChars;
        for (const auto &[name, element] : kinds)
            for (const qsizetype before : {piece - 300, 4 * piece - 200, 4 * piece + 50})
                QTest::newRow(qPrintable(QStringLiteral("%1 after %2 characters").arg(QLatin1String(name)).arg(before)))
                    << filler(before) + QStringLiteral("<div>") + element;
    }
    void hiddenContentNeverShows()
    {
        QFETCH(QString, hidden);
        const bool closed = !hidden.endsWith(u'}');
        const QString text = shownText(hidden + QStringLiteral("</div><p>%1</p>").arg(kAfter));
        QVERIFY2(!text.contains(kSecret), qPrintable(text.mid(text.indexOf(kSecret) - 200, 400)));
        QVERIFY(!text.contains(QLatin1String("Notable traits")));
        QVERIFY(!text.contains(QLatin1String("where\\n")));
        QVERIFY(text.contains(QLatin1String("Drink water 0,")));
        // An unclosed script holds the rest of the page.
        QCOMPARE(text.contains(kAfter), closed);
    }

    // A style sheet's rules still apply with the rest of its text left out.
    void styleSheetsStillApply()
    {
        const auto page = parsed(ui::PageMarkup::bound(QStringLiteral("<style>p { color: #ff0000 }<b>x</b></style>"
                                                                      "<p>red</p>"))
                                     .html);
        QCOMPARE(page->toPlainText(), QStringLiteral("red"));
        QCOMPARE(page->begin().begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
    }

    // Column and row spans in cells of 25 nested tables, written the ways
    // the parser makes a table of: what it builds stays within the page's
    // share of cells, and every level's text shows.
    void spansAreWeighedAsTheCellsTheyMake_data()
    {
        QTest::addColumn<QString>("level"); // one level's markup: %1 the span, %2 its text
        QTest::addColumn<QString>("span");
        const QList<std::pair<const char *, QString>> levels
            = {{"row with no table", QStringLiteral("<tr><td %1>%2")},
               {"cell after a caption", QStringLiteral("<table><caption>c</caption><tr><td %1>%2")},
               {"cell beside the next table", QStringLiteral("<table><tr><td %1>%2<td>")},
               {"header cell in a body", QStringLiteral("<table><tbody><tr><th %1>%2")},
               {"row after the spanning one", QStringLiteral("<table><tr><td %1>%2</td></tr><tr><td>")}};
        for (const auto &[name, level] : levels)
            for (const char *span : {"colspan=100000", "rowspan=100000", "colspan=100000 rowspan=100000"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(span))))
                    << level << QString::fromLatin1(span);
    }
    void spansAreWeighedAsTheCellsTheyMake()
    {
        QFETCH(QString, level);
        QFETCH(QString, span);
        QString page;
        for (int n = 1; n <= 25; ++n)
            page += level.arg(span, levelText(n));
        page += QStringLiteral("</td></tr></table>").repeated(25);
        const auto document = parsed(ui::PageMarkup::bound(page).html);
        QVERIFY2(cellsBuilt(document->rootFrame()) <= ui::PageMarkup::kMaxTableCells,
                 qPrintable(QString::number(cellsBuilt(document->rootFrame()))));
        const QString text = copied(*document, INT_MAX)->toPlainText();
        for (int n = 1; n <= 25; ++n)
            QVERIFY2(text.contains(levelText(n)), qPrintable(levelText(n) + QStringLiteral(" missing")));
    }

    // The same page in a view: shown, and its thread ended.
    void nestedSpansAreShownAndTheirWorkEnds()
    {
        QString page;
        for (int n = 1; n <= 25; ++n)
            page += QStringLiteral("<tr><td colspan=100000>%1").arg(levelText(n));
        zt::WebViewOutcome outcome;
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 568));
        web->setDelegate(&outcome);
        web->loadHTMLStringBaseURL(page);
        QTRY_VERIFY(outcome.done());
        QVERIFY(outcome.failures.isEmpty());
        QVERIFY(web->plainText().contains(levelText(25)));
        web->setDelegate(nullptr);
        web.reset();
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
    }

    // A copy ended at a block's end ends with the whole word, block, cell
    // and row the stop falls in, and shows nothing after them.
    void copiesEndAtABlocksEnd_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("stopIn");    // the text the stop falls in
        QTest::addColumn<QString>("lastShown"); // what the copy ends with
        QTest::addColumn<QString>("notShown");
        QTest::newRow("paragraph") << QStringLiteral(
            "<p>first paragraph</p><p>second paragraph ends here</p><p>third</p>")
                                   << QStringLiteral("paragraph ends") << QStringLiteral("second paragraph ends here")
                                   << QStringLiteral("third");
        QTest::newRow("cell, its row kept whole")
            << QStringLiteral("<table><tr><td>a1</td><td>a2 longer words</td><td>a3 last cell</td></tr>"
                              "<tr><td>b1</td><td>b2</td><td>b3</td></tr></table><p>after</p>")
            << QStringLiteral("longer") << QStringLiteral("a3 last cell") << QStringLiteral("b1");
        QTest::newRow("cell of a nested table")
            << QStringLiteral("<table><tr><td>outer<table><tr><td>inner one</td><td>inner two</td></tr>"
                              "<tr><td>inner row</td></tr></table></td><td>outer two</td></tr>"
                              "<tr><td>outer row</td></tr></table>")
            << QStringLiteral("inner one") << QStringLiteral("outer two") << QStringLiteral("row");
        QString wide = QStringLiteral("<table><tr>");
        for (int c = 0; c < 30; ++c)
            wide += QStringLiteral("<td>c%1 words</td>").arg(c);
        wide += QStringLiteral("</tr><tr><td>next line</td></tr></table>");
        QTest::newRow("cell of a table read as lines")
            << wide << QStringLiteral("c3 words") << QStringLiteral("c29 words") << QStringLiteral("next line");
        QString words;
        for (int n = 0; words.size() < 3 * ui::PageBound::kLongestBlock; ++n)
            words += QStringLiteral("word%1 ").arg(n);
        QTest::newRow("long block") << QStringLiteral("<p>") + words + QStringLiteral("</p>")
                                    << QStringLiteral("word20 ") << QString() << QStringLiteral("word400 ");
    }
    void copiesEndAtABlocksEnd()
    {
        QFETCH(QString, page);
        QFETCH(QString, stopIn);
        QFETCH(QString, lastShown);
        QFETCH(QString, notShown);
        const auto document = parsed(page);
        const int at = document->find(stopIn).selectionStart() + 2;
        QVERIFY(at > 2);
        const auto shown = copied(*document, at, ui::PageBound::Stop::AtBlockEnd);
        const QString text = shown->toPlainText().trimmed();
        if (!lastShown.isEmpty())
            QVERIFY2(text.endsWith(lastShown), qPrintable(text));
        QVERIFY2(!text.contains(notShown), qPrintable(text));
        // Never inside a word, and no longer than the longest block shown.
        const QRegularExpression space(QStringLiteral("\\s+"));
        const QString lastWord = text.section(space, -1);
        QVERIFY2(document->toPlainText().split(space).contains(lastWord), qPrintable(lastWord));
        QVERIFY(shown->lastBlock().text().size() <= ui::PageBound::kLongestBlock);
        QString why;
        for (const QTextFormat &format : shown->allFormats())
            QVERIFY2(ui::PageBound::keeps(*shown, format, kWidth, &why), qPrintable(why));
    }

    // A long page's first screens, handed over before the rest, end at the
    // end of the table row they reach into, and the whole page begins as
    // they do.
    void firstScreensEndAtARowsEnd()
    {
        QString page = QStringLiteral("<table>");
        for (int n = 0; n < 400; ++n)
            page += QStringLiteral("<tr><td>r%1 alpha words</td><td>r%1 omega words</td></tr>").arg(n);
        page += QStringLiteral("</table>") + filler(100 * 1024);
        ui::WebPageLoader::setHoldAfterFirstScreen(true);
        const auto release = qScopeGuard([] { ui::WebPageLoader::setHoldAfterFirstScreen(false); });
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&outcome);
        web.loadHTMLStringBaseURL(page);
        QTRY_VERIFY(web.plainText().contains(QLatin1String("r0 alpha words")));
        const QString first = web.plainText();
        ui::WebPageLoader::setHoldAfterFirstScreen(false);
        QVERIFY2(QRegularExpression(QStringLiteral("r\\d+ omega words$")).match(first.trimmed()).hasMatch(),
                 qPrintable(first.right(80)));
        QTRY_VERIFY(outcome.done());
        QVERIFY(outcome.failures.isEmpty());
        QVERIFY(web.plainText().startsWith(first));
        QVERIFY(web.plainText().size() > first.size());
        web.setDelegate(nullptr);
    }

    // An element a piece of the page begins with keeps its block's format,
    // as in a page parsed whole.
    void piecesBeginInTheirOwnFormat_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::newRow("centred heading") << QStringLiteral("<h2 align=\"center\">Centred heading</h2>")
                                         << QStringLiteral("Centred heading");
        QTest::newRow("listing") << QStringLiteral("<pre>int listing = 1; // kept whole on its line</pre>")
                                 << QStringLiteral("int listing");
        QTest::newRow("quote") << QStringLiteral("<blockquote>Quoted words</blockquote>")
                               << QStringLiteral("Quoted words");
    }
    void piecesBeginInTheirOwnFormat()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        // Half a piece of paragraphs, then a division's text long enough that
        // the first place after it to begin a piece is the element.
        QString words;
        while (words.size() < ui::PageMarkup::kPieceChars / 2 + 1000)
            words += QStringLiteral("word ");
        const QString page = filler(ui::PageMarkup::kPieceChars / 2) + QStringLiteral("<div>") + words
                             + QStringLiteral("</div>") + element + QStringLiteral("<p>after</p>");
        const ui::PageMarkup markup = ui::PageMarkup::bound(page);
        QVERIFY(markup.pieces.size() > 1);
        QVERIFY(markup.html.mid(markup.pieces.at(1).from).startsWith(element.left(4)));
        const auto whole = parsed(page);
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&outcome);
        web.loadHTMLStringBaseURL(page);
        QTRY_VERIFY(outcome.done());
        web.setDelegate(nullptr);
        const QTextBlock shown = zt::documentOf(web)->find(text).block();
        const QTextBlock expected = whole->find(text).block();
        QVERIFY(shown.isValid() && expected.isValid());
        QCOMPARE(shown.blockFormat().alignment(), expected.blockFormat().alignment());
        QCOMPARE(shown.blockFormat().nonBreakableLines(), expected.blockFormat().nonBreakableLines());
        QCOMPARE(shown.blockFormat().leftMargin(), expected.blockFormat().leftMargin());
        QCOMPARE(shown.blockFormat().topMargin(), expected.blockFormat().topMargin());
    }

    // A page shown in part ends with the whole paragraph its end falls in,
    // the note under it: past the text a page shows, and where its markup
    // was cut inside a paragraph's text (the paragraph before is the last).
    void partPagesEndAtABlocksEnd_data()
    {
        QTest::addColumn<QString>("page");
        const auto paragraph = [](int n, const QString &attributes, int words) {
            QString text = QStringLiteral("<p%1>p%2 start").arg(attributes).arg(n);
            for (int w = 0; w < words; ++w)
                text += QStringLiteral(" word%1").arg(w);
            return text + QStringLiteral(" p%1 end.</p>\n").arg(n);
        };
        QString page;
        for (int n = 1; page.size() < 600 * 1024; ++n)
            page += paragraph(n, QString(), 80);
        QTest::newRow("past the text shown") << page;
        page.clear();
        const QString heavy = QStringLiteral(" title=\"%1\"").arg(QString(8000, u'x'));
        int n = 1;
        while (page.size() < 2 * 1024 * 1024 - 10 * 1024)
            page += paragraph(n++, heavy, 4);
        page += paragraph(n, QString(), 3000);
        QTest::newRow("markup cut in a word") << page;
    }
    void partPagesEndAtABlocksEnd()
    {
        QFETCH(QString, page);
        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 375, 667));
        web.setDelegate(&outcome);
        web.loadHTMLStringBaseURL(page);
        QTRY_VERIFY(outcome.done());
        QVERIFY(outcome.failures.isEmpty());
        web.setDelegate(nullptr);
        const QString shown = web.plainText();
        QVERIFY2(shown.endsWith(ui::WebView::partNote()), qPrintable(shown.right(100)));
        const QString text = shown.chopped(ui::WebView::partNote().size()).trimmed();
        const QRegularExpressionMatch last = QRegularExpression(QStringLiteral("p(\\d+) end\\.$")).match(text);
        QVERIFY2(last.hasMatch(), qPrintable(text.right(100)));
        QVERIFY(!text.contains(QStringLiteral("p%1 start").arg(last.captured(1).toInt() + 1)));
    }

    // Font families kept are a few this machine has, and generic ones; long
    // lists and names and list number texts are clamped.
    void fontFamiliesAndStringsAreClamped_data()
    {
        const QStringList installed = QFontDatabase::families();
        QVERIFY(!installed.isEmpty());
        const QString have = installed.first();
        QStringList thousand;
        for (int n = 0; n < 1000; ++n)
            thousand << QStringLiteral("f%1").arg(n);
        QTest::addColumn<QString>("families");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("f0 to f999") << thousand.join(u',') << QStringList();
        QTest::newRow("100,000 characters") << QString(100000, u'x') << QStringList();
        QTest::newRow("unknown, installed, generic")
            << QStringLiteral("nosuch, '%1', monospace").arg(have) << QStringList{have, QStringLiteral("monospace")};
        QTest::newRow("installed in other case")
            << QStringLiteral("nosuch,'%1'").arg(have.toUpper()) << QStringList{have};
        QTest::newRow("more than a few") << QStringLiteral("serif,sans-serif,monospace,cursive")
                                         << QStringList{QStringLiteral("serif"), QStringLiteral("sans-serif"),
                                                        QStringLiteral("monospace")};
    }
    void fontFamiliesAndStringsAreClamped()
    {
        QFETCH(QString, families);
        QFETCH(QStringList, kept);
        const QString prefix(5000, u'p');
        const auto document = parsed(
            ui::PageMarkup::bound(QStringLiteral("<p style=\"font-family:%1\">text</p>"
                                                 "<ol style=\"-qt-list-number-prefix:%2;-qt-list-number-suffix:%2\">"
                                                 "<li>item</li></ol>")
                                      .arg(families, prefix))
                .html);
        const auto shown = copied(*document, INT_MAX);
        const QTextCharFormat text = shown->begin().begin().fragment().charFormat();
        QCOMPARE(text.fontFamilies().toStringList(), kept);
        QTextList *list = shown->lastBlock().textList();
        QVERIFY(list);
        QVERIFY(list->format().numberPrefix().size() <= 8);
        QVERIFY(list->format().numberSuffix().size() <= 8);
        QString why;
        for (const QTextFormat &format : shown->allFormats())
            QVERIFY2(ui::PageBound::keeps(*shown, format, kWidth, &why), qPrintable(why));
    }
};

ZELVARA_TEST(WebPageMarkupBoundsTest)
#include "tst_WebPageMarkupBounds.moc"
