// Pages whose markup would hold the screen, by address and as the app's own
// text: nested tables, many tables, sizes past a phone page's scale, deep
// nesting; and a plain text page.
#include "TestRegistry.h"
#include "FakeServer.h"
#include "TallPages.h"
#include "WebViewPages.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {

using zt::levelText;
using zt::nestedTables;

const QString &kSentence = zt::kWebSentence;

using Outcome = zt::WebViewOutcome;

QTextDocument *shownDocument(const ui::WebView &web)
{
    return web.findChild<QTextBrowser *>()->document();
}

} // namespace

class WebViewHostilePagesTest : public QObject
{
    Q_OBJECT
    zt::WebViewPages m_pages;

private slots:
    void init()
    {
        QVERIFY(m_pages.start());
    }
    void cleanup()
    {
        QVERIFY(m_pages.stop());
    }

    // Table nesting doubles the cost of laying a page out with each level:
    // past a few levels the tables become blocks of their cells' text, and
    // so do tables past a page-wide budget, whether the page came by address
    // or as the app's own text (a broadcast, a task's contents). Every
    // level's text still shows.
    void costlyTablesAreFlattened_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("byAddress");
        QTest::addColumn<int>("deepest");
        QTest::newRow("12 levels, as text") << nestedTables(12) << false << 12;
        QTest::newRow("30 levels, as text") << nestedTables(30) << false << 30;
        QTest::newRow("30 levels, by address") << nestedTables(30) << true << 30;
        QTest::newRow("200 tables of 10 levels, as text") << nestedTables(10).repeated(200) << false << 10;
        QTest::newRow("200 tables of 10 levels, by address") << nestedTables(10).repeated(200) << true << 10;
    }
    void costlyTablesAreFlattened()
    {
        QFETCH(QString, page);
        QFETCH(bool, byAddress);
        QFETCH(int, deepest);
        Outcome outcome;
        const auto web = m_pages.load(page, byAddress, outcome, QStringLiteral("/tables"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        const QString shown = web->plainText();
        QVERIFY2(shown.contains(levelText(1) + kSentence), qPrintable(shown.left(200)));
        QVERIFY2(shown.contains(levelText(deepest) + kSentence), qPrintable(shown.left(200)));
        const int depth = zt::tableDepth(shownDocument(*web)->rootFrame());
        QVERIFY2(depth >= 1 && depth <= ui::PageBound::kMaxTableDepth, qPrintable(QString::number(depth)));
    }

    // Markup Qt's parser reads as tables nested past the bound, though no
    // tag is spelled "<table>" more than once: a caption and a cell 25 times
    // (the parser wraps each such cell in a table of its own), or a tag
    // written as the parser still reads it. Shown bounded, every level's
    // text in it, by address and as text.
    void tablesTheParserMakesAreBounded_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("byAddress");
        QString caption = QStringLiteral("<table><tr><td>0</td></tr>");
        for (int level = 1; level <= 25; ++level)
            caption += QStringLiteral("<caption>%1<td>").arg(levelText(level) + kSentence);
        QString spelled;
        for (int level = 1; level <= 25; ++level)
            spelled += QStringLiteral("<b =\">\"<\ntable><tr><td>%1</td><td>").arg(levelText(level) + kSentence);
        QTest::newRow("caption page, as text") << caption << false;
        QTest::newRow("caption page, by address") << caption << true;
        QTest::newRow("caption page after <tbody>, by address")
            << QString(caption).replace(QStringLiteral("</tr>"), QStringLiteral("</tr><tbody>")) << true;
        QTest::newRow("spelled tables, as text") << spelled << false;
        QTest::newRow("spelled tables, by address") << spelled << true;
    }
    void tablesTheParserMakesAreBounded()
    {
        QFETCH(QString, page);
        QFETCH(bool, byAddress);
        Outcome outcome;
        const auto web = m_pages.load(page, byAddress, outcome, QStringLiteral("/tables"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        const QString shown = web->plainText();
        for (int level = 1; level <= 25; ++level)
            QVERIFY2(shown.contains(levelText(level) + kSentence), qPrintable(levelText(level)));
        QVERIFY(zt::tableDepth(shownDocument(*web)->rootFrame()) <= ui::PageBound::kMaxTableDepth);
    }

    // Sizes past a phone page's scale and nesting that kept the parser busy
    // for seconds: shown, sized to the page, not refused.
    void costlySizesAndNestingAreBounded_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("last");
        // Paragraphs whose margins are bounded (0: none to check).
        QTest::addColumn<int>("paragraphs");
        QString margins;
        for (int n = 1; n <= 200; ++n)
            margins += QStringLiteral("<p style=\"margin:100000px\">第%1段</p>").arg(n);
        QTest::newRow("200 paragraphs of 100,000 px margins") << margins << QStringLiteral("第200段") << 200;
        QTest::newRow("a style sheet's 100,000 px margins")
            << QStringLiteral("<style>p { margin: 100000px }</style>")
                   + QString(margins).remove(QStringLiteral(" style=\"margin:100000px\""))
            << QStringLiteral("第200段") << 200;
        QTest::newRow("10,000 nested <font>")
            << QStringLiteral("<font color=\"red\">字").repeated(10000) + QStringLiteral("末尾")
            << QStringLiteral("末尾") << 0;
        QTest::newRow("10,000 nested <sub>")
            << QStringLiteral("<sub>字").repeated(10000) + QStringLiteral("末尾") << QStringLiteral("末尾") << 0;
        QTest::newRow("10,000 lists in a cell")
            << QStringLiteral("<table><tr><td>") + QStringLiteral("<ul><li>项").repeated(10000)
                   + QStringLiteral("末尾</td></tr></table>")
            << QStringLiteral("末尾") << 0;
    }
    void costlySizesAndNestingAreBounded()
    {
        QFETCH(QString, page);
        QFETCH(QString, last);
        QFETCH(int, paragraphs);
        Outcome outcome;
        const auto web = m_pages.view(outcome);
        web->loadHTMLStringBaseURL(page);
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        // Whole, on any machine.
        const QString shown = web->plainText();
        QVERIFY2(shown.contains(last) && !shown.endsWith(ui::WebView::partNote()), qPrintable(shown.right(200)));
        QVERIFY(shown.size() > 500);
        // Two bounded margins and a line or so a paragraph at most.
        if (paragraphs > 0)
            QVERIFY2(web->contentHeight() < paragraphs * (2 * ui::PageBound::kMaxSpacing + 60),
                     qPrintable(QString::number(web->contentHeight())));
    }

    // The page a fuzz found holding the screen for good: a table of spans
    // and sizes of every odd spelling, then line breaks at three times their
    // height past the tallest page Qt lays out (whose layout then never
    // ended). Shown in part, its note under it, the table's text in it, laid
    // out whole short of that height; as text and by address.
    void pagesPastQtsTallestShowInPart_data()
    {
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("as text") << false;
        QTest::newRow("by address") << true;
    }
    void pagesPastQtsTallestShowInPart()
    {
        QFETCH(bool, byAddress);
        Outcome outcome;
        const auto web = m_pages.load(zt::spansTablePage(), byAddress, outcome, QStringLiteral("/spans"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.finished, 1);
        const QString shown = web->plainText();
        for (int n = 0; n < 10; ++n)
            QVERIFY2(shown.contains(QStringLiteral("第%1层").arg(n)), qPrintable(shown.left(300)));
        QVERIFY(shown.endsWith(ui::WebView::partNote()));
        QVERIFY2(web->contentHeight() < ui::PageBound::kTallestPage, qPrintable(QString::number(web->contentHeight())));
    }

    // A page sent as "text/plain" shows the lines it has, as written: markup
    // in it is text, and its line breaks and spaces stay.
    void plainTextPageShowsItsLines()
    {
        const QString text = QStringLiteral("第一行 <b>粗</b> &amp;\n  第二行 <i>斜</i>\n\n第四行");
        m_pages.server->route("GET", "/notes.txt", zt::Reply::text(text.toUtf8(), 200, "text/plain; charset=utf-8"));
        Outcome outcome;
        const auto web = m_pages.view(outcome);
        web->loadRequest(m_pages.server->url("/notes.txt"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(web->plainText(), text);
        QTextDocument *document = shownDocument(*web);
        QCOMPARE(document->blockCount(), 4);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().fontWeight(), QFont::Normal);
    }
};

ZELVARA_TEST(WebViewHostilePagesTest)
#include "tst_WebViewHostilePages.moc"
