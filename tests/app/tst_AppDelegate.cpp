/*
 * Launches the whole application against fake services and a fake phone, then checks what reached
 * those fakes, the window, the alerts, the icon badge and the stored data. init() resets the
 * phone, starts a fake server and overrides the configuration before each test; cleanup() drops
 * the server, the overrides and the fakes again. A test that watches a service has to install its
 * fake before it creates LaunchedApp, because launch already calls the services. From then on it
 * drives the app through ui::Application and reads what the fakes recorded.
 */
#include "TestRegistry.h"
#include "app/store/CurrentUser.h"
#include "tst_LaunchHelpers.h"

#include "app/server/AppConfiguration.h"
#include "platform/net/Error.h"
#include "platform/sys/Config.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/NetworkActivityIndicatorManager.h"
#include "services/Services.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTest>
#include <QUrlQuery>

using launchtest::LaunchedApp;

namespace {

// Fakes that also write every call into one log, so the order across the
// services shows.
struct OrderLog
{
    // One entry for each logged call, in the order the calls were made; the part before the dot
    // tells the service, as in "push.start".
    QStringList calls;
};

// Each override runs the base fake first, so the recorded fields can still be checked in the same
// test, and then adds its entry. The log is borrowed, not owned, and has to be alive whenever the
// service is called.
class LoggedAnalytics : public zt::FakeAnalytics
{
public:
    explicit LoggedAnalytics(OrderLog *log) : m_log(log) { }
    void setEncryptEnabled(bool enabled) override
    {
        zt::FakeAnalytics::setEncryptEnabled(enabled);
        m_log->calls << "analytics.encrypt";
    }
    void start(const QString &key, int policy, const QString &channel) override
    {
        zt::FakeAnalytics::start(key, policy, channel);
        m_log->calls << "analytics.start";
    }

private:
    OrderLog *m_log;
};

// The four setup calls get entries of their own, so a change of order inside this one service
// shows up as well as a change between services.
class LoggedSocial : public zt::FakeSocialService
{
public:
    explicit LoggedSocial(OrderLog *log) : m_log(log) { }
    void setAppKey(const QString &key) override
    {
        zt::FakeSocialService::setAppKey(key);
        m_log->calls << "social.appKey";
    }
    void setWechat(const QString &id, const QString &secret, const QString &url) override
    {
        zt::FakeSocialService::setWechat(id, secret, url);
        m_log->calls << "social.wechat";
    }
    void setQQ(const QString &id, const QString &key, const QString &url) override
    {
        zt::FakeSocialService::setQQ(id, key, url);
        m_log->calls << "social.qq";
    }
    void openSinaSSO(const QString &url) override
    {
        zt::FakeSocialService::openSinaSSO(url);
        m_log->calls << "social.sina";
    }

private:
    OrderLog *m_log;
};

// Both ways to register write the same "push.register" entry. The order check therefore holds
// whichever one the system version selects; which one it is gets checked in
// pushRegistrationFollowsTheSystemVersion().
class LoggedPush : public zt::FakePushService
{
public:
    explicit LoggedPush(OrderLog *log) : m_log(log) { }
    void start(const QString &key, const QVariantMap &options) override
    {
        zt::FakePushService::start(key, options);
        m_log->calls << "push.start";
    }
    void registerForRemoteNotificationTypes(int t) override
    {
        zt::FakePushService::registerForRemoteNotificationTypes(t);
        m_log->calls << "push.register";
    }
    void registerForRemoteNotificationTypesWithCategories(int t, const QList<NotificationCategory> &c) override
    {
        zt::FakePushService::registerForRemoteNotificationTypesWithCategories(t, c);
        m_log->calls << "push.register";
    }
    void setLogEnabled(bool enabled) override
    {
        zt::FakePushService::setLogEnabled(enabled);
        m_log->calls << "push.log";
    }

private:
    OrderLog *m_log;
};

// "chat.user" is expected only when a user state was stored before launch, so a test that compares
// the whole log has to store one.
class LoggedChat : public zt::FakeChatService
{
public:
    explicit LoggedChat(OrderLog *log) : m_log(log) { }
    void start(const QString &key) override
    {
        zt::FakeChatService::start(key);
        m_log->calls << "chat.start";
    }
    void setUserInfo(const QVariantMap &info) override
    {
        zt::FakeChatService::setUserInfo(info);
        m_log->calls << "chat.user";
    }

private:
    OrderLog *m_log;
};

// Every message of the app's own logging categories ("zelvara.*") while it
// lives; Qt's own messages (from any thread) are no concern of these tests.
class MessageCapture
{
public:
    MessageCapture()
    {
        // The list is static and outlives each capture, so leftovers of the previous data row have
        // to go before the new handler can add to it.
        s_messages.clear();
        // The new handler does not pass messages on to the previous one. While a capture lives,
        // nothing logged through Qt reaches the usual test output.
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
        // Debug output is switched on too, so a secret written only at that level is caught as
        // well.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvara.*.debug=true"));
    }
    ~MessageCapture()
    {
        // Running this in the destructor puts the old handler back even when a failed QVERIFY2
        // returns from the test early.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Returns a copy made under the lock, so the caller can loop over it while other threads go on
    // logging.
    static QStringList messages()
    {
        QMutexLocker lock(&s_mutex);
        return s_messages;
    }

private:
    // Qt may call this from any thread that logs, which is why the list is only appended to under
    // the mutex.
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // The category pointer can be null. Such a message fails the prefix test below and is
        // dropped.
        const QLatin1String category(context.category ? context.category : "");
        if (!category.startsWith(QLatin1String("zelvara.")))
            return;
        QMutexLocker lock(&s_mutex);
        // Stores the category, a space and the text, so a search for a forbidden word covers both
        // parts.
        s_messages << category + QLatin1Char(' ') + message;
    }
    QtMessageHandler m_previous = nullptr;
    // A Qt message handler is a plain function without an object, so what it writes to has to be
    // static. Two captures alive at the same time would share this list and mix their messages.
    static inline QStringList s_messages;
    static inline QMutex s_mutex;
};

} // namespace

// The application delegate: launch, life cycle, notifications and URLs.
class AppDelegateTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and again for each data row, so no row sees the
    // state of the one before it.
    void init()
    {
        launchtest::resetPhone();
        // The server has to exist before the route below can be added, and the route before any
        // test launches the app.
        m_server = zt::FakeServices::serve();
        // Keep the launch screen where it is: the advertisement never answers.
        m_server->route("GET", launchtest::kAdPath, zt::Reply::json(launchtest::adReply()).heldUntilRelease());
        // The launch test compares these same values with what arrives at the fakes, and the
        // install ping has the first one in its path. Change them in both places together.
        sys::Config::setOverride(AppConfiguration::kAppKey, QStringLiteral("0123456789abcdef01234567"));
        sys::Config::setOverride(AppConfiguration::kChatAppKey, QStringLiteral("fedcba9876543210fedcba98"));
        sys::Config::setOverride(AppConfiguration::kWechatAppId, QStringLiteral("wx0123456789abcdef"));
        sys::Config::setOverride(AppConfiguration::kWechatAppSecret,
                                 QStringLiteral("0123456789abcdef0123456789abcdef"));
        sys::Config::setOverride(AppConfiguration::kQqAppId, QStringLiteral("100424468"));
        sys::Config::setOverride(AppConfiguration::kQqAppKey, QStringLiteral("c751d9f2a99dbda41fce809e8470105a"));
        sys::Config::setOverride(AppConfiguration::kSharePageUrl, QStringLiteral("http://share.example.com/"));
        sys::Config::setOverride(AppConfiguration::kWeiboRedirectUrl,
                                 QStringLiteral("http://sns.example.com/sina2/callback"));
    }
    void cleanup()
    {
        // Open alerts are found through one global list, so one left behind by a failed check
        // would be counted by the next test.
        launchtest::dismissAlerts();
        m_server.reset();
        sys::Config::clearOverrides();
        // The fakes of one test may point into it.
        Services::resetAll();
    }

    // One log shared by four fakes gives a single list of eleven entries. A service set up too
    // early, twice or not at all changes that list and fails the first comparison.
    void launchSetsUpTheServicesInOrderThenTheWindow()
    {
        // Declared before the app, so it is destroyed after it. A call made while the app shuts
        // down still finds a live log.
        OrderLog log;
        auto analytics = std::make_shared<LoggedAnalytics>(&log);
        auto social = std::make_shared<LoggedSocial>(&log);
        auto push = std::make_shared<LoggedPush>(&log);
        auto chat = std::make_shared<LoggedChat>(&log);
        Services::setAnalytics(analytics);
        Services::setSocial(social);
        Services::setPush(push);
        Services::setChat(chat);
        // Has to be stored before launch, since launch is when the chat service is told about the
        // user.
        CurrentUser::setStateContent(launchtest::userStateContent(2048, QStringLiteral("小雨")));

        LaunchedApp app;
        QCOMPARE(log.calls,
                 (QStringList{"analytics.encrypt", "analytics.start", "social.appKey", "social.wechat", "social.qq",
                              "social.sina", "push.start", "push.register", "push.log", "chat.start", "chat.user"}));

        QVERIFY(analytics->encryptEnabled);
        QCOMPARE(analytics->appKey, QString("0123456789abcdef01234567"));
        QCOMPARE(analytics->reportPolicy, 1);
        QCOMPARE(analytics->channel, QString("App Store"));
        QCOMPARE(social->appKey, QString("0123456789abcdef01234567"));
        QCOMPARE(social->wechatAppId, QString("wx0123456789abcdef"));
        QCOMPARE(social->wechatAppSecret, QString("0123456789abcdef0123456789abcdef"));
        QCOMPARE(social->wechatUrl, QString("http://share.example.com/"));
        QCOMPARE(social->qqAppId, QString("100424468"));
        QCOMPARE(social->qqAppKey, QString("c751d9f2a99dbda41fce809e8470105a"));
        QCOMPARE(social->qqUrl, QString("http://share.example.com/"));
        QCOMPARE(social->sinaRedirectUrl, QString("http://sns.example.com/sina2/callback"));
        QCOMPARE(push->appKey, QString("0123456789abcdef01234567"));
        QVERIFY(push->logEnabled);
        QCOMPARE(chat->appKey, QString("fedcba9876543210fedcba98"));
        // The one stored name fills both realName and appUserName, and the numeric id 2048 arrives
        // as the text "2048".
        QCOMPARE(chat->userInfo(), (QVariantMap{{"realName", "小雨"}, {"appUserName", "小雨"}, {"appUserId", "2048"}}));

        // The window: key, visible, the launch screen in a drag-back stack.
        ui::Application *application = ui::Application::sharedApplication();
        // The application and the delegate each report a main window; both have to give the one
        // that launch created.
        QCOMPARE(application->keyWindow(), app.window());
        QCOMPARE(ZelvaraAppDelegate::mainWindow(), app.window());
        QVERIFY(app.window()->isVisible());
        QVERIFY(app.launchScreen());
        // The launch screen is the only entry in the stack, so there is nothing below it to drag
        // back to.
        QCOMPARE(app.navigation()->viewControllers().size(), 1);
        QVERIFY(!application->isStatusBarHidden());
        QCOMPARE(application->statusBarStyle(), ui::StatusBarStyle::LightContent);
        QCOMPARE(application->applicationState(), ui::ApplicationState::Active);
        // The status bar's spinner follows the requests from now on.
        QVERIFY(ui::NetworkActivityIndicatorManager::sharedManager()->isEnabled());
    }

    // The counterpart of the launch test: no user state is stored here, so the chat service still
    // starts but is never given user information.
    void withoutAStoredStateTheChatGetsNoUser()
    {
        auto chat = zt::FakeServices::installChat();
        LaunchedApp app;
        QVERIFY(chat->started);
        QVERIFY(chat->userInfos.isEmpty());
    }

    // One version on each side of the change: 7.1 has to take the older registration call and 8.0
    // the one with categories.
    void pushRegistrationFollowsTheSystemVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("7.1") << "7.1";
        QTest::newRow("8.0") << "8.0";
    }

    void pushRegistrationFollowsTheSystemVersion()
    {
        QFETCH(QString, version);
        // Resets the phone a second time after init(), now with the version of this row. It has to
        // come before the launch, which picks the registration call by that version.
        launchtest::resetPhone(QSizeF(375, 667), version);
        auto push = zt::FakeServices::installPush();
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        // The requested types are the same for both versions; only the call that carries them
        // differs.
        QCOMPARE(push->types, 7);
        if (version == QLatin1String("7.1")) {
            QCOMPARE(push->calls, (QStringList{"start", "registerTypes", "setLogEnabled"}));
            QVERIFY(push->categories.isEmpty());
            // The app's own registration is the older one too.
            QCOMPARE(application->registeredRemoteNotificationTypes(), QList<int>{7});
            QVERIFY(application->registeredUserNotificationSettings().isEmpty());
        } else {
            // The sequence is start, register, then the log switch in both branches, and exactly
            // one registration call is made.
            QCOMPARE(push->calls, (QStringList{"start", "registerTypesWithCategories", "setLogEnabled"}));
            QCOMPARE(push->categories.size(), 1);
            const NotificationCategory &category = push->categories.first();
            QCOMPARE(category.identifier, QString("category1"));
            QCOMPARE(category.actions.size(), 2);
            // The two actions are opposites in every flag: the first opens the app and needs no
            // unlocking, the second stays in the background, asks for authentication and is marked
            // destructive.
            const NotificationAction &accept = category.actions.at(0);
            QCOMPARE(accept.identifier, QString("action1_identifier"));
            QCOMPARE(accept.title, QString("Accept"));
            QVERIFY(accept.foreground);
            QVERIFY(!accept.authenticationRequired);
            QVERIFY(!accept.destructive);
            const NotificationAction &reject = category.actions.at(1);
            QCOMPARE(reject.identifier, QString("action2_identifier"));
            QCOMPARE(reject.title, QString("Reject"));
            QVERIFY(!reject.foreground);
            QVERIFY(reject.authenticationRequired);
            QVERIFY(reject.destructive);
            // The app registers the settings without categories.
            ui::UserNotificationSettings settings;
            settings.types = 7;
            // Whole settings objects are compared and the expected one has only its types filled
            // in, so a category that slipped into the app's own registration would fail here.
            QCOMPARE(application->registeredUserNotificationSettings(), QList<ui::UserNotificationSettings>{settings});
            // At launch the app registers only the settings on this version; it makes no separate
            // request for remote notifications.
            QCOMPARE(application->remoteNotificationRegistrationCount(), 0);
        }
    }

    void theInstallPingGoesOutAfterTheFirstFrame()
    {
        // A server apart from m_server, so the request count below covers the ping alone and not
        // the advertisement or other launch requests.
        zt::FakeServer tracker;
        // The address has to be in place before launch, or the ping would not go to this server.
        sys::Config::setOverride(AppConfiguration::kInstallTrackingBase, tracker.baseUrl().toString());
        sys::DeviceProfile profile = sys::Device::profile();
        // The name has non-ASCII letters, a space and an "&" on purpose. Sent without escaping,
        // the "&" would end the value early and the server would read only "小美的 iPhone".
        profile.name = QStringLiteral("小美的 iPhone&");
        sys::Device::setProfile(profile);

        LaunchedApp app;
        // Checked before the event loop is run by the test: launching by itself must not have sent
        // the ping yet.
        QCOMPARE(tracker.requestCount(), 0);
        // Runs the event loop until the first frame has been painted, which is what the ping waits
        // for.
        QTRY_VERIFY(app.delegate->hasPaintedFirstFrame());
        QVERIFY(tracker.waitForRequests(1));
        const zt::RecordedRequest ping = tracker.lastRequest();
        QCOMPARE(ping.method, QByteArray("GET"));
        QCOMPARE(ping.path, QString("/ping/0123456789abcdef01234567/"));
        QCOMPARE(ping.queryValue("devicename"), QString("小美的 iPhone&"));
        QCOMPARE(ping.queryValue("mac"), ZelvaraAppDelegate::macString());
        QCOMPARE(ping.queryValue("idfa"), ZelvaraAppDelegate::idfaString());
        QCOMPARE(ping.queryValue("idfv"), ZelvaraAppDelegate::idfvString());
        // Two empty strings would also have passed the comparison above, so the identifier is
        // checked to hold something.
        QVERIFY(!ZelvaraAppDelegate::idfvString().isEmpty());
    }

    // The raw token is stored as lower-case hex, two digits for each byte: 32 bytes become 64
    // characters, and the first byte 0x0a becomes "0a" with its leading zero kept.
    void deviceTokens()
    {
        auto push = zt::FakeServices::installPush();
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        const QByteArray first
            = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f900112233445566778899aabbccddeeff");
        const QByteArray second
            = QByteArray::fromHex("ffeeddccbbaa99887766554433221100f9e8d7c6b5a4938271605f4e3d2c1b0a");

        application->deliverDeviceToken(first);
        QCOMPARE(SaveData::stringValue(SaveData::kDeviceToken),
                 QString("0a1b2c3d4e5f60718293a4b5c6d7e8f900112233445566778899aabbccddeeff"));
        // The same token again changes nothing.
        application->deliverDeviceToken(first);
        QCOMPARE(SaveData::stringValue(SaveData::kDeviceToken),
                 QString("0a1b2c3d4e5f60718293a4b5c6d7e8f900112233445566778899aabbccddeeff"));
        // A new token replaces the stored one, or pushes would stop arriving.
        application->deliverDeviceToken(second);
        QCOMPARE(SaveData::stringValue(SaveData::kDeviceToken),
                 QString("ffeeddccbbaa99887766554433221100f9e8d7c6b5a4938271605f4e3d2c1b0a"));
        // The push service hears every delivery, raw.
        QCOMPARE(push->deviceTokens, (QList<QByteArray>{first, first, second}));
        // An empty delivery leaves the stored token alone.
        application->deliverDeviceToken(QByteArray());
        QCOMPARE(SaveData::stringValue(SaveData::kDeviceToken),
                 QString("ffeeddccbbaa99887766554433221100f9e8d7c6b5a4938271605f4e3d2c1b0a"));
    }

    void aReminderWhileActiveShowsOneAlert()
    {
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        // The badge starts at 3 and the reminder carries 1, so the 0 expected below can only come
        // from clearing it, not from leaving it alone or copying the reminder's number.
        application->setApplicationIconBadgeNumber(3);
        sys::LocalNotification reminder;
        reminder.alertAction = QStringLiteral("任务提醒");
        reminder.alertBody = QStringLiteral("该喝水了");
        reminder.applicationIconBadgeNumber = 1;
        application->deliverLocalNotification(reminder);

        const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
        QCOMPARE(alerts.size(), 1);
        // The reminder's alertAction becomes the title and its alertBody the message.
        QCOMPARE(alerts.first()->title(), QString("任务提醒"));
        QCOMPARE(alerts.first()->message(), QString("该喝水了"));
        QCOMPARE(alerts.first()->numberOfButtons(), 1);
        QCOMPARE(alerts.first()->buttonTitleAtIndex(0), QString("好的"));
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
        // The picture has to be taken before the button is pressed, because that closes the alert.
        zt::shoot(app.window(), QStringLiteral("reminder_alert"));
        alerts.first()->pressButtonAtIndex(0);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    void aReminderInTheBackgroundShowsNoAlert()
    {
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        // The state at the moment of delivery decides: the same kind of reminder that shows an
        // alert in an active app must show none from here on.
        application->enterBackground();
        sys::LocalNotification reminder;
        reminder.alertAction = QStringLiteral("月经提醒");
        reminder.alertBody = QStringLiteral("经期快到了");
        reminder.applicationIconBadgeNumber = 1;
        application->deliverLocalNotification(reminder);
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(application->applicationIconBadgeNumber(), 0);

        // Opened again: still no alert, the badge stays cleared.
        application->setApplicationIconBadgeNumber(1);
        // The badge was just set to 1 again, so the 0 below shows that coming back to the app
        // clears it, not only the delivery of a reminder.
        application->enterForeground();
        application->becomeActive();
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
    }

    void aRemoteNotificationClearsTheBadgeAndGoesToThePushService()
    {
        auto push = zt::FakeServices::installPush();
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        application->setApplicationIconBadgeNumber(5);
        // The payload asks for a badge of 5, the number already shown. The app still has to end at
        // 0, so the payload's own number must not win.
        const QVariantMap payload{{"aps", QVariantMap{{"alert", "新消息"}, {"badge", 5}}}};
        application->deliverRemoteNotification(payload);
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
        // The push service gets the payload complete and unchanged, nested "aps" part included.
        QCOMPARE(push->notifications, QList<QVariantMap>{payload});
        // A failed registration is ignored.
        application->failRemoteNotificationRegistration(net::Error{});
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    // For each URL, paymentResult is what the fake payment client answers and paymentCalls lists
    // the client methods expected, in order. The empty lists belong to URLs that must not reach
    // the payment client at all.
    void urlCallbacks_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QVariantMap>("paymentResult");
        QTest::addColumn<QStringList>("paymentCalls");
        QTest::addColumn<QString>("authCode"); // as shown; "" = no alert
        // Payment results come back under the scheme the app registers.
        QTest::newRow("platformapi with a code")
            << QUrl("cmbkasgqrtxwo://platformapi/auth?x=1")
            << QVariantMap{{"authCode", "AC9f31e2"}, {"resultStatus", "9000"}} << QStringList{"handleAuthResultUrl"}
            << "AC9f31e2";
        // Here the code is not a field of its own but sits inside the "result" text, written like
        // a URL query: "success=true&auth_code=XK42a0&user_id=2088" has to give XK42a0.
        QTest::newRow("safepay with a code")
            << QUrl("cmbkasgqrtxwo://safepay/?r=1")
            << QVariantMap{{"resultStatus", "9000"}, {"result", "success=true&auth_code=XK42a0&user_id=2088"}}
            << QStringList{"handleOrderResultUrl", "handleAuthV2ResultUrl"} << "XK42a0";
        // The scheme is in capitals because schemes ignore case and QUrl turns them into lower
        // case, so both client methods are still called. The result has no code, so no alert
        // follows.
        QTest::newRow("safepay without a code")
            << QUrl("CMBKASGQRTXWO://safepay/?r=2") << QVariantMap{{"resultStatus", "6001"}, {"result", ""}}
            << QStringList{"handleOrderResultUrl", "handleAuthV2ResultUrl"} << "";
        // A code of 5000 letters is shown as its first 64 followed by an ellipsis, 65 characters
        // in all, which keeps the alert readable.
        QTest::newRow("a long code is cut")
            << QUrl("cmbkasgqrtxwo://platformapi/auth")
            << QVariantMap{{"authCode", QString(5000, QLatin1Char('A'))}, {"resultStatus", "9000"}}
            << QStringList{"handleAuthResultUrl"} << QString(64, QLatin1Char('A')) + QStringLiteral("…");
        // Any other app can send the same hosts: not taken as a payment result.
        QTest::newRow("platformapi under another scheme")
            << QUrl("zelvara://platformapi/auth?x=1") << QVariantMap{{"authCode", "forged"}, {"resultStatus", "9000"}}
            << QStringList{} << "";
        // The result holds a code that would be shown if it were used, so the missing alert proves
        // that the scheme was checked.
        QTest::newRow("safepay under another scheme")
            << QUrl("otherapp://safepay/?r=1")
            << QVariantMap{{"resultStatus", "9000"}, {"result", "success=true&auth_code=forged"}} << QStringList{}
            << "";
        QTest::newRow("another host") << QUrl("wx0123456789abcdef://oauth?code=abc") << QVariantMap{} << QStringList{}
                                      << "";
    }

    // Sends one URL through the application and checks every place it may end up: the payment
    // client, the social service, the alert, the log and the returned answer.
    void urlCallbacks()
    {
        QFETCH(QUrl, url);
        QFETCH(QVariantMap, paymentResult);
        QFETCH(QStringList, paymentCalls);
        QFETCH(QString, authCode);
        auto payment = zt::FakeServices::installPayment();
        auto social = zt::FakeServices::installSocial();
        // The result is stored under this exact URL, so the fake can answer as soon as the app
        // hands the URL over.
        payment->urlResults.insert(url, paymentResult);
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();

        bool answer = false;
        {
            // Starts only after the launch, so just the messages written while the URL is handled
            // are searched. The enclosing block ends the capture before the remaining checks.
            MessageCapture capture;
            social->urlAnswer = true;
            answer = application->handleIncomingURL(url, QStringLiteral("com.example.pay"), QVariant());
            // Neither results nor codes reach the log.
            for (const QString &message : MessageCapture::messages()) {
                QVERIFY2(!message.contains(QLatin1String("9000")), qPrintable(message));
                // Every string contains the empty string, so rows without a code have to skip this
                // check or they would fail on any message.
                if (!authCode.isEmpty())
                    QVERIFY2(!message.contains(authCode), qPrintable(message));
            }
        }
        QVERIFY(answer);
        QCOMPARE(payment->calls, paymentCalls);
        // The social service gets the URL in every row, including those the payment client has
        // already handled.
        QCOMPARE(social->openedUrls, QList<QUrl>{url});
        if (authCode.isEmpty()) {
            QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        } else {
            QCOMPARE(launchtest::alertTitles(), QStringList{"授权结果"});
            QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("authCode：%1").arg(authCode));
            QCOMPARE(ui::AlertView::visibleAlerts().first()->buttonTitleAtIndex(0), QString("OK"));
        }

        // The social service's answer is the app's, both ways.
        social->urlAnswer = false;
        // Goes to the delegate directly, through its other entry point for URLs. The answer has to
        // turn false even for a payment URL, so handling a payment does not count as an answer.
        QVERIFY(!app.delegate->applicationHandleOpenURL(application, url));
    }

    void aPaymentClientAnsweringLateShowsNoAlertAndDoesNoHarm()
    {
        // A client that keeps the callback and calls it after the handler
        // returned.
        class LatePayment : public zt::FakePaymentService
        {
        public:
            // Only keeps the callback and returns, so the app's handler finishes without having
            // had a result.
            void handleAuthResultUrl(const QUrl &, ResultBlock block) override { kept = block; }
            ResultBlock kept;
        };
        auto payment = std::make_shared<LatePayment>();
        Services::setPayment(payment);
        LaunchedApp app;
        ui::Application::sharedApplication()->handleIncomingURL(QUrl("cmbkasgqrtxwo://platformapi/auth"));
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
        // Makes sure the app did hand over a callback; without one the late call below would prove
        // nothing.
        QVERIFY(payment->kept);
        // The handler has returned by now. A callback still relying on its local variables would
        // use memory that is gone, so it has to notice that it is late and drop the result.
        payment->kept(QVariantMap{{"authCode", "late"}});
        QVERIFY(ui::AlertView::visibleAlerts().isEmpty());
    }

    // "delay" becomes the lock's duration and "timerEnded" its answer to whether that time has
    // passed. The two lists are the calls expected when the app resigns and when it comes back.
    void thePasscodeLockFollowsTheLifeCycle_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("timerEnded");
        QTest::addColumn<QStringList>("onResign");
        QTest::addColumn<QStringList>("onForeground");
        // The timer counts as ended here, yet nothing is called: without a stored passcode the
        // other two values do not matter.
        QTest::newRow("no passcode") << false << 0.0 << true << QStringList{} << QStringList{};
        // Without a delay the lock is shown already on resigning and once more on return. With a
        // delay of 60, as in the next two rows, resigning only saves, and the return shows the
        // lock if the time has run out.
        QTest::newRow("no delay") << true << 0.0 << true << QStringList{"save", "show"} << QStringList{"show"};
        QTest::newRow("a delay not run out") << true << 60.0 << false << QStringList{"save"} << QStringList{};
        QTest::newRow("a delay run out") << true << 60.0 << true << QStringList{"save"} << QStringList{"show"};
    }

    void thePasscodeLockFollowsTheLifeCycle()
    {
        QFETCH(bool, stored);
        QFETCH(double, delay);
        QFETCH(bool, timerEnded);
        QFETCH(QStringList, onResign);
        QFETCH(QStringList, onForeground);
        // Passcode, lock and its values all have to be in place before the launch, so the app sees
        // them from the start.
        if (stored)
            launchtest::storePasscode();
        auto lock = launchtest::installLock();
        lock->duration = delay;
        lock->timerEnded = timerEnded;
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        application->setApplicationIconBadgeNumber(2);

        application->resignActive();
        QCOMPARE(lock->calls, onResign);
        // Emptied so that the next comparison covers only the calls made on entering the
        // background and coming back.
        lock->calls.clear();
        application->enterBackground();
        application->enterForeground();
        QCOMPARE(lock->calls, onForeground);
        application->becomeActive();
        QCOMPARE(application->applicationIconBadgeNumber(), 0);
    }

    // A passcode is stored but no lock is installed. The way to the background and back has to
    // work without one and leave the launch screen where it was.
    void withoutALockScreenNothingLocks()
    {
        launchtest::storePasscode();
        LaunchedApp app;
        ui::Application *application = ui::Application::sharedApplication();
        application->enterBackground();
        application->enterForeground();
        application->becomeActive();
        QVERIFY(app.launchScreen());
        QVERIFY(ZelvaraAppDelegate::hasStoredPasscode());
    }

private:
    // Made anew by init() and dropped by cleanup(), so recorded requests and routes never carry
    // over between tests.
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(AppDelegateTest)
#include "tst_AppDelegate.moc"
