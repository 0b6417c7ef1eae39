// What a web view shows: a page by its address as a browser shows it (its
// style sheet applied, its script run), and the app's own HTML, which
// reads its relative addresses against its base and sizes the view to its
// content, however long the HTML.
#include "FakeServer.h"
#include "Pngs.h"
#include "Shots.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/ui/WebView.h"

#include <QTest>

namespace {

// The height of the app's own test page, in CSS pixels.
constexpr int kBoxHeight = 1234;

// The app's own page: a box of a known height with a picture at a relative
// address, and `padding` bytes of markup that show nothing. It carries a
// script that would write into it (the app's own HTML runs none); a tap on
// its box opens what the box holds below it, and the page grows.
QString ownPage(int padding)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>body{margin:0}"
                          " summary{display:block;height:%1px;list-style:none} details div{height:%2px}"
                          "</style></head><body><details><summary><img src=\"pics/a.png\" width=\"20\" "
                          "height=\"20\"><p>%3</p><p id=\"run\"></p></summary><div></div></details>"
                          "<script>document.getElementById('run').textContent='脚本写的字'</script>"
                          "<!--%4--></body></html>")
        .arg(kBoxHeight)
        .arg(2000 - kBoxHeight)
        .arg(zt::kWebSentence, QString(padding, QLatin1Char('x')));
}

} // namespace

class WebViewPagesTest : public QObject
{
    Q_OBJECT

private slots:
    // Its style hides a paragraph, its scripts (its own file and one in the
    // page) write two: the text is what a browser shows.
    void aPageShowsItsTextStyledAndScripted()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.html("GET", "/article.html",
                    QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                   "<link rel=\"stylesheet\" href=\"look.css\"><script src=\"run.js\"></script>"
                                   "</head><body><p>%1</p><p class=\"aside\">不该看见的字</p>"
                                   "<p id=\"fromFile\"></p><p id=\"inPage\"></p>"
                                   "<script>document.getElementById('inPage').textContent='页内脚本写的字'</script>"
                                   "</body></html>")
                        .arg(zt::kWebSentence)
                        .toUtf8());
        server.route("GET", "/look.css", zt::Reply::text(".aside { display: none }", 200, "text/css"));
        server.route("GET", "/run.js",
                     zt::Reply::text("document.addEventListener('DOMContentLoaded', function () {"
                                     " document.getElementById('fromFile').textContent = '脚本文件写的字'; });",
                                     200, "application/javascript"));

        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        web.show();
        const QUrl address = server.url("/article.html");
        web.loadRequest(address);
        QVERIFY(web.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 30000);
        QCOMPARE(outcome.failures, QStringList());
        QVERIFY(!web.isShowingError());

        QTRY_VERIFY(zt::pageText(&web).contains(QStringLiteral("脚本文件写的字")));
        const QString text = zt::pageText(&web);
        QVERIFY2(text.contains(zt::kWebSentence), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("页内脚本写的字")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("不该看见的字")), qPrintable(text));
        QCOMPARE(server.requestCount("/look.css"), 1);
        QCOMPARE(server.requestCount("/run.js"), 1);
        zt::shoot(&web, "web_view_page");

        // One load, heard of once from its start to its end.
        QVERIFY(!web.isLoading());
        QCOMPARE(web.progress(), 100);
        QCOMPARE(ui::WebView::pagesUnderWay(), 0);
        QCOMPARE(web.url(), address);
        QCOMPARE(outcome.finished, 1);
        QCOMPARE(outcome.started, 1);
    }

    // A data address carries the short HTML, the app's own scheme the long
    // HTML (over 2 MB here): either way it reads as the same page.
    void ownHtmlSizesToItsContent_data()
    {
        QTest::addColumn<int>("padding");
        QTest::newRow("short") << 0;
        QTest::newRow("over 2 MB") << 2500 * 1024;
    }
    void ownHtmlSizesToItsContent()
    {
        QFETCH(int, padding);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        server.route("GET", "/own/pics/a.png", zt::Reply::text(zt::pngBytes(20, 20, Qt::red), 200, "image/png"));

        zt::WebViewOutcome outcome;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&outcome);
        QList<qreal> heights;
        web.onLoadFinished([&](qreal height) { heights << height; });
        web.show();
        const QUrl base = server.url("/own/");
        const QString html = ownPage(padding);
        QVERIFY(html.toUtf8().size() >= padding);
        web.loadHTMLStringBaseURL(html, base);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.done(), 30000);
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(web.url(), base);
        // The height may come with the load or just after it.
        QTRY_COMPARE(heights.value(heights.size() - 1), qreal(kBoxHeight));
        QCOMPARE(web.contentHeight(), qreal(kBoxHeight));
        QTRY_COMPARE(server.requestCount("/own/pics/a.png"), 1);
        QTRY_VERIFY(zt::pageText(&web).contains(zt::kWebSentence));
        // The server's HTML, as the app shows it, runs no script.
        QVERIFY(!zt::pageText(&web).contains(QStringLiteral("脚本写的字")));

        // Later height changes are told too.
        QTRY_VERIFY(zt::pageTakesFingers(&web));
        zt::tapPage(&web, QPoint(160, 100));
        QTRY_COMPARE(heights.value(heights.size() - 1), 2000.0);
        QCOMPARE(web.contentHeight(), 2000.0);
        zt::shoot(&web, QStringLiteral("web_view_own_html_%1").arg(padding ? "long" : "short"));
    }

    // A link the delegate keeps from opening leaves the page as it was: its
    // height still followed.
    void ownHtmlFollowsItsHeightAfterARefusedLink()
    {
        zt::WebViewLinks links;
        ui::WebView web(QRectF(0, 0, 320, 480));
        web.setDelegate(&links);
        QList<qreal> heights;
        web.onLoadFinished([&](qreal height) { heights << height; });
        web.show();
        web.loadHTMLStringBaseURL(
            QStringLiteral("<style>body{margin:0}</style><a href=\"more.html\" style=\""
                           "display:block;height:100px\">更多</a><details><summary style=\"display:block;"
                           "height:900px;list-style:none\"></summary>"
                           "<div style=\"height:600px\"></div></details>"),
            QUrl(QStringLiteral("http://127.0.0.1:1/docs/")));
        QTRY_VERIFY_WITH_TIMEOUT(links.done(), 30000);
        QTRY_COMPARE(heights.value(heights.size() - 1), 1000.0);
        QTRY_VERIFY(zt::pageTakesFingers(&web));

        zt::tapPage(&web, QPoint(160, 50));
        QTRY_COMPARE(links.askedUrls(), QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:1/docs/more.html"))});
        QTRY_VERIFY(!web.isLoading());
        zt::tapPage(&web, QPoint(160, 300));
        QTRY_COMPARE(heights.value(heights.size() - 1), 1600.0);
        QCOMPARE(web.contentHeight(), 1600.0);
        QCOMPARE(links.failures, QStringList());
        QVERIFY(!web.isShowingError());
    }
};

ZELVARA_TEST(WebViewPagesTest)
#include "tst_WebViewPages.moc"
