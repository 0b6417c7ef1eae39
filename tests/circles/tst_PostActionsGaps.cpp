// The post card actions that leave the app's own data: following a post's
// author (and saying why it failed) and opening a link found in someone
// else's post in the in-app web page.
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziPostActions.h"

#include "app/screens/UrlShowViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/WebView.h"

#include <QTest>

namespace {

// Drives QuanziPostActions against a fake server and checks what the user gets to see. Each test
// puts a bare RootViewController on a Stage, builds the actions on that screen, fires one of them
// and then compares both the recorded request and the outcome on screen. A follow ends in either a
// success tip or an alert; a link ends in a pushed web page or in nothing. The tip is gone too
// quickly to be polled for, so an event filter has to be in place before the action starts.
const QString kFansPath = QStringLiteral("/api/Mobile_Fans");

// A host without posts: the lookup gives null for every id and the two callbacks drop theirs. That
// is enough here, since follow takes a user id and openUrl takes a link.
QuanziPostActions::Host noPosts()
{
    return {[](int) -> Quanzi * { return nullptr; }, [](int) {}, [](int) {}, true, {}};
}

// Records the picture of each HUD put up over a view, however briefly it
// stays (the success tip hides itself at once without animations).
class TipWatcher : public QObject
{
public:
    // The host does not own the watcher. Qt drops a destroyed filter by itself, so the watcher may
    // go away before the view does.
    explicit TipWatcher(QWidget *host) { host->installEventFilter(this); }
    QStringList marks;

protected:
    // Waits for ChildPolished because at ChildAdded the child may still be under construction,
    // when a cast to ProgressHud would fail. Returning false lets the view handle the event as
    // usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ChildPolished)
            return false;
        // A HUD whose custom view is not an image view adds no mark, so a plain progress HUD
        // leaves the list empty.
        if (auto *hud = qobject_cast<ui::ProgressHud *>(static_cast<QChildEvent *>(event)->child()))
            if (auto *mark = qobject_cast<ui::ImageView *>(hud->customView()))
                marks << mark->image().name();
        return false;
    }
};

} // namespace

class PostActionsGapsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
    }
    void cleanup()
    {
        // Alerts left open would be counted by the next test, which expects to find exactly one or
        // none. They go without animation so that none lingers.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    // The rows differ in the reply alone. With ErrorType 0 the alert's first button just confirms;
    // with 1 it offers to log in again. The "followed" row leaves alert and button empty because
    // the success branch returns before comparing them.
    void followSaysHowItWent_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("success");
        QTest::newRow("followed") << basescreen::ok(QJsonObject{{"FansAndFollowState", 1}}) << QString() << QString()
                                  << true;
        QTest::newRow("refused") << basescreen::refused({{"ErrorMessage", "你已经关注过她了"}, {"ErrorType", 0}})
                                 << "你已经关注过她了"
                                 << "确定" << false;
        QTest::newRow("ticket expired") << basescreen::refused(
            {{"ErrorMessage", "您的登录已失效，请重新登录。"}, {"ErrorType", 1}})
                                        << "您的登录已失效，请重新登录。"
                                        << "重新登录" << false;
    }
    void followSaysHowItWent()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, alert);
        QFETCH(QString, button);
        QFETCH(bool, success);
        m_server->json("POST", kFansPath, reply);
        auto *screen = new RootViewController;
        basescreen::Stage stage(screen);
        QuanziPostActions actions(screen, noPosts());
        // Must be installed before follow is called, or a tip that hides at once would be missed.
        TipWatcher tips(stage.nav->view());

        actions.follow(20417);
        QTRY_COMPARE(m_server->requestCount(kFansPath), 1);
        QCOMPARE(m_server->lastRequest().method, QByteArray("POST"));
        QCOMPARE(m_server->lastRequest().formValue("FriendUserId"), QString("20417"));
        if (success) {
            // The exact list is compared, so a second tip with a picture would fail the test as
            // well.
            QTRY_COMPARE(tips.marks, QStringList{"success"});
            QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
            return;
        }
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView *shown = ui::AlertView::visibleAlerts().first();
        QCOMPARE(shown->message(), alert);
        QCOMPARE(shown->buttonTitleAtIndex(0), button);
        QVERIFY(!tips.marks.contains("success"));
    }

    // A link in another user's post: web addresses open in the in-app page,
    // which asks for them without the user's ticket, even on the API's own
    // host; any other scheme opens nothing.
    void linksOpenOnlyWebPagesAndWithoutTheTicket()
    {
        m_server->route("GET", "/post/link", zt::Reply::html("<html><body><p>一周食谱</p></body></html>"));
        auto *screen = new RootViewController;
        basescreen::Stage stage(screen);
        QuanziPostActions actions(screen, noPosts());

        for (const QString &link :
             {QStringLiteral("javascript:alert(1)"), QStringLiteral("mailto:a@example.com"),
              QStringLiteral("weixin://dl/chat"), QStringLiteral("file:///etc/passwd"), QString()}) {
            actions.openUrl(link);
            // Compared without waiting: the one controller is the root screen, and a rejected link
            // must not have pushed anything by the time openUrl returns. The null string stands
            // for a post without a usable link.
            QCOMPARE(stage.nav->viewControllers().size(), 1);
        }

        // The link points at the same fake server that plays the API, the case where a ticket
        // would most easily be sent along.
        actions.openUrl(m_server->url("/post/link").toString());
        QTRY_COMPARE(stage.nav->viewControllers().size(), 2);
        auto *page = qobject_cast<UrlShowViewController *>(stage.nav->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("网页"));
        QVERIFY(page->hidesBottomBarWhenPushed());
        // The page is pushed before its content is fetched, so the request gets its own, longer
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount("/post/link"), 1, zt::kWebWaitMs);
        const zt::RecordedRequest asked = m_server->requests("/post/link").first();
        QVERIFY(!asked.hasHeader("Authorization"));
        // The ticket could travel in the query or in a cookie too, so a missing Authorization
        // header alone would not prove enough.
        QVERIFY(!asked.rawQuery.contains("ticket-abc"));
        QVERIFY(!asked.header("Cookie").contains("ticket-abc"));
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(page->webView(), QStringLiteral("一周食谱")), zt::kWebWaitMs);
    }
};
ZELVARA_TEST(PostActionsGapsTest)

#include "tst_PostActionsGaps.moc"
