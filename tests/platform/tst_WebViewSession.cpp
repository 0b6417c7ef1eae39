// At logout the web views forget the session (WebView::clearWebData): the
// next page is asked for as by a stranger, without the cookies, the site
// storage or the cached files of the one before.
#include "FakeServer.h"
#include "TestRegistry.h"
#include "WebPages.h"
#include "WebViewOutcome.h"

#include "platform/ui/WebView.h"

#include <QTest>

namespace {

enum class Kept { ServerCookie, ScriptCookie, SiteStorage, CachedFile };

// Shows `address` in a new view, and its text once `shows` is in it.
QString visit(const QUrl &address, const QString &shows)
{
    zt::WebViewOutcome outcome;
    ui::WebView web(QRectF(0, 0, 320, 480));
    web.setDelegate(&outcome);
    web.show();
    web.loadRequest(address);
    if (!zt::waitFor([&] { return outcome.done(); }) || !outcome.failures.isEmpty())
        return QStringLiteral("(not shown: %1)").arg(outcome.failures.join(QLatin1Char(' ')));
    QString text;
    zt::waitFor([&] { return (text = zt::pageText(&web)).contains(shows); });
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Kept)

class WebViewSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void aLogoutForgetsTheSession_data()
    {
        QTest::addColumn<Kept>("kept");
        QTest::newRow("a cookie the server set") << Kept::ServerCookie;
        QTest::newRow("a cookie a script set") << Kept::ScriptCookie;
        QTest::newRow("site storage") << Kept::SiteStorage;
        QTest::newRow("a cached file") << Kept::CachedFile;
    }
    void aLogoutForgetsTheSession()
    {
        QFETCH(Kept, kept);
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // The login page keeps all of it; the account page shows what the
        // browser kept, and loads a file the browser may keep an hour.
        server.route("GET", "/login.html",
                     zt::Reply::html("<p>登录了</p><script>document.cookie='js=2; path=/; max-age=3600';"
                                     "localStorage.setItem('who','小明')</script>")
                         .withHeader("Set-Cookie", "sid=abc; Path=/; Max-Age=3600; HttpOnly"));
        server.route("GET", "/account.html",
                     zt::Reply::html("<p id=\"who\"></p><script src=\"kept.js\"></script><script>"
                                     "document.getElementById('who').textContent='存着:'+localStorage.getItem('who')"
                                     "</script>")
                         .withHeader("Cache-Control", "no-store"));
        server.route("GET", "/kept.js",
                     zt::Reply::text("var kept = 1;", 200, "application/javascript")
                         .withHeader("Cache-Control", "max-age=3600"));

        const auto cookies = [&] { return server.requests("/account.html").last().header("Cookie"); };
        QVERIFY(visit(server.url("/login.html"), QStringLiteral("登录了")).contains(QStringLiteral("登录了")));
        // Before the logout all of it is kept.
        QVERIFY(visit(server.url("/account.html"), QStringLiteral("存着:小明")).contains(QStringLiteral("存着:小明")));
        QVERIFY(visit(server.url("/account.html"), QStringLiteral("存着:小明")).contains(QStringLiteral("存着:小明")));
        QVERIFY2(cookies().contains("sid=abc") && cookies().contains("js=2"), cookies().constData());
        QCOMPARE(server.requestCount("/kept.js"), 1);

        ui::WebView::clearWebData();
        const QString after = visit(server.url("/account.html"), QStringLiteral("存着:"));
        switch (kept) {
        case Kept::ServerCookie:
            QVERIFY2(!cookies().contains("sid="), cookies().constData());
            break;
        case Kept::ScriptCookie:
            QVERIFY2(!cookies().contains("js="), cookies().constData());
            break;
        case Kept::SiteStorage:
            QVERIFY2(after.contains(QStringLiteral("存着:null")), qPrintable(after));
            break;
        case Kept::CachedFile:
            QCOMPARE(server.requestCount("/kept.js"), 2);
            break;
        }
    }
};

ZELVARA_TEST(WebViewSessionTest)
#include "tst_WebViewSession.moc"
