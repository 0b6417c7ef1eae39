// Pages whose markup or pictures would hold the screen, by address and as
// the app's own text: nested tables, many tables, many pictures; a plain
// text page; a view that goes while its page is being worked on; a second
// view loading while another's page is still being worked on.
#include "Pngs.h"
#include "TestRegistry.h"
#include "FakeServer.h"
#include "WebViewOutcome.h"

#include "platform/ui/PageBound.h"
#include "platform/ui/PageMarkup.h"
#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebView.h"

#include <QProcess>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {

const QString &kSentence = zt::kWebSentence;

using Outcome = zt::WebViewOutcome;

QString levelText(int level)
{
    return QStringLiteral("第%1层").arg(level);
}

// Tables nested `levels` deep, each level a cell of text beside the next.
QString nestedTables(int levels)
{
    QString page;
    for (int level = 1; level <= levels; ++level)
        page += QStringLiteral("<table border=\"1\"><tr><td>%1%2</td><td>").arg(levelText(level), kSentence);
    for (int level = 0; level < levels; ++level)
        page += QStringLiteral("</td></tr></table>");
    return page;
}

QTextDocument *shownDocument(const ui::WebView &web)
{
    return web.findChild<QTextBrowser *>()->document();
}

// A page of numbered paragraphs, about `chars` long.
QString longPage(qsizetype chars)
{
    QString page;
    for (int n = 1; page.size() < chars; ++n)
        page += QStringLiteral("<p>第%1段：%2%2%2</p>\n").arg(n).arg(kSentence);
    return page;
}

} // namespace

class WebViewHostilePagesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    std::unique_ptr<ui::WebView> view(Outcome &outcome)
    {
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        web->setDelegate(&outcome);
        web->show();
        return web;
    }

    // A view loading `page` by address (served at `path`) or as text.
    std::unique_ptr<ui::WebView> load(const QString &page, bool byAddress, Outcome &outcome, const QString &path)
    {
        m_server->html("GET", path, page.toUtf8());
        auto web = view(outcome);
        if (byAddress)
            web->loadRequest(m_server->url(path));
        else
            web->loadHTMLStringBaseURL(page);
        return web;
    }

private slots:
    void init()
    {
        ui::WebView::clearPictureCache();
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
    }
    void cleanup()
    {
        m_server.reset();
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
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
        const auto web = load(page, byAddress, outcome, QStringLiteral("/tables"));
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
        const auto web = load(page, byAddress, outcome, QStringLiteral("/tables"));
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
        const auto web = view(outcome);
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

    // Leaving a screen while its page is being worked on ends that work
    // soon: the page's thread ends whatever the page.
    void leftPageEndsItsThread_data()
    {
        QTest::addColumn<QString>("page");
        QString caption = QStringLiteral("<table><tr><td>0</td></tr>");
        for (int level = 1; level <= 25; ++level)
            caption += QStringLiteral("<caption>%1<td>").arg(levelText(level) + kSentence);
        QTest::newRow("caption page") << caption;
        QTest::newRow("200 paragraphs of 100,000 px margins")
            << QStringLiteral("<p style=\"margin:100000px\">%1</p>").arg(kSentence).repeated(200);
        QTest::newRow("10,000 nested lists") << QStringLiteral("<ul><li>项").repeated(10000);
        QTest::newRow("long page of 30 nested tables") << longPage(2400 * 1024) + nestedTables(30);
    }
    void leftPageEndsItsThread()
    {
        QFETCH(QString, page);
        Outcome gone;
        auto web = view(gone);
        web->loadHTMLStringBaseURL(page);
        QCOMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
        // Left once another view's short page came: the costly page's work
        // is well under way by then.
        Outcome other;
        const auto second = view(other);
        second->loadHTMLStringBaseURL(QStringLiteral("<p>%1</p>").arg(kSentence));
        QTRY_VERIFY(other.done());
        web.reset();
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
    }

    // Only so many pictures of a page are asked for; the rest show their alt
    // text. Those that come are put in the page shown, which is not set
    // again for each. (A view not shown has every picture near its screen.)
    void picturesPastThePagesShareAreNotAskedFor()
    {
        const QByteArray png = zt::pngBytes(40, 30, Qt::darkGreen);
        // The markup's share of picture tags comes before the document's.
        const int share = std::min(ui::PageBound::kMaxPictures, ui::PageMarkup::kMaxPictureTags);
        const int count = share + 50;
        QString page = QStringLiteral("<p>图文</p>");
        for (int i = 1; i <= count; ++i) {
            const QString path = QStringLiteral("/pic/%1.png").arg(i);
            m_server->route("GET", path, zt::Reply::text(png, 200, "image/png"));
            page += QStringLiteral("<img src=\"%1\" alt=\"图%2\">").arg(path).arg(i);
        }
        Outcome outcome;
        const auto web = view(outcome);
        web->hide();
        auto *browser = web->findChild<QTextBrowser *>();
        // A picture going in changes the document shown (its size is kept in
        // its format), not which document is shown.
        int documentsSet = 0;
        const QTextDocument *showing = browser->document();
        connect(browser, &QTextBrowser::textChanged, this, [&] {
            documentsSet += browser->document() != showing ? 1 : 0;
            showing = browser->document();
        });
        web->loadHTMLStringBaseURL(page, m_server->baseUrl());
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(m_server->requestCount(), share);
        QCOMPARE(m_server->requestCount(QStringLiteral("/pic/%1.png").arg(share)), 1);
        const QString shown = web->plainText();
        QVERIFY(!shown.contains(QStringLiteral("图%1").arg(share)));
        QVERIFY2(shown.contains(QStringLiteral("图%1").arg(share + 1)), qPrintable(shown));
        // The pictures that came are in: each row of them at least 30 high.
        QVERIFY2(web->contentHeight() > 30 * (share * 40 / 320), qPrintable(QString::number(web->contentHeight())));
        QVERIFY2(documentsSet <= 1, qPrintable(QString::number(documentsSet)));
    }

    // A page sent as "text/plain" shows the lines it has, as written: markup
    // in it is text, and its line breaks and spaces stay.
    void plainTextPageShowsItsLines()
    {
        const QString text = QStringLiteral("第一行 <b>粗</b> &amp;\n  第二行 <i>斜</i>\n\n第四行");
        m_server->route("GET", "/notes.txt", zt::Reply::text(text.toUtf8(), 200, "text/plain; charset=utf-8"));
        Outcome outcome;
        const auto web = view(outcome);
        web->loadRequest(m_server->url("/notes.txt"));
        QTRY_VERIFY(outcome.done());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(web->plainText(), text);
        QTextDocument *document = shownDocument(*web);
        QCOMPARE(document->blockCount(), 4);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().fontWeight(), QFont::Normal);
    }

    // A page being worked on holds no other view's page: the second view's
    // short page shows while the first view's long one is still being parsed.
    void secondViewDoesNotWaitBehindAnother_data()
    {
        QTest::addColumn<bool>("firstByAddress");
        QTest::newRow("first as text") << false;
        QTest::newRow("first by address") << true;
    }
    void secondViewDoesNotWaitBehindAnother()
    {
        QFETCH(bool, firstByAddress);
        const QString page = longPage(2400 * 1024);
        m_server->html("GET", "/long", page.toUtf8());
        m_server->html("GET", "/short", QStringLiteral("<p>第二页</p>").toUtf8());
        Outcome first;
        Outcome second;
        const auto one = view(first);
        const auto two = view(second);
        if (firstByAddress) {
            one->loadRequest(m_server->url("/long"));
            QVERIFY(m_server->waitForRequests(1));
            QTRY_VERIFY(ui::WebPageLoader::pagesUnderWay() == 1);
        } else {
            one->loadHTMLStringBaseURL(page);
        }
        two->loadRequest(m_server->url("/short"));
        QTRY_VERIFY(second.done());
        QCOMPARE(second.finished, 1);
        QVERIFY(two->plainText().contains(QStringLiteral("第二页")));
        QVERIFY2(one->isLoading() && !first.done(), "the first page was done before the second showed");
        QTRY_VERIFY(first.done());
        QCOMPARE(first.finished, 1);
        QVERIFY(one->plainText().endsWith(ui::WebView::partNote()));
    }

    // Leaving a screen while its page is being worked on waits for nothing:
    // the view goes at once, its page is dropped when its thread is done,
    // and the next view loads as usual.
    void viewGoneWhilePageIsWorkedOn_data()
    {
        QTest::addColumn<bool>("byAddress");
        QTest::newRow("as text") << false;
        QTest::newRow("by address") << true;
    }
    void viewGoneWhilePageIsWorkedOn()
    {
        QFETCH(bool, byAddress);
        const QString page = longPage(2400 * 1024) + nestedTables(30);
        Outcome gone;
        auto web = load(page, byAddress, gone, QStringLiteral("/long"));
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 1);
        web.reset();
        QVERIFY(!gone.done());
        QTRY_COMPARE(ui::WebPageLoader::pagesUnderWay(), 0);
        Outcome next;
        web = view(next);
        web->loadHTMLStringBaseURL(QStringLiteral("<p>%1</p>").arg(kSentence));
        QTRY_VERIFY(next.done());
        QCOMPARE(next.finished, 1);
        QCOMPARE(web->plainText(), kSentence);
    }

    // Quitting while a page is being worked on waits for no page: this test
    // program, run again for the class below alone, ends, with the status
    // its run gives, also when quitting could not wait for the page (the
    // program's main does nothing for it).
    void quittingWhilePageIsWorkedOnEnds_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<int>("status");
        QTest::newRow("the page waited for") << QByteArray() << 0;
        QTest::newRow("the page left to the exit") << QByteArray("cut-short") << 0;
        QTest::newRow("the page left to the exit, the run failed") << QByteArray("cut-short-failing") << 1;
    }
    void quittingWhilePageIsWorkedOnEnds()
    {
        QFETCH(QByteArray, how);
        QFETCH(int, status);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZELVARA_TEST_QUIT"), QString::fromLatin1(how));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("WebViewQuitWhileWorkingTest")});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(zt::waitMs()), "the program did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QVERIFY(child.readAllStandardOutput().contains(QByteArray::number(status) + " test class(es) failed"));
    }
};

// Leaves a costly page being worked on as its test ends: the view goes with
// this object, right before the program quits when run for this class alone.
class WebViewQuitWhileWorkingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ui::WebView> m_web;

private slots:
    void pageLeftBeingWorkedOn()
    {
        m_web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        m_web->show();
        const QByteArray how = qgetenv("ZELVARA_TEST_QUIT");
        // Quitting waits for nothing: the page's thread is still in a step.
        if (how.startsWith("cut-short"))
            ui::WebPageLoader::setQuitWaitMs(0);
        m_web->loadHTMLStringBaseURL(longPage(2400 * 1024) + nestedTables(30));
        QTRY_VERIFY(ui::WebPageLoader::pagesUnderWay() >= 1);
        QVERIFY(m_web->isLoading());
        if (how == "cut-short-failing")
            QFAIL("failing on purpose, as the test quitting it asked");
    }
};

ZELVARA_TEST(WebViewQuitWhileWorkingTest)
ZELVARA_TEST(WebViewHostilePagesTest)
#include "tst_WebViewHostilePages.moc"
