/*
 * Exercises the application object, its screen and windows, and the view controllers by driving
 * them directly and comparing the callbacks they send with an expected order. Recording
 * controllers append "name:event" strings to one shared log, and small delegates record what the
 * application tells them, so a test sets up its scene, empties its record, acts, and compares what
 * came in. Where a result may arrive through the event loop, the checks retry until it holds. The
 * application, screen, clock and device profile are shared between tests, so each test depends on
 * the reset made before it.
 */
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/net/Error.h"
#include "platform/net/PendingReplies.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"

#include <QSignalSpy>
#include <QTest>

using uitest::RecordingController;
using uitest::take;

namespace {
// The comma expression registers the reset hook as a side effect of initialising this constant;
// the 0 is only there to give it a value.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// An app delegate that records what the application tells it.
class RecordingDelegate : public ui::ApplicationDelegate
{
public:
    // Lifecycle steps and device tokens share this list, in arrival order. Local notifications and
    // URLs are kept apart, so they don't disturb a comparison of the steps.
    QStringList calls;
    QList<sys::LocalNotification> notifications;
    // Starts as Background, so a test expecting Active can pass only if the resign callback really
    // ran and stored the state.
    ui::ApplicationState stateDuringResign = ui::ApplicationState::Background;
    QUrl openedUrl;
    QString source;

    bool applicationDidFinishLaunchingWithOptions(ui::Application *, const QVariantMap &) override
    {
        calls << "didFinishLaunching";
        return true;
    }
    void applicationWillResignActive(ui::Application *app) override
    {
        // Read inside the callback, because by the time the caller gets control back the
        // application may have moved on to a later state.
        stateDuringResign = app->applicationState();
        calls << "willResignActive";
    }
    void applicationDidEnterBackground(ui::Application *) override { calls << "didEnterBackground"; }
    void applicationWillEnterForeground(ui::Application *) override { calls << "willEnterForeground"; }
    void applicationDidBecomeActive(ui::Application *) override { calls << "didBecomeActive"; }
    void applicationDidReceiveLocalNotification(ui::Application *, const sys::LocalNotification &n) override
    {
        notifications << n;
    }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application *,
                                                                     const QByteArray &token) override
    {
        // Hex keeps a binary token readable in the list: the bytes 0xAB 0xCD become "token:abcd".
        calls << "token:" + QString::fromLatin1(token.toHex());
    }
    bool applicationHandleOpenURL(ui::Application *, const QUrl &url) override
    {
        openedUrl = url;
        return url.host() == "ok";
    }
};

// A delegate answering the long form of the URL callback.
class LongFormDelegate : public ui::ApplicationDelegate
{
public:
    QString source;
    // Only the long callback is overridden and it accepts whatever URL it gets, so a filled source
    // proves that the application took this route and passed the sender along.
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application *, const QUrl &,
                                                       const QString &sourceApplication, const QVariant &) override
    {
        source = sourceApplication;
        return true;
    }
};

// A QObject delegate, to check that a destroyed one is never called.
class ObjectDelegate : public QObject,
                       public ui::ApplicationDelegate
{
public:
    // Can be read only while the delegate lives; after the delete, the test has to rely on the
    // application's own delegate pointer.
    int becameActive = 0;
    void applicationDidBecomeActive(ui::Application *) override { ++becameActive; }
};
} // namespace

// Qt Test runs the private slots as tests, with init() before each one and before each data row. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestUiControllers : public QObject
{
    Q_OBJECT
private slots:
    // Puts the default device profile back, since a test may leave another one set. The frames
    // expected elsewhere, such as 375 by 667, hold only for that default.
    void init()
    {
        Q_UNUSED(kResetHook);
        uitest::resetKit();
        sys::Device::setProfile(sys::DeviceProfile());
        m_log.clear();
    }

    // Asking isViewLoaded() must not itself load the view; the first view() call does. The second
    // call returns the same pointer, and the single "A:didLoad" in the log shows that loading did
    // not run again.
    void theViewLoadsOnceOnFirstUse()
    {
        RecordingController controller("A", &m_log);
        QVERIFY(!controller.isViewLoaded());
        ui::View *view = controller.view();
        QVERIFY(view);
        QVERIFY(controller.isViewLoaded());
        QCOMPARE(controller.view(), view);
        QCOMPARE(m_log, QStringList({"A:didLoad"}));
        // Sized like the application frame until a container places it.
        QCOMPARE(view->frame().size(), ui::Screen::mainScreen()->applicationFrame().size());
    }

    void titleGoesToTheNavigationAndTabItems()
    {
        ui::ViewController controller;
        controller.setTitle("我的");
        QCOMPARE(controller.navigationItem()->title(), QString("我的"));
        QCOMPARE(controller.tabBarItem()->title(), QString("我的"));
    }

    // With a 320 by 568 screen, the visible status bar takes 20 points off the top: the
    // application frame starts at y 20 and is 568 - 20 = 548 high. Hiding the bar gives the full
    // height back through the same screen pointer, so the frame follows the current state.
    void screenFramesFollowTheDeviceProfile()
    {
        sys::DeviceProfile profile;
        profile.screenSize = QSizeF(320, 568);
        profile.scale = 2;
        sys::Device::setProfile(profile);
        ui::Screen *screen = ui::Screen::mainScreen();
        QCOMPARE(screen->bounds(), QRectF(0, 0, 320, 568));
        QCOMPARE(screen->applicationFrame(), QRectF(0, 20, 320, 548));
        QCOMPARE(screen->scale(), 2.0);
        // Created after the profile is set, because the window takes its size from the screen.
        ui::Window window;
        QCOMPARE(window.size(), QSize(320, 568));
        ui::Application::sharedApplication()->setStatusBarHidden(true);
        QCOMPARE(screen->applicationFrame(), QRectF(0, 0, 320, 568));
    }

    // A pale screen asks for dark status text while it shows, whether pushed,
    // presented or laid on the window by hand; the app's style comes back when
    // it leaves or goes.
    void aScreensStatusBarStyleHoldsWhileItShows()
    {
        ui::Application *app = ui::Application::sharedApplication();
        // The application's own style must differ from the one the screens ask for, or a change
        // and its undoing could not be told apart.
        app->setStatusBarStyle(ui::StatusBarStyle::LightContent);
        ui::Window window;
        auto *home = new RecordingController("Home", &m_log);
        auto *nav = new ui::NavigationController(home);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // Attached once the window is up, so changes made during setup are not counted.
        QSignalSpy changed(app, &ui::Application::statusBarChanged);
        QCOMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);

        auto *pager = new RecordingController("Pager", &m_log);
        pager->setPreferredStatusBarStyle(ui::StatusBarStyle::Default);
        nav->pushViewControllerAnimated(pager, false);
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::Default);
        QVERIFY(changed.count() >= 1);
        nav->popViewControllerAnimated(false);
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);

        auto *passcode = new RecordingController("Passcode", &m_log);
        passcode->setPreferredStatusBarStyle(ui::StatusBarStyle::Default);
        // The passcode screen is wrapped in a navigation controller, so its preference has to be
        // found through the container and not just on the presented controller itself.
        home->presentViewControllerAnimatedCompletion(new ui::NavigationController(passcode), false);
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::Default);
        home->dismissViewControllerAnimatedCompletion(false);
        QTRY_COMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);

        // A request dies with its owner.
        auto *lock = new QObject;
        app->requestStatusBarStyle(lock, ui::StatusBarStyle::Default);
        QCOMPARE(app->statusBarStyle(), ui::StatusBarStyle::Default);
        // Taken just before the delete, so the later comparison shows that losing the owner sends
        // exactly one change signal.
        const int before = changed.count();
        delete lock;
        QCOMPARE(app->statusBarStyle(), ui::StatusBarStyle::LightContent);
        QCOMPARE(changed.count(), before + 1); // the status bar repaints
    }

    // Covers a whole modal round trip. Disappearing and appearing interleave: both "will" steps
    // come before both "did" steps, with the leaving screen first in each pair, and the dismissal
    // mirrors the presentation.
    void presentingCoversThePresenterUntilDismissed()
    {
        auto *a = new RecordingController("A", &m_log);
        auto *nav = new ui::NavigationController(a);
        ui::Window window;
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        // Throws away the entries from showing A, so the next comparison starts with the
        // presentation.
        take(m_log);

        auto *m = new RecordingController("M", &m_log);
        auto *modalNav = new ui::NavigationController(m);
        bool presented = false;
        // The completion callback writes to a local by reference, so the test waits for it here
        // before moving on; it also marks the point at which the log is complete.
        a->presentViewController(modalNav, true, [&] { presented = true; });
        QTRY_VERIFY(presented);
        QCOMPARE(take(m_log),
                 QStringList({"M:didLoad", "A:willDisappear", "M:willAppear", "A:didDisappear", "M:didAppear"}));
        // The tree's root presents; everyone in the tree sees it.
        QCOMPARE(modalNav->presentingViewController(), nav);
        // Although A made the call, its navigation controller counts as the presenter, and M
        // reports the same one from inside its own container.
        QCOMPARE(m->presentingViewController(), nav);
        QCOMPARE(a->presentedViewController(), modalNav);
        QCOMPARE(modalNav->view()->parentWidget(), &window);
        // The modal view fills the window from y 0, status bar included. M's view inside it starts
        // at 64, which leaves 667 - 64 = 603 for its height.
        QCOMPARE(modalNav->view()->frame(), QRectF(0, 0, 375, 667));
        // A modal navigation bar sits under the status bar too.
        QCOMPARE(m->view()->frame(), QRectF(0, 64, 375, 603));

        // Dismissal ends with the modal tree being destroyed, so the test watches it through a
        // guarded pointer and doesn't touch modalNav or m afterwards.
        QPointer<ui::ViewController> gone(modalNav);
        bool dismissed = false;
        m->dismissViewController(true, [&] { dismissed = true; }); // the presented screen dismisses itself
        QTRY_VERIFY(dismissed);
        QCOMPARE(take(m_log), QStringList({"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"}));
        QVERIFY(!a->presentedViewController());
        QTRY_VERIFY(gone.isNull());
    }

    // Builds the chain A, M1, M2, M3 and dismisses it from the bottom. Each screen is presented by
    // the one that was on top at the time, even when A is asked.
    void dismissingFromThePresenterTakesEverythingAbove()
    {
        auto *a = new RecordingController("A", &m_log);
        ui::Window window;
        window.setRootViewController(a);
        window.makeKeyAndVisible();
        auto *m1 = new RecordingController("M1", &m_log);
        auto *m2 = new RecordingController("M2", &m_log);
        a->presentViewController(m1, false);
        m1->presentViewController(m2, false);
        QCOMPARE(m2->presentingViewController(), m1);
        // Presenting from A again goes over the top one rather than failing.
        auto *m3 = new RecordingController("M3", &m_log);
        a->presentViewController(m3, false);
        QCOMPARE(m3->presentingViewController(), m2);
        take(m_log);

        QPointer<ui::ViewController> p1(m1), p2(m2), p3(m3);
        // Only M3 was in sight, so only M3 reports disappearing. M1 and M2 were already covered
        // and go without any callback, though they are destroyed as well.
        a->dismissViewController(false);
        QCOMPARE(take(m_log), QStringList({"M3:willDisappear", "A:willAppear", "M3:didDisappear", "A:didAppear"}));
        QTRY_VERIFY(p1.isNull() && p2.isNull() && p3.isNull());
        QVERIFY(!a->presentedViewController());
    }

    // A controller registered as awaiting a reply keeps its entire old tree alive after the root
    // is replaced, but not on screen. The tree is destroyed once that registration is removed.
    void replacingTheRootDiscardsTheOldTreeOnceItsRepliesAreIn()
    {
        auto *a = new RecordingController("A", &m_log);
        auto *oldNav = new ui::NavigationController(a);
        ui::Window window;
        window.setRootViewController(oldNav);
        window.makeKeyAndVisible();
        auto *b = new RecordingController("B", &m_log);
        oldNav->pushViewController(b, false);
        auto *modal = new RecordingController("Modal", &m_log);
        b->presentViewController(modal, false);
        take(m_log);

        // The pushed screen still waits for a reply when the root changes.
        net::PendingReplies::instance()->add(b);
        QPointer<ui::ViewController> oldRoot(oldNav), oldTop(b), oldModal(modal);
        auto *c = new RecordingController("C", &m_log);
        window.setRootViewController(c);
        // B had already gone from sight under the modal screen.
        QCOMPARE(take(m_log), QStringList({"Modal:willDisappear", "Modal:didDisappear", "C:didLoad", "C:willAppear",
                                           "C:didAppear"}));
        QCOMPARE(window.rootViewController(), c);
        QVERIFY(!oldNav->view()->isVisible());
        // Runs the event loop once, then forces deferred deletions through. Without both steps,
        // the pointers could still be set merely because a scheduled delete had not run yet, and
        // the checks below would prove nothing.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldRoot.isNull());
        QVERIFY(!oldTop.isNull());
        // Within the waiting tree the screen keeps its stack.
        QCOMPARE(b->navigationController(), oldNav);

        net::PendingReplies::instance()->remove(b);
        // Waits for the root alone; the stacked and modal screens must be gone by then too, so
        // they are checked without a retry.
        QTRY_VERIFY(oldRoot.isNull());
        QVERIFY(oldTop.isNull());
        QVERIFY(oldModal.isNull());
    }

    // Checks that no step is skipped: going to the background from Active passes through resigning
    // first, and coming back announces the foreground before becoming active.
    void applicationStateWalksEveryStepInOrder()
    {
        ui::Application *app = ui::Application::sharedApplication();
        RecordingDelegate delegate;
        QSignalSpy foreground(app, &ui::Application::applicationWillEnterForeground);
        QVERIFY(app->launchWithDelegate(&delegate));
        QCOMPARE(app->applicationState(), ui::ApplicationState::Active);
        QCOMPARE(delegate.calls, QStringList({"didFinishLaunching", "didBecomeActive"}));
        delegate.calls.clear();

        app->enterBackground();
        QCOMPARE(delegate.calls, QStringList({"willResignActive", "didEnterBackground"}));
        // The delegate hears of resigning while the application still counts as Active, so the
        // state changes after the callback and not before it.
        QCOMPARE(delegate.stateDuringResign, ui::ApplicationState::Active);
        QCOMPARE(app->applicationState(), ui::ApplicationState::Background);
        delegate.calls.clear();

        app->becomeActive();
        QCOMPARE(delegate.calls, QStringList({"willEnterForeground", "didBecomeActive"}));
        QCOMPARE(foreground.count(), 1);
        delegate.calls.clear();

        // Resigning without reaching the background is the short path: becoming active again sends
        // no foreground step, so the signal count stays at 1.
        app->resignActive();
        app->becomeActive();
        QCOMPARE(delegate.calls, QStringList({"willResignActive", "didBecomeActive"}));
        QCOMPARE(foreground.count(), 1);
    }

    void aDestroyedDelegateIsNotCalled()
    {
        ui::Application *app = ui::Application::sharedApplication();
        auto *delegate = new ObjectDelegate;
        app->launchWithDelegate(delegate);
        QCOMPARE(delegate->becameActive, 1);
        delete delegate;
        // Leaving and re-entering the active state would notify a delegate, which makes this pair
        // the actual probe for a stale pointer.
        app->resignActive();
        app->becomeActive(); // would crash if the delegate were still called
        QVERIFY(!app->delegate());
    }

    void urlsOpenOnlyForWebAndInstalledSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("http") << "http://example.org/page" << true;
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("installed") << "weixin://" << true;
        // Schemes are case-insensitive, so "MQQ" has to match the lower-case entry in the
        // configured list.
        QTest::newRow("installed, other case") << "MQQ://open" << true;
        QTest::newRow("not installed") << "weibo://" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // Without a scheme, QUrl reads this as a relative path, so there is nothing to match
        // against the web or installed schemes.
        QTest::newRow("no scheme") << "example.org" << false;
    }

    void urlsOpenOnlyForWebAndInstalledSchemes()
    {
        QFETCH(QString, url);
        QFETCH(bool, canOpen);
        // The two entries differ in form on purpose: the list must accept spaces after the comma
        // and a trailing "://", giving weixin and mqq.
        sys::Config::setOverride("INSTALLED_SCHEMES", "weixin, mqq://");
        ui::Application *app = ui::Application::sharedApplication();
        QCOMPARE(app->canOpenURL(QUrl(url)), canOpen);
        QCOMPARE(app->openURL(QUrl(url)), canOpen);
        // One entry after both calls means that canOpenURL() leaves no record, while openURL()
        // records the URL even when it refuses it.
        QCOMPARE(app->openedURLs(), QList<QUrl>({QUrl(url)}));
    }

    // The same URL is refused, accepted and refused again, which ties the answer to the list set
    // here and shows that reset() drops it.
    void testsCanSetTheInstalledApps()
    {
        ui::Application *app = ui::Application::sharedApplication();
        QVERIFY(!app->canOpenURL(QUrl("sinaweibohd://")));
        app->setInstalledSchemes({"sinaweibohd"});
        QVERIFY(app->canOpenURL(QUrl("sinaweibohd://")));
        app->reset();
        QVERIFY(!app->canOpenURL(QUrl("sinaweibohd://")));
    }

    void incomingUrlsReachTheDelegate()
    {
        ui::Application *app = ui::Application::sharedApplication();
        RecordingDelegate shortForm;
        app->setDelegate(&shortForm);
        QVERIFY(app->handleIncomingURL(QUrl("zelvara://ok/path"), "com.pay.app"));
        QCOMPARE(shortForm.openedUrl, QUrl("zelvara://ok/path"));
        QVERIFY(!app->handleIncomingURL(QUrl("zelvara://other")));
        LongFormDelegate longForm;
        app->setDelegate(&longForm);
        QVERIFY(app->handleIncomingURL(QUrl("x://y"), "com.pay.app"));
        QCOMPARE(longForm.source, QString("com.pay.app"));
    }

    void dueLocalNotificationsReachTheDelegate()
    {
        ui::Application *app = ui::Application::sharedApplication();
        RecordingDelegate delegate;
        app->launchWithDelegate(&delegate);
        // Fixes the clock an hour before the reminder, so that whether it is due depends on the
        // test and not on the time of the run.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 2), QTime(8, 0)));
        sys::LocalNotification reminder;
        reminder.fireDate = QDateTime(QDate(2015, 3, 2), QTime(9, 0));
        reminder.alertBody = "喝水";
        reminder.alertAction = "任务提醒";
        app->scheduleLocalNotification(reminder);
        QCOMPARE(app->scheduledLocalNotifications().size(), 1);
        // Gives the event loop a turn, so an empty list means the reminder is not due rather than
        // not yet handled.
        QTest::qWait(0);
        QVERIFY(delegate.notifications.isEmpty());
        // 3600 seconds take 8:00 to exactly 9:00, so a reminder counts as due at its fire time and
        // not only after it. Delivery also removes it from the schedule.
        sys::Clock::advance(3600);
        QTRY_COMPARE(delegate.notifications.size(), 1);
        QCOMPARE(delegate.notifications.first().alertAction, QString("任务提醒"));
        QVERIFY(app->scheduledLocalNotifications().isEmpty());

        // The clock already stands at the fire date, so the cancel follows at once, before the
        // event loop can turn. The delivery count then goes from 1 to 2 through the immediate
        // presentation.
        app->scheduleLocalNotification(reminder);
        app->cancelAllLocalNotifications();
        QVERIFY(app->scheduledLocalNotifications().isEmpty());
        app->presentLocalNotificationNow(reminder);
        QTRY_COMPARE(delegate.notifications.size(), 2);
    }

    void registrationsAreRecorded()
    {
        ui::Application *app = ui::Application::sharedApplication();
        RecordingDelegate delegate;
        // Sets the delegate without launching, so no lifecycle steps enter its list and the token
        // is the only entry to compare.
        app->setDelegate(&delegate);
        ui::NotificationAction accept{"action1_identifier", "Accept",
                                      ui::NotificationAction::ActivationMode::Foreground, false, false};
        ui::NotificationAction reject{"action2_identifier", "Reject",
                                      ui::NotificationAction::ActivationMode::Background, true, true};
        ui::UserNotificationSettings settings{7, {{"category1", {accept, reject}}}};
        app->registerUserNotificationSettings(settings);
        app->registerForRemoteNotifications();
        app->registerForRemoteNotificationTypes(ui::NotificationTypeBadge | ui::NotificationTypeSound
                                                | ui::NotificationTypeAlert);
        QCOMPARE(app->registeredUserNotificationSettings(), QList<ui::UserNotificationSettings>({settings}));
        QCOMPARE(app->currentUserNotificationSettings(), settings);
        // Two remote registrations, two entries. The first call names no types, yet 7 is recorded,
        // the number in the settings registered before it; the second combines badge, sound and
        // alert, which also makes 7.
        QCOMPARE(app->registeredRemoteNotificationTypes(), QList<int>({7, 7}));
        app->deliverDeviceToken(QByteArray::fromHex("abcd"));
        QCOMPARE(delegate.calls, QStringList({"token:abcd"}));
    }

    // Setting 3, 3 and 0 gives two signals, since repeating the current number is not a change.
    void badgeAndIndicatorAreKept()
    {
        ui::Application *app = ui::Application::sharedApplication();
        QSignalSpy badge(app, &ui::Application::iconBadgeNumberChanged);
        app->setApplicationIconBadgeNumber(3);
        app->setApplicationIconBadgeNumber(3);
        app->setApplicationIconBadgeNumber(0);
        QCOMPARE(badge.count(), 2);
        app->setNetworkActivityIndicatorVisible(true);
        QVERIFY(app->isNetworkActivityIndicatorVisible());
    }

private:
    // Controllers are given a pointer to this log and write to it as they appear and disappear, so
    // it belongs to the test object and outlives the windows created inside a test.
    QStringList m_log;
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// after it for the slots to be found.
ZELVARA_TEST(TestUiControllers)
#include "tst_UiControllers.moc"
