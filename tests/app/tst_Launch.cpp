/*
 * Starts the app through its delegate against a fake server and follows it from the splash to
 * whichever screen comes next. Launch asks for the advertisement first and then chooses: a stored
 * ticket refreshes the user state and enters the tabs, a guest enters them without that request,
 * and a new user gets the welcome pager pushed over the launch screen. A failure leaves the splash
 * up under an alert. Settings and server answers decide the path, so they are set before the step
 * that reads them; replies arrive through the event loop, hence the QTRY waits and the
 * processEvents calls ahead of checks that nothing more happened.
 */
#include "Pngs.h"
#include "TestRegistry.h"
#include "app/store/CurrentUser.h"
#include "tst_LaunchHelpers.h"

#include "account/DaoshiViewController.h"
#include "account/LoginViewController.h"
#include "launch/LaunchPicture.h"
#include "shell/RootTabBarController.h"
#include "platform/net/PendingReplies.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHud.h"

#include <QBuffer>
#include <QPointer>
#include <QTest>

using launchtest::LaunchedApp;

namespace {

QByteArray pngOfSize(int width, int height)
{
    return zt::pngBytes(width, height, QColor(0xff, 0x52, 0x7b));
}

} // namespace

// The launch screen, from the first frame to the user's first real screen.
class LaunchTest : public QObject
{
    Q_OBJECT
private slots:
    // Settings, keychain and the application object outlive a test, so without the reset a ticket
    // stored by one test would log in the next. Both launch requests get a good answer here, and a
    // test overrides just the one it is about. The default phone is 375x667, which is why later
    // tests expect kaiji_white_6.png.
    void init()
    {
        launchtest::resetPhone();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply());
        m_server->json("GET", launchtest::kUserStatePath, launchtest::ok(launchtest::userStateContent()));
    }
    // Runs even when a check failed midway, by which time the test's LaunchedApp is already
    // destroyed. Alerts are found through a static list, so one left up could be counted by the
    // next test.
    void cleanup()
    {
        launchtest::dismissAlerts();
        m_server.reset();
    }

    void theSplashFollowsTheScreenHeight_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<QString>("picture");
        // The casts matter: a row's value must have exactly its column's type, and a bare 480
        // would be an int and trip Qt Test's type check.
        QTest::newRow("480") << qreal(480) << "kaiji_white_4.png";
        QTest::newRow("568") << qreal(568) << "kaiji_white_5.png";
        QTest::newRow("667") << qreal(667) << "kaiji_white_6.png";
        QTest::newRow("736") << qreal(736) << "kaiji_white_6plus.png";
        QTest::newRow("1024") << qreal(1024) << "kaiji_white_ipad_2x.png";
        // 812 is none of the five heights above and takes the 568 picture as the fallback, not the
        // picture of the nearest height, 736.
        QTest::newRow("other") << qreal(812) << "kaiji_white_5.png";
    }

    void theSplashFollowsTheScreenHeight()
    {
        QFETCH(qreal, height);
        QFETCH(QString, picture);
        QCOMPARE(LaunchPicture::nameForHeight(height), picture);
    }

    void theLaunchScreenShowsItsSplashFullScreen_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QString>("picture");
        QTest::newRow("320x568") << QSizeF(320, 568) << "kaiji_white_5.png";
        QTest::newRow("375x667") << QSizeF(375, 667) << "kaiji_white_6.png";
    }

    void theLaunchScreenShowsItsSplashFullScreen()
    {
        QFETCH(QSizeF, screen);
        QFETCH(QString, picture);
        // Init() has already set a 375x667 phone; this second reset puts in the row's screen and
        // has to precede LaunchedApp, whose constructor builds the window.
        launchtest::resetPhone(screen);
        // No answer yet: only the splash.
        m_server->hold();
        LaunchedApp app;
        DefaultViewController *launch = app.launchScreen();
        // launchScreen() gives null when the root is not a navigation controller with the launch
        // screen at its bottom, so this check guards the dereference below.
        QVERIFY(launch);
        ui::ImageView *splash = launch->rootImageView();
        QCOMPARE(splash->image().name(), picture);
        QVERIFY(!splash->image().isPlaceholder());
        QCOMPARE(splash->frame(), QRectF(QPointF(0, 0), screen));
        QCOMPARE(splash->contentMode(), ui::ContentMode::ScaleAspectFill);
        QVERIFY(app.navigation()->isNavigationBarHidden());
        // The row's size goes into the name of the shot, for instance launch_320x568.
        zt::shoot(app.window(), QStringLiteral("launch_%1x%2").arg(screen.width()).arg(screen.height()));
        m_server->release();
    }

    void theAdvertisementReplacesTheSplash()
    {
        // The picture is served at 750x1334 so that its size alone tells it from the bundled
        // splash.
        m_server->route("GET", "/images/ad.png", zt::Reply::text(pngOfSize(750, 1334), 200, "image/png"));
        // Replaces the answer from init(), whose advertisement has an empty Image and so would
        // leave the splash in place.
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply(m_server->url("/images/ad.png").toString()));
        // Stays on the splash's screen: a guest would leave it at once.
        m_server->json("GET", launchtest::kUserStatePath, launchtest::refused("稍后再试"));
        launchtest::logIn();
        LaunchedApp app;
        QPointer<ui::ImageView> splash = app.launchScreen()->rootImageView();
        QTRY_COMPARE(splash->image().size(), QSizeF(750, 1334));
        // A downloaded picture carries no resource name, while the splash would still answer with
        // its own.
        QVERIFY(splash->image().name().isEmpty());
        QCOMPARE(m_server->requests(launchtest::kAdPath).size(), 1);
        QCOMPARE(m_server->lastRequest().method, QByteArray("GET"));
    }

    void withATicketTheRefreshLeadsIntoTheTabsWithTheLockCheckArmed()
    {
        // Ticket, passcode and lock are all in place before LaunchedApp is constructed, because
        // its constructor already runs the launch.
        launchtest::logIn(QStringLiteral("ticket-abc"));
        launchtest::storePasscode();
        auto lock = launchtest::installLock();
        LaunchedApp app;
        // A QPointer turns null when the launch screen is destroyed, which the last check waits
        // for; a plain pointer would dangle.
        QPointer<DefaultViewController> launch = app.launchScreen();

        QTRY_VERIFY(qobject_cast<RootTabBarController *>(app.root()));
        // The cast needs no check of its own: the wait above ends the test unless the root is a
        // RootTabBarController.
        auto *tabs = static_cast<RootTabBarController *>(app.root());
        QVERIFY(app.window()->isKeyWindow());
        QVERIFY(app.window()->isVisible());
        // The advertisement first, then the refresh with the ticket; then
        // only the task home's figures.
        const QList<zt::RecordedRequest> requests = m_server->requests();
        // Guards at(0) and at(1) below. The loop starts at index 2 and accepts none or several
        // requests of the task home, since how many have arrived by now depends on timing.
        QVERIFY(requests.size() >= 2);
        for (qsizetype i = 2; i < requests.size(); ++i)
            QCOMPARE(requests.at(i).path, QStringLiteral("/api/Mobile_Home"));
        QCOMPARE(requests.at(0).path, launchtest::kAdPath);
        QCOMPARE(requests.at(1).path, launchtest::kUserStatePath);
        QCOMPARE(requests.at(1).header("Authorization"), QByteArray("ticket-abc"));
        QVERIFY(CurrentUser::state());
        // The armed check was taken by the task home on its first appearance.
        QVERIFY(!tabs->checkLockscreen());
        // Comparing the whole list also proves that the lock was shown exactly once and that no
        // "save" was recorded.
        QCOMPARE(lock->calls, QStringList{"show"});
        // The launch screen left the window with its old root.
        QTRY_VERIFY(!launch);
    }

    void aFailedRefreshKeepsTheSplashWithItsError()
    {
        launchtest::logIn();
        m_server->json("GET", launchtest::kUserStatePath, launchtest::refused("服务器忙"));
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("服务器忙"));
        QVERIFY(app.launchScreen());
        // One controller means that no welcome pager was pushed over the launch screen: a refused
        // refresh is not treated like a new user.
        QCOMPARE(app.navigation()->viewControllers().size(), 1);
        // The refused reply must not leave a user state behind.
        QVERIFY(!CurrentUser::state());
    }

    // Her stored ticket is one the server no longer knows (the devserver
    // started afresh): the refresh's refusal leads to the login, and logging
    // in again enters the app with the new ticket.
    void aTicketTheServerNoLongerKnowsLeadsToTheLogin()
    {
        launchtest::logIn(QStringLiteral("dev-forgotten"));
        // Written out by hand because refused() carries no ErrorType, and this reply has one.
        m_server->json(
            "GET", launchtest::kUserStatePath,
            QJsonObject{{"Result", false},
                        {"Content", QJsonObject{{"ErrorMessage", "您的登录已失效，请重新登录。"}, {"ErrorType", 1}}}});
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);
        ui::AlertView *alert = ui::AlertView::visibleAlerts().first();
        QCOMPARE(alert->message(), QStringLiteral("您的登录已失效，请重新登录。"));
        QCOMPARE(alert->numberOfButtons(), 1);
        QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("重新登录"));
        alert->pressButtonAtIndex(0);

        // The condition is evaluated again and again while the root may change, so navigation() is
        // tested for null each time before it is used.
        QTRY_VERIFY(app.navigation() && qobject_cast<LoginViewController *>(app.navigation()->topViewController()));
        auto *login = static_cast<LoginViewController *>(app.navigation()->topViewController());
        // These two answers are set only now: the user state had to stay refused until the login
        // screen appeared, and both must be ready before the login button is handled.
        m_server->json("GET", QStringLiteral("/api/Mobile_Login"),
                       launchtest::ok(QJsonObject{{"Ticket", "dev-new"}, {"UserId", 1024}}));
        m_server->json("GET", launchtest::kUserStatePath, launchtest::ok(launchtest::userStateContent()));
        login->username()->setText(QStringLiteral("小美"));
        login->password()->setText(QStringLiteral("secret99"));
        login->handleLoginButtonClickEvent();

        QTRY_VERIFY(qobject_cast<RootTabBarController *>(app.root()));
        QCOMPARE(SaveData::stringValue(SaveData::kTicket), QStringLiteral("dev-new"));
        // The last request is the one to look at, since the first was sent at launch with the
        // forgotten ticket.
        QCOMPARE(m_server->requests(launchtest::kUserStatePath).last().header("Authorization"), QByteArray("dev-new"));
        QVERIFY(launchtest::alertTitles().isEmpty());
    }

    void aGuestEntersTheTabsWithoutARequest()
    {
        // The visitor setting alone makes a guest; no ticket is stored, so there is nothing to
        // refresh.
        SaveData::setValueToSettingWithName(SaveData::kVisitor, QStringLiteral("游客访问"));
        launchtest::storePasscode();
        auto lock = launchtest::installLock();
        LaunchedApp app;
        QTRY_VERIFY(qobject_cast<RootTabBarController *>(app.root()));
        QCOMPARE(m_server->requestCount(launchtest::kUserStatePath), 0);
        // A guest with a stored passcode meets the lock too, exactly once.
        QCOMPARE(lock->calls, QStringList{"show"});
        // Every tab was marked: the task home took its flag, the others wait.
        for (int tab = 1; tab < 4; ++tab)
            QVERIFY(SaveData::getTabbarRefreshWithInt(tab));
    }

    void withNeitherTheWelcomePagerIsPushedOnce()
    {
        LaunchedApp app;
        ui::NavigationController *nav = app.navigation();
        // Two controllers: the launch screen at the bottom and the pager above it.
        QTRY_COMPARE(nav->viewControllers().size(), 2);
        auto *pager = qobject_cast<DaoshiViewController *>(nav->topViewController());
        QVERIFY(pager);
        QCOMPARE(pager->title(), QString("导视"));
        // This and the next three checks close the ways back to the launch screen: the stop flag,
        // the hidden bottom bar, the drag and the back button.
        QVERIFY(pager->stopBack());
        QVERIFY(pager->hidesBottomBarWhenPushed());
        QVERIFY(!nav->isDragBackAllowed());
        QVERIFY(pager->navigationItem()->hidesBackButton());
        QCOMPARE(m_server->requestCount(launchtest::kUserStatePath), 0);
        // The count reaches 2 when the push begins, so the bar's state and the shot wait for the
        // transition to finish.
        QTRY_VERIFY(!nav->isInTransition());
        QVERIFY(nav->isNavigationBarHidden());
        zt::shoot(app.window(), QStringLiteral("welcome_pager"));
    }

    void aSecondAppearanceWhileTheChoiceWaitsDoesNotChooseTwice()
    {
        // Both answers are under way before either arrives.
        m_server->hold();
        LaunchedApp app;
        DefaultViewController *launch = app.launchScreen();
        // The first request must be out before the hook is called, so that the second one
        // certainly comes from the second appearance.
        QVERIFY(m_server->waitForRequests(1));
        launch->appWillEnterForegroundNotificationMethod();
        QVERIFY(m_server->waitForRequests(2));
        m_server->release();

        ui::NavigationController *nav = app.navigation();
        QTRY_COMPARE(nav->viewControllers().size(), 2);
        // The first choice alone brings the count to 2. A second push could still follow, so the
        // replies, the pending choice and the transition must all settle before the count is read
        // again; choosing twice would make it 3.
        QTRY_COMPARE(net::PendingReplies::instance()->count(launch), 0);
        QTRY_VERIFY(!launch->isChoicePending());
        QTRY_VERIFY(!nav->isInTransition());
        QCoreApplication::processEvents();
        QCOMPARE(nav->viewControllers().size(), 2);
        QVERIFY(qobject_cast<DaoshiViewController *>(nav->topViewController()));
    }

    void aRefusedAdvertisementShowsOnlyTheError()
    {
        m_server->json("GET", launchtest::kAdPath, launchtest::refused("暂停服务"));
        // A guest would otherwise go straight into the tabs, so staying on the splash shows that
        // the refused advertisement holds back the choice.
        SaveData::setValueToSettingWithName(SaveData::kVisitor, QStringLiteral("游客访问"));
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("暂停服务"));
        QVERIFY(!app.launchScreen()->isChoicePending());
        // Gives a queued choice its chance to run before the checks that nothing moved.
        QCoreApplication::processEvents();
        QVERIFY(app.launchScreen());
        QCOMPARE(app.navigation()->viewControllers().size(), 1);
        QCOMPARE(app.launchScreen()->rootImageView()->image().name(), QString("kaiji_white_6.png"));
    }

    void anUnreachableServerShowsTheConnectionAlertAndKeepsTheSplash()
    {
        m_server->route("GET", launchtest::kAdPath, zt::Reply::dropped());
        // The notice is asked for when the connection fails. It is dropped as well, so the alert
        // carries the plain connection message.
        m_server->route("GET", "/api/notice", zt::Reply::dropped());
        LaunchedApp app;
        // Comparing the full list also shows that two dropped requests raise a single alert.
        QTRY_COMPARE(launchtest::alertTitles(), QStringList{"错误"});
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("通信故障，请检查网络是否打开。"));
        QCOMPARE(m_server->requestCount("/api/notice"), 1);
        QCOMPARE(app.navigation()->viewControllers().size(), 1);
        QVERIFY(!app.launchScreen()->isChoicePending());
    }

    void theForegroundHookAsksAgainAndChoosesAgain()
    {
        // A failed refresh left the splash up; once the server is back, the
        // foreground hook runs the whole choice again.
        launchtest::logIn();
        m_server->json("GET", launchtest::kUserStatePath, launchtest::refused("服务器忙"));
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);
        launchtest::dismissAlerts();
        // The good answer has to be in place before the hook runs, or the second round would be
        // refused like the first.
        m_server->json("GET", launchtest::kUserStatePath, launchtest::ok(launchtest::userStateContent()));
        app.launchScreen()->appWillEnterForegroundNotificationMethod();
        QTRY_VERIFY(qobject_cast<RootTabBarController *>(app.root()));
        // Two advertisement requests show that the hook starts from the beginning and does not
        // merely repeat the refresh.
        QCOMPARE(m_server->requestCount(launchtest::kAdPath), 2);
    }

    // No dead end: a failed advertisement, whatever the failure and
    // whoever the user, is asked for again once its error is dismissed, and
    // a working server then leads on as usual.
    void aFailedAdvertisementIsAskedForAgainOnDismissal_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("user");
        // Each fault and each kind of user appears once across the three rows, instead of all nine
        // pairs. The strings are read by failAdvertisement() and becomeUser().
        QTest::newRow("refused, new user") << "refused"
                                           << "new";
        QTest::newRow("transport failure, guest") << "transport"
                                                  << "guest";
        QTest::newRow("unusable reply, logged in") << "unusable"
                                                   << "ticket";
    }

    void aFailedAdvertisementIsAskedForAgainOnDismissal()
    {
        QFETCH(QString, fault);
        QFETCH(QString, user);
        failAdvertisement(fault);
        becomeUser(user);
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);
        QVERIFY(app.launchScreen()->advertisementFailed());
        // A retry that did not wait for the dismissal would show up here as a second request.
        QCoreApplication::processEvents();
        QCOMPARE(m_server->requestCount(launchtest::kAdPath), 1);

        // Set before the dismissal, because dismissing is what sends the new request; in the other
        // order it could fail again.
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply());
        launchtest::dismissAlerts();
        QTRY_COMPARE(m_server->requestCount(launchtest::kAdPath), 2);
        verifyLedOn(app, user);
    }

    void theForegroundAsksForAFailedAdvertisementAgain_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("new user") << "new";
        QTest::newRow("logged in") << "ticket";
    }

    void theForegroundAsksForAFailedAdvertisementAgain()
    {
        QFETCH(QString, user);
        failAdvertisement(QStringLiteral("refused"));
        becomeUser(user);
        LaunchedApp app;
        QTRY_COMPARE(launchtest::alertTitles().size(), 1);

        // The error is still up when the user leaves the app and comes back.
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply());
        // Goes through the application object instead of calling the launch screen's hook, so the
        // way from the application's foreground event to the screen is covered too.
        ui::Application *application = ui::Application::sharedApplication();
        application->enterBackground();
        application->enterForeground();
        QTRY_COMPARE(m_server->requestCount(launchtest::kAdPath), 2);
        verifyLedOn(app, user);
        // Only the advertisement was asked again, not a refresh first.
        QCOMPARE(m_server->requests().at(1).path, launchtest::kAdPath);
    }

private:
    // Replaces the good answer from init() until the test sets another. Any name other than
    // "refused" and "transport" falls to the last branch, an HTML page with status 500, so a
    // misspelt fault does not fail but tests that case.
    void failAdvertisement(const QString &fault)
    {
        if (fault == QLatin1String("refused")) {
            m_server->json("GET", launchtest::kAdPath, launchtest::refused("暂停服务"));
        } else if (fault == QLatin1String("transport")) {
            m_server->route("GET", launchtest::kAdPath, zt::Reply::dropped());
            m_server->route("GET", "/api/notice", zt::Reply::dropped());
        } else {
            m_server->route("GET", launchtest::kAdPath, zt::Reply::html("<html>busy</html>", 500));
        }
    }

    // "new" matches neither branch and needs nothing: after resetPhone() there is no ticket and no
    // visitor setting.
    static void becomeUser(const QString &user)
    {
        if (user == QLatin1String("guest"))
            SaveData::setValueToSettingWithName(SaveData::kVisitor, QStringLiteral("游客访问"));
        else if (user == QLatin1String("ticket"))
            launchtest::logIn();
    }

    // The usual way on: the pager for a new user, the tabs otherwise.
    static void verifyLedOn(const LaunchedApp &app, const QString &user)
    {
        // A QTRY_VERIFY that fails here records the failure but returns only from this helper, so
        // the calling test goes on to its next line.
        if (user == QLatin1String("new")) {
            QTRY_VERIFY(app.navigation()
                        && qobject_cast<DaoshiViewController *>(app.navigation()->topViewController()));
        } else {
            QTRY_VERIFY(qobject_cast<RootTabBarController *>(app.root()));
        }
    }

    // Made anew by init() and released by cleanup(), so routes and recorded requests start empty
    // for each test.
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(LaunchTest)
#include "tst_Launch.moc"
