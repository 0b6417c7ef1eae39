/*
 * Checks which alert a screen shows for a failed API call, with local fake servers standing in for
 * the main, notice and shop servers. The error reaches handleError() from a real request through
 * ApiRequest::send() or is built by hand. Refusals and unusable replies are shown without a
 * further request, while a transport failure first asks the notice server, whose answer decides
 * the text. Alerts may therefore appear late, and the tests wait for them. Tests that need the
 * servers first set their replies or stop them, then announce them with useServers(), and only
 * then cause the error.
 */
#include "TestRegistry.h"
#include "tst_BaseScreenHelpers.h"

#include "account/LoginViewController.h"
#include "app/server/ApiRequest.h"
#include "platform/net/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"

#include <QJsonArray>
#include <QTest>

using basescreen::SampleScreen;
using basescreen::Stage;

namespace {

// kMaintenance is expected when the notice server replies without a usable notice, kNoConnection
// when it cannot be reached either or when a refusal carries no message, and kServerFault when the
// main API sends a reply that cannot be used.
const QString kMaintenance = QStringLiteral("为了给您带来更好的体验，App正在升级维护中，您可以先玩玩其它的，过一会儿之"
                                            "后再来打开试试。给您带来的不便敬请谅解，谢谢！");
const QString kNoConnection = QStringLiteral("通信故障，请检查网络是否打开。");
const QString kServerFault = QStringLiteral("服务器暂时无法响应，请稍后再试。");

// What the main API gives the error display.
enum class MainApi { Refusal, Unreachable, Status500, Html, Junk, NotAnEnvelope };
// What the fallback notice server does.
enum class Notice { NotAsked, HasNotice, NoNotice, Unusable, Unreachable };

} // namespace

// Test columns carry their values in a QVariant, which has to know these enums. The macro must
// stand outside any namespace, so the unnamed one is closed before it.
Q_DECLARE_METATYPE(MainApi)
Q_DECLARE_METATYPE(Notice)

// Every row of the error display, from real replies of fake main and notice
// servers.
class HandleErrorTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every row as well, so each one starts with new servers whose request counts are
    // 0.
    void init()
    {
        basescreen::resetStage();
        m_api = std::make_unique<zt::FakeServer>();
        m_notice = std::make_unique<zt::FakeServer>();
        m_shop = std::make_unique<zt::FakeServer>();
    }
    // The test body has returned by now and its Stage is gone, so the servers outlive the screens
    // that talk to them.
    void cleanup()
    {
        m_api.reset();
        m_notice.reset();
        m_shop.reset();
    }

    // The refusal column matters only in rows with MainApi::Refusal and is an empty object
    // elsewhere. The notice column says both how the notice server behaves and whether it is to be
    // asked at all.
    void eachErrorGetsItsAlert_data()
    {
        QTest::addColumn<MainApi>("main");
        QTest::addColumn<QJsonObject>("refusal");
        QTest::addColumn<Notice>("notice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");

        QTest::newRow("ticket no longer valid")
            << MainApi::Refusal << QJsonObject{{"ErrorMessage", "登录已过期"}, {"ErrorType", 1}} << Notice::NotAsked
            << "提示"
            << "登录已过期"
            << "重新登录";
        // The type may arrive as text: "1" has to lead to the same login alert as the number 1.
        QTest::newRow("ticket no longer valid, type as text")
            << MainApi::Refusal << QJsonObject{{"ErrorMessage", "登录已过期"}, {"ErrorType", "1"}} << Notice::NotAsked
            << "提示"
            << "登录已过期"
            << "重新登录";
        QTest::newRow("server refusal") << MainApi::Refusal
                                        << QJsonObject{{"ErrorMessage", "昵称已存在"}, {"ErrorType", 2}}
                                        << Notice::NotAsked << "提示"
                                        << "昵称已存在"
                                        << "确定";
        // With no message to show, the refusal falls back to the error title and the connection
        // text, still without asking the notice server.
        QTest::newRow("refusal without a message") << MainApi::Refusal << QJsonObject{{"ErrorType", 2}}
                                                   << Notice::NotAsked << "错误" << kNoConnection << "确定";
        QTest::newRow("notice server has a notice")
            << MainApi::Unreachable << QJsonObject() << Notice::HasNotice << "提示"
            << "系统维护至22:00"
            << "确定";
        QTest::newRow("notice server has none")
            << MainApi::Unreachable << QJsonObject() << Notice::NoNotice << "提示" << kMaintenance << "确定";
        QTest::newRow("notice server answers unusably")
            << MainApi::Unreachable << QJsonObject() << Notice::Unusable << "提示" << kMaintenance << "确定";
        QTest::newRow("both servers unreachable")
            << MainApi::Unreachable << QJsonObject() << Notice::Unreachable << "错误" << kNoConnection << "确定";
        // A reply that came but cannot be used is the server's fault, not the
        // network's, and asks no notice server.
        QTest::newRow("main API status 500")
            << MainApi::Status500 << QJsonObject() << Notice::NotAsked << "错误" << kServerFault << "确定";
        QTest::newRow("main API answers a page")
            << MainApi::Html << QJsonObject() << Notice::NotAsked << "错误" << kServerFault << "确定";
        QTest::newRow("main API answers junk")
            << MainApi::Junk << QJsonObject() << Notice::NotAsked << "错误" << kServerFault << "确定";
        QTest::newRow("main API answers no envelope")
            << MainApi::NotAnEnvelope << QJsonObject() << Notice::NotAsked << "错误" << kServerFault << "确定";
    }

    void eachErrorGetsItsAlert()
    {
        QFETCH(MainApi, main);
        QFETCH(QJsonObject, refusal);
        QFETCH(Notice, notice);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);

        switch (main) {
        case MainApi::Refusal:
            m_api->json("GET", "/api/Mobile_Thing", basescreen::refused(refusal));
            break;
        case MainApi::Unreachable:
            m_api->stop();
            break;
        case MainApi::Status500:
            m_api->html("GET", "/api/Mobile_Thing", "<h1>Internal Server Error</h1>", 500);
            break;
        case MainApi::Html:
            m_api->html("GET", "/api/Mobile_Thing", "<html><body>稍后再来</body></html>");
            break;
        case MainApi::Junk:
            // Breaks off inside the word true, so the body does not parse as JSON.
            m_api->jsonText("GET", "/api/Mobile_Thing", "{\"Result\": tru");
            break;
        case MainApi::NotAnEnvelope:
            // Valid JSON, but with an array at the top level where an object is expected.
            m_api->json("GET", "/api/Mobile_Thing", QJsonArray{true});
            break;
        }
        switch (notice) {
        // Rows that expect no question still get a server with a notice ready, so a request sent
        // by mistake is answered and shows up in the count below.
        case Notice::NotAsked:
        case Notice::HasNotice:
            m_notice->json("GET", "/api/notice",
                           basescreen::ok(QJsonObject{{"ErrorMessage", "系统维护至22:00"}, {"ErrorType", 0}}));
            break;
        case Notice::NoNotice:
            m_notice->json("GET", "/api/notice", basescreen::refused({}));
            break;
        case Notice::Unusable:
            m_notice->html("GET", "/api/notice", "<html>maintenance</html>", 502);
            break;
        case Notice::Unreachable:
            m_notice->stop();
            break;
        }
        zt::FakeServices::useServers(*m_api, *m_notice, *m_shop);

        auto *root = new SampleScreen;
        Stage stage(root);
        net::Error error;
        // Says only that the callback has run, which it would also do on success. The check of
        // error after the wait is what proves the failure.
        bool failed = false;
        ApiRequest::send(ApiRequest::Method::Get, "/api/Mobile_Thing", {}, root,
                         [&](const QJsonValue &, const net::Error &e) {
                             error = e;
                             failed = true;
                         });
        QTRY_VERIFY(failed);
        QVERIFY(error);

        root->handleError(error);
        // The notice request is under way once handleError() returns, and the progress display has
        // to be visible without waiting. By the time the alert is up it has to be gone again.
        if (notice != Notice::NotAsked)
            QVERIFY(root->HUD()->isShowing());
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView *alert = ui::AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), title);
        QCOMPARE(alert->message(), message);
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), button);
        QVERIFY(!root->HUD()->isShowing());

        const bool loginAlert = button == QStringLiteral("重新登录");
        // Only the login alert has the screen as its delegate, and the tag is how the screen
        // recognises it when a button is pressed. The other alerts just close.
        QCOMPARE(alert->tag(), loginAlert ? 80001 : 0);
        QCOMPARE(alert->delegate(), loginAlert ? static_cast<ui::AlertViewDelegate *>(root) : nullptr);

        // One notice request per transport failure, none otherwise.
        if (notice == Notice::NotAsked)
            QCOMPARE(m_notice->requestCount(), 0);
        else if (notice != Notice::Unreachable)
            QCOMPARE(m_notice->requestCount("/api/notice"), 1);
        // The notice request is a bare GET: no query and no Authorization header, so the login is
        // not passed to that server.
        if (notice == Notice::HasNotice) {
            const zt::RecordedRequest asked = m_notice->lastRequest();
            QCOMPARE(asked.method, QByteArray("GET"));
            QVERIFY(asked.rawQuery.isEmpty());
            QVERIFY(!asked.hasHeader("Authorization"));
        }

        alert->pressButtonAtIndex(0);
        QTRY_VERIFY(ui::AlertView::visibleAlerts().isEmpty());
        // Pressing the login button pushes the login screen onto the root, which makes 2
        // controllers. After any other alert the root stays alone.
        QCOMPARE(stage.nav->viewControllers().size(), loginAlert ? 2 : 1);
        if (loginAlert) {
            auto *login = qobject_cast<LoginViewController *>(stage.nav->topViewController());
            QVERIFY(login);
            QCOMPARE(login->title(), QString("登录"));
        }
    }

    void theNoticeArrivesEvenAfterTheScreenWasLeft()
    {
        m_api->stop();
        m_notice->json("GET", "/api/notice", basescreen::ok(QJsonObject{{"ErrorMessage", "维护中"}}));
        zt::FakeServices::useServers(*m_api, *m_notice, *m_shop);

        auto *root = new SampleScreen;
        Stage stage(root);
        auto *child = new SampleScreen("详情");
        QPointer<SampleScreen> guard(child);
        stage.nav->pushViewController(child, false);

        // Holding the reply back fixes the order: the request arrives, the screen is popped, and
        // only then does the answer go out. Otherwise the notice could come before the pop, and
        // the test would prove nothing.
        m_notice->hold();
        child->handleError(net::Error(net::kURLErrorDomain, net::URLErrorCannotConnectToHost));
        QVERIFY(m_notice->waitForRequests(1));
        stage.nav->popViewController(false);
        QVERIFY(guard); // kept for its reply
        m_notice->release();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("维护中"));
        // The screen must not be kept for good either: once the reply has been dealt with, it is
        // deleted.
        QTRY_VERIFY(guard.isNull());
    }

    void twoFailuresShowTwoAlerts()
    {
        m_notice->json("GET", "/api/notice", basescreen::refused({}));
        zt::FakeServices::useServers(*m_api, *m_notice, *m_shop);
        auto *root = new SampleScreen;
        Stage stage(root);
        // The second failure comes while the first notice request is still open. The two are not
        // merged: each sends its own request and shows its own alert.
        root->handleError(net::Error(net::kURLErrorDomain, net::URLErrorTimedOut));
        root->handleError(net::Error(net::kURLErrorDomain, net::URLErrorTimedOut));
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 2);
        QCOMPARE(m_notice->requestCount("/api/notice"), 2);
    }

    void otherAlertTagsOpenNothing()
    {
        auto *root = new SampleScreen;
        Stage stage(root);
        auto *alert = new ui::AlertView("提示", "确定要删除此计划吗？", root, "取消", {"确定"});
        // The alert has the same delegate as the login alert but another tag, so pressing its
        // button must not push the login screen.
        alert->setTag(1000);
        alert->show();
        alert->pressButtonAtIndex(1);
        QCOMPARE(stage.nav->viewControllers().size(), 1);
    }

private:
    // Held by pointer so that init() can replace the servers for each row. No test here sets a
    // reply on m_shop; it exists because useServers() takes three servers.
    std::unique_ptr<zt::FakeServer> m_api;
    std::unique_ptr<zt::FakeServer> m_notice;
    std::unique_ptr<zt::FakeServer> m_shop;
};

ZELVARA_TEST(HandleErrorTest)
#include "tst_HandleError.moc"
