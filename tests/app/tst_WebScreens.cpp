// The two plain screens pushed from several places: the emergency notice
// page and the web page with its address rules.
#include "TestRegistry.h"
#include "Shots.h"

#include "FakeServer.h"
#include "WebText.h"
#include "app/screens/EmergencyNoticeViewController.h"
#include "app/screens/UrlShowViewController.h"
#include "app/util/Function.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QTest>

namespace {

// A phone window with a navigation stack; screens are pushed onto it as
// the task home pushes its notice page.
struct Stage
{
    // The stack starts with a plain controller at the bottom, so that a screen under test is
    // always pushed on top of another, as in the app.
    Stage()
    {
        ui::Application::sharedApplication()->reset();
        nav = new ui::NavigationController(new ui::ViewController);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    // Title and bottom bar setting come before the push, so they already hold when the screen
    // appears. The view is not asked for here, which is why the tests wait for a part of it before
    // they read any frames.
    void push(ui::ViewController *screen, const QString &title)
    {
        screen->setTitle(title);
        screen->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(screen, false);
    }
    ui::Window window;
    // Does not own the controller; a QPointer turns null by itself once the controller is deleted.
    QPointer<ui::NavigationController> nav;
};

EmergencyNotice notice(const QString &title, const QString &content)
{
    EmergencyNotice record;
    record.setTitle(title);
    record.setContent(content);
    return record;
}

} // namespace

class TestEmergencyNoticeScreen : public QObject
{
    Q_OBJECT
private slots:
    // Without animations a pushed screen stands at its final place at once, so frames and
    // screenshots do not depend on timing.
    void initTestCase() { ui::Animation::setEnabled(false); }

    void showsTheNoticeTitleLineAndContent()
    {
        Stage stage;
        auto *screen = new EmergencyNoticeViewController;
        // Given before the push, because the labels are filled from the notice when the view is
        // built.
        screen->setEmergencyNotice(
            notice(QStringLiteral("系统维护通知"),
                   QStringLiteral("今晚22:00至24:00服务器维护，期间无法同步数据，请提前保存。")));
        stage.push(screen, QStringLiteral("通知"));
        // isViewLoaded() is asked first, so scrollView() is not touched before the view exists.
        QTRY_VERIFY(screen->isViewLoaded() && screen->scrollView());
        zt::shoot(&stage.window, QStringLiteral("emergency_notice"));

        const qreal W = Function::getScreenWidth();
        const qreal line = ui::View::hairline();
        QCOMPARE(screen->scrollView()->frame(), QRectF(0, 0, W, Function::getScreenHeight(screen)));
        QVERIFY(screen->scrollView()->alwaysBounceVertical());

        ui::Label *title = screen->titleLabel();
        QCOMPARE(title->text(), QStringLiteral("系统维护通知"));
        QCOMPARE(title->frame(), QRectF(0, 0, W, 50));
        QCOMPARE(title->textColor(), QColor("#ff527b"));
        QCOMPARE(title->textAlignment(), ui::TextAlignment::Center);

        // The line sits right under the title, which is 50 high, and is inset by 10 on both sides,
        // hence the width of W - 20.
        QCOMPARE(screen->lineView()->frame(), QRectF(10, 50, W - 20, line));
        QCOMPARE(screen->lineView()->backgroundColor(), Function::getColorForLine());

        ui::Label *content = screen->contentLabel();
        QCOMPARE(content->text(), screen->emergencyNotice().content());
        QCOMPARE(content->textColor(), QColor("#666666"));
        QCOMPARE(content->numberOfLines(), 0);
        // Measured with the same font size and width as the label is expected to use. At a screen
        // width of 320 the text wraps at 300, and the height follows from the number of lines that
        // gives.
        const float height = Function::getTextHeight(content->text(), ui::Font::systemFontOfSize(16), W - 20, 10000);
        // The top is the title's 50, the line and a gap of 10: with a hairline of 0.5 the content
        // starts at 60.5.
        QCOMPARE(content->frame(), QRectF(10, 50 + line + 10, W - 20, height));

        // The page ends 10 points below the content.
        const QRectF page(0, 0, W, content->frame().bottom() + 10);
        QCOMPARE(screen->contentView()->frame(), page);
        QCOMPARE(screen->scrollView()->contentSize(), page.size());
        QCOMPARE(screen->contentView()->parentWidget(), screen->scrollView());
    }

    void longNoticeScrollsAndEmptyOneKeepsItsLine()
    {
        Stage stage;
        auto *longScreen = new EmergencyNoticeViewController;
        // The six characters 200 times over make 1200, enough to run past the bottom of the
        // screen.
        longScreen->setEmergencyNotice(notice(QStringLiteral("通知"), QStringLiteral("很长的内容。").repeated(200)));
        stage.push(longScreen, QStringLiteral("通知"));
        QTRY_VERIFY(longScreen->scrollView());
        ui::ScrollView *scroll = longScreen->scrollView();
        QVERIFY(scroll->contentSize().height() > scroll->frame().height());
        QCOMPARE(scroll->contentSize().height(), longScreen->contentLabel()->frame().bottom() + 10);
        // Goes to the very end, so the offset shows that the page really scrolls and the
        // screenshot shows its last lines.
        scroll->setContentOffset(scroll->maximumContentOffset());
        QVERIFY(scroll->contentOffset().y() > 0);
        zt::shoot(&stage.window, QStringLiteral("emergency_notice_long"));

        auto *empty = new EmergencyNoticeViewController;
        // A record with nothing set: the screen must still build all its parts.
        empty->setEmergencyNotice(EmergencyNotice());
        stage.push(empty, QStringLiteral("通知"));
        QTRY_VERIFY(empty->contentLabel());
        QCOMPARE(empty->titleLabel()->text(), QString());
        // Empty content keeps a height of 34 instead of shrinking to nothing. The page then ends
        // at 50 + line + 10 + 34 + 10, which is 104 plus the line.
        QCOMPARE(empty->contentLabel()->frame().height(), 34.0);
        QCOMPARE(empty->scrollView()->contentSize().height(), empty->contentLabel()->frame().bottom() + 10);
    }
};
ZELVARA_TEST(TestEmergencyNoticeScreen)

class TestUrlShowScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ui::Animation::setEnabled(false); }

    // The rows pair an address as it may be typed with the URL to request. An empty QUrl means
    // that the address is refused.
    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QUrl>("expected");
        const QUrl refused;
        QTest::newRow("bare host") << "www.x.com" << QUrl("http://www.x.com");
        QTest::newRow("bare host and path") << "m.x.com/a?b=1" << QUrl("http://m.x.com/a?b=1");
        // QUrl alone would take "x.com" for a scheme here, since dots are allowed in one. The row
        // makes sure that a host with a port is still seen as a bare address and gets http.
        QTest::newRow("bare host with port") << "x.com:8080/a" << QUrl("http://x.com:8080/a");
        QTest::newRow("blanks around") << "  www.x.com/p  " << QUrl("http://www.x.com/p");
        QTest::newRow("https kept") << "https://x" << QUrl("https://x");
        QTest::newRow("http kept") << "http://x.com/a" << QUrl("http://x.com/a");
        // Scheme and host come out in small letters, while the path keeps its capitals because
        // they can matter to the server.
        QTest::newRow("scheme in capitals kept") << "HTTPS://X.com/Path" << QUrl("https://x.com/Path");
        QTest::newRow("javascript") << "javascript:alert(1)" << refused;
        QTest::newRow("javascript in capitals") << "JavaScript:alert(1)" << refused;
        // Looks like a web address because of its slashes, so the decision has to rest on the name
        // of the scheme and not on "://".
        QTest::newRow("javascript with slashes") << "javascript://%0aalert(1)" << refused;
        QTest::newRow("file") << "file:///etc/passwd" << refused;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << refused;
        QTest::newRow("ftp") << "ftp://x" << refused;
        QTest::newRow("custom scheme") << "weixin://dl/chat" << refused;
        QTest::newRow("mail") << "mailto:a@x.com" << refused;
        QTest::newRow("empty") << "" << refused;
        // The scheme is allowed, but there is no host to ask, so it is refused all the same.
        QTest::newRow("no host") << "http://" << refused;
    }
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(QUrl, expected);
        // The rule can be called without a screen, so the whole table runs without a window or a
        // web view.
        QCOMPARE(UrlShowViewController::requestUrlForAddress(address), expected);
    }

    void loadsABareAddressOverHttp()
    {
        zt::FakeServer server;
        server.route("GET", "/post/link",
                     zt::Reply::html("<html><body><h2>一周食谱</h2><p>早餐：燕麦牛奶</p></body></html>"));
        Stage stage;
        auto *screen = new UrlShowViewController;
        // As a post's link reaches it: host and path, no scheme.
        screen->setUrl(server.baseUrl().authority() + QStringLiteral("/post/link"));
        stage.push(screen, QStringLiteral("网页"));
        QTRY_VERIFY(screen->webView());
        ui::WebView *web = screen->webView();
        QCOMPARE(screen->requestedUrl(), server.url("/post/link"));
        QCOMPARE(web->frame(), QRectF(0, 0, Function::getScreenWidth(), Function::getScreenHeight(screen)));
        QCOMPARE(web->backgroundColor(), Function::getColorForRootBg());
        // The page loads in its own time, so its text is awaited with the longer limit meant for
        // web views.
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, QStringLiteral("燕麦牛奶")), zt::kWebWaitMs);
        QVERIFY(!web->isShowingError());
        // One request shows that the page was not loaded twice, for instance once on setting the
        // address and again on showing the view.
        QCOMPARE(server.requestCount("/post/link"), 1);
        zt::shoot(&stage.window, QStringLiteral("url_show"));
    }

    void refusedAddressLoadsNothing()
    {
        zt::FakeServer server;
        server.route("GET", "/x", zt::Reply::html("<p>x</p>"));
        Stage stage;
        auto *screen = new UrlShowViewController;
        // If this script ran, it would send the web view to /x on the fake server. That the server
        // counts no request at all at the end therefore shows that it did not.
        screen->setUrl(QStringLiteral("javascript:location='") + server.url("/x").toString() + "'");
        stage.push(screen, QStringLiteral("网页"));
        QTRY_VERIFY(screen->webView());
        QVERIFY(screen->requestedUrl().isEmpty());
        // The web view exists but stays blank: no address, no loading, no text and no error page
        // either.
        QVERIFY(screen->webView()->url().isEmpty());
        QVERIFY(!screen->webView()->isLoading());
        QVERIFY(zt::webText(screen->webView()).trimmed().isEmpty());
        QVERIFY(!screen->webView()->isShowingError());
        QCOMPARE(server.requestCount(), 0);
    }
};
ZELVARA_TEST(TestUrlShowScreen)

#include "tst_WebScreens.moc"
