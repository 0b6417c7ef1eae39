/*
 * Starts the app and answers the system's events for it. Launching sets up analytics, sharing,
 * push and chat before it creates the window, so slow work is queued meanwhile and released by the
 * window's first paint or, failing that, by a timer. The lock checks on leaving and returning
 * share one process-wide lock object and act only while the keychain holds a passcode. URLs from
 * other apps pass through a scheme check before the payment service sees them, and all of them end
 * at the sharing service.
 */
#include "shell/ZelvaraAppDelegate.h"

#include "app/server/AppConfiguration.h"
#include "shell/DefaultViewController.h"
#include "app/util/Function.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"
#include "discover/PelmorPayment.h"

#include "platform/net/Error.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/Keychain.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FirstPaintWatcher.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NetworkActivityIndicatorManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "services/Analytics.h"
#include "services/ChatService.h"
#include "services/InstallTracking.h"
#include "services/PaymentService.h"
#include "services/PushService.h"
#include "services/Services.h"
#include "services/SocialService.h"

#include <QTimer>

#include <utility>

namespace {

const QString kChannel = QStringLiteral("App Store");
constexpr int kReportPolicy = 1;
// Three seconds, counted from the first piece of work queued, after which deferred work runs even
// if no frame was painted.
constexpr int kFirstFrameFallbackMs = 3000;
constexpr int kAllNotificationTypes = NotificationTypeBadge | NotificationTypeSound | NotificationTypeAlert;
// Longest authorisation code shown; real codes are a few dozen characters.
constexpr int kShownAuthCodeLength = 64;

// Holds the setting's key, not its value: isRegisteredScheme() looks the value up for each URL,
// with the payment scheme as the default.
const QString kAppUrlSchemesKey = sys::Config::declare(
    QStringLiteral("APP_URL_SCHEMES"), PelmorPayment::kAppScheme,
    QStringLiteral("URL schemes this app registers, comma separated; payment and authorisation results are taken "
                   "only from URLs under them"));

// Whether `url` comes under a scheme the app registers: only the payment app
// returns there, any other app can send the same hosts.
bool isRegisteredScheme(const QUrl &url)
{
    // Empty entries are dropped, so "a,,b" gives a and b. An empty setting gives no schemes, and
    // then no URL counts as registered.
    const QStringList schemes = sys::Config::value(kAppUrlSchemesKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &scheme : schemes) {
        // Trimming allows a blank after the comma, as in "a, b", and case is ignored because URL
        // schemes are case-insensitive.
        if (scheme.trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The code as shown in the alert: cut to a sane length.
QString shownAuthCode(const QString &code)
{
    // 64 characters pass unchanged; 65 become the first 64 plus the ellipsis. Only the displayed
    // text is cut, not the code itself.
    return code.size() <= kShownAuthCodeLength ? code : code.left(kShownAuthCodeLength) + QStringLiteral("…");
}

std::shared_ptr<PasscodeLock> &installedLock()
{
    // Created on first use, so a lock can be installed at any point of start-up without depending
    // on the order in which globals are built. The reference lets setPasscodeLock() replace the
    // pointer that passcodeLock() reads.
    static std::shared_ptr<PasscodeLock> lock;
    return lock;
}

// The category of actions offered on a push from system 8 on.
NotificationCategory pushCategory()
{
    NotificationAction accept;
    accept.identifier = QStringLiteral("action1_identifier");
    accept.title = QStringLiteral("Accept");
    accept.foreground = true;

    NotificationAction reject;
    reject.identifier = QStringLiteral("action2_identifier");
    reject.title = QStringLiteral("Reject");
    reject.foreground = false;
    reject.authenticationRequired = true;
    reject.destructive = true;

    NotificationCategory category;
    category.identifier = QStringLiteral("category1");
    category.actions = {accept, reject};
    return category;
}

// "auth_code" from a result text such as "success=true&auth_code=XYZ".
QString authCodeFromResultText(const QString &text)
{
    // Pieces without "=" have a single part and are skipped. If auth_code occurs twice the last
    // one wins, and without any the result is empty, which the caller takes as no code.
    QString code;
    for (const QString &pair : text.split(QLatin1Char('&'))) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() >= 2 && parts.at(0) == QLatin1String("auth_code"))
            code = parts.at(1);
    }
    return code;
}

} // namespace

// Defined out of line, as the class's one virtual function that is not pure, to give the class a
// home in this file.
PasscodeLock::~PasscodeLock() = default;

ZelvaraAppDelegate::ZelvaraAppDelegate(QObject *parent) : QObject(parent) { }

ZelvaraAppDelegate::~ZelvaraAppDelegate()
{
    // The QPointer turns null if the window was destroyed earlier, and deleting null does nothing,
    // so the window is not freed twice.
    delete m_window.data();
}

ui::Window *ZelvaraAppDelegate::window() const
{
    return m_window.data();
}

void ZelvaraAppDelegate::setWindow(ui::Window *window)
{
    // Setting the same window again must not replace a watcher that is still waiting for its first
    // paint.
    if (m_window == window)
        return;
    m_window = window;
    // Watches the window in place, should it change before its first frame.
    delete m_firstPaintWatcher.data();
    // Once any window has painted, the first frame counts as done for the whole run and later
    // windows get no watcher.
    if (m_window && !m_firstFramePainted) {
        m_firstPaintWatcher = new ui::FirstPaintWatcher(
            window,
            [this] {
                // The flag goes up before the signal so that a slot calling afterFirstFrame() has
                // its work posted to the event loop. With the flag still down, that work would
                // join the waiting list instead.
                m_firstFramePainted = true;
                emit firstFramePainted();
                runDeferredWork();
            },
            this);
    }
}

ui::Window *ZelvaraAppDelegate::mainWindow()
{
    // Asks the delegate first, since the key window may be a different one. The result can still
    // be null when neither has a window.
    ui::Application *application = ui::Application::sharedApplication();
    if (ui::ApplicationDelegate *delegate = application->delegate()) {
        if (ui::Window *window = delegate->window())
            return window;
    }
    return application->keyWindow();
}

// ---- Launch -------------------------------------------------------------------

bool ZelvaraAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application *application,
                                                                  const QVariantMap &launchOptions)
{
    ui::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
    // Runs before any window exists. The install ping queued in here waits in the list until
    // createWindow() hands over a window whose first paint can be watched.
    setUpServices(launchOptions);

    application->setStatusBarHidden(false, false);
    application->setStatusBarStyle(ui::StatusBarStyle::LightContent, false);

    createWindow();
    registerApplication(application);
    return true;
}

void ZelvaraAppDelegate::setUpServices(const QVariantMap &launchOptions)
{
    const QString appKey = AppConfiguration::appKey();

    Analytics *analytics = Services::analytics();
    analytics->setEncryptEnabled(true);
    analytics->start(appKey, kReportPolicy, kChannel);

    // Reading the hardware address and opening a network connection take a
    // while and nothing waits for the answer: sent once the launch screen
    // is on screen.
    afterFirstFrame([appKey] {
        // The key is captured by value because this runs long after setUpServices() has returned.
        // The device name and identifiers are read only when the work runs, which keeps that cost
        // out of launching.
        InstallTracking::ping(AppConfiguration::installTrackingBase(), appKey, sys::Device::name(), macString(),
                              idfaString(), idfvString());
    });

    SocialService *social = Services::social();
    social->setAppKey(appKey);
    const QString sharePage = AppConfiguration::sharePageUrl();
    social->setWechat(AppConfiguration::wechatAppId(), AppConfiguration::wechatAppSecret(), sharePage);
    social->setQQ(AppConfiguration::qqAppId(), AppConfiguration::qqAppKey(), sharePage);
    social->openSinaSSO(AppConfiguration::weiboRedirectUrl());

    registerPush(launchOptions);
    startChat();
}

void ZelvaraAppDelegate::registerPush(const QVariantMap &launchOptions)
{
    PushService *push = Services::push();
    push->start(AppConfiguration::appKey(), launchOptions);
    // Action categories exist from system 8 on, so 7.x registers the plain types and 8.0 also
    // passes the Accept and Reject category.
    if (sys::Device::systemVersionNumber() < 8)
        push->registerForRemoteNotificationTypes(kAllNotificationTypes);
    else
        push->registerForRemoteNotificationTypesWithCategories(kAllNotificationTypes, {pushCategory()});
    push->setLogEnabled(true);
}

void ZelvaraAppDelegate::startChat()
{
    ChatService *chat = Services::chat();
    chat->start(AppConfiguration::chatAppKey());
    // The first to ask: the stored state is parsed here, once.
    const std::shared_ptr<const UserState> state = CurrentUser::state();
    // Without a stored user state the chat service stays started but is given no user details.
    if (!state)
        return;
    const QString name = state->userInfo().userBase().username();
    QVariantMap info;
    info.insert(QStringLiteral("realName"), name);
    info.insert(QStringLiteral("appUserName"), name);
    info.insert(QStringLiteral("appUserId"), QString::number(qlonglong(state->userInfo().thisId())));
    chat->setUserInfo(info);
}

void ZelvaraAppDelegate::createWindow()
{
    auto *window = new ui::Window;
    // Must come before makeKeyAndVisible(): the watcher has to be in place before the first paint,
    // and window() already answers while the launch screen is being built.
    setWindow(window);
    auto *navigation = new ui::NavigationController(new DefaultViewController);
    applyNavigationStyle(navigation);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

void ZelvaraAppDelegate::registerApplication(ui::Application *application)
{
    // System 8 split the permission for badges, sounds and alerts from remote registration, so
    // newer systems are asked through settings and older ones through the remote types.
    if (sys::Device::systemVersionNumber() >= 8) {
        ui::UserNotificationSettings settings;
        settings.types = ui::NotificationTypeBadge | ui::NotificationTypeSound | ui::NotificationTypeAlert;
        application->registerUserNotificationSettings(settings);
    } else {
        application->registerForRemoteNotificationTypes(ui::NotificationTypeBadge | ui::NotificationTypeSound
                                                        | ui::NotificationTypeAlert);
    }
}

void ZelvaraAppDelegate::applyNavigationStyle(ui::NavigationController *navigation)
{
    RootViewController::applyNavigationStyle(navigation);
}

// ---- First frame ----------------------------------------------------------------

void ZelvaraAppDelegate::afterFirstFrame(std::function<void()> work)
{
    // Calling an empty std::function throws, so an empty one is refused here rather than failing
    // later inside runDeferredWork().
    if (!work)
        return;
    if (m_firstFramePainted) {
        // Posted rather than called, so the caller always finishes before the work starts. With
        // this object as context, the work is dropped if the delegate is destroyed first.
        QTimer::singleShot(0, this, std::move(work));
        return;
    }
    // A window that is never shown would hold the work back for good.
    if (m_afterFirstFrame.isEmpty())
        QTimer::singleShot(kFirstFrameFallbackMs, this, [this] { runDeferredWork(); });
    // Only the item that finds the list empty starts the timer. With items queued at 0 s and 2 s
    // and no paint, both run at 3 s, in the order they were added. If the paint comes first, the
    // timer later finds an empty list.
    m_afterFirstFrame.append(std::move(work));
}

void ZelvaraAppDelegate::runDeferredWork()
{
    // Emptying the member first means each item runs once, and an item that queues more work adds
    // to the new list instead of changing the one being looped over.
    const QList<std::function<void()>> work = std::exchange(m_afterFirstFrame, {});
    for (const std::function<void()> &item : work)
        item();
}

// ---- Life cycle -----------------------------------------------------------------

void ZelvaraAppDelegate::applicationWillResignActive(ui::Application *)
{
    PasscodeLock *lock = passcodeLock();
    if (!lock || !hasStoredPasscode())
        return;
    // The time is saved first, whatever the delay. A delay of 0 locks right here, so the lock
    // screen is already up on return; a longer one is left to applicationWillEnterForeground().
    lock->saveTimerStartTime();
    if (lock->timerDuration() == 0)
        lock->showLockScreen();
}

void ZelvaraAppDelegate::applicationDidEnterBackground(ui::Application *) { }

void ZelvaraAppDelegate::applicationWillEnterForeground(ui::Application *)
{
    // Compares against the time saved on leaving: with a delay of 60 seconds, returning after 90
    // locks and returning after 20 does not.
    PasscodeLock *lock = passcodeLock();
    if (lock && hasStoredPasscode() && lock->didPasscodeTimerEnd())
        lock->showLockScreen();
}

void ZelvaraAppDelegate::applicationDidBecomeActive(ui::Application *application)
{
    application->setApplicationIconBadgeNumber(0);
}

void ZelvaraAppDelegate::applicationWillTerminate(ui::Application *) { }

void ZelvaraAppDelegate::applicationDidReceiveMemoryWarning(ui::Application *) { }

// ---- Notifications --------------------------------------------------------------

void ZelvaraAppDelegate::applicationDidReceiveLocalNotification(ui::Application *application,
                                                                const sys::LocalNotification &notification)
{
    // Only an app in front shows its own alert for the reminder; the badge is cleared in either
    // case.
    if (application->applicationState() == ui::ApplicationState::Active) {
        auto *alert
            = new ui::AlertView(notification.alertAction, notification.alertBody, nullptr, QStringLiteral("好的"), {});
        alert->show();
    }
    application->setApplicationIconBadgeNumber(0);
}

QString ZelvaraAppDelegate::deviceTokenText(const QByteArray &deviceToken)
{
    // Two digits per byte, leading zeros kept: the bytes 0A FF become "0aff".
    return QString::fromLatin1(deviceToken.toHex());
}

void ZelvaraAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application *,
                                                                                     const QByteArray &deviceToken)
{
    // An empty token never overwrites the stored one, and an unchanged token is not written again.
    const QString text = deviceTokenText(deviceToken);
    // A token the platform changed replaces the stored one: the user-state
    // refresh sends the stored token, and an old one no longer reaches
    // the device.
    if (!text.isEmpty() && SaveData::stringValue(SaveData::kDeviceToken) != text)
        SaveData::setValueToSettingWithNameValue(SaveData::kDeviceToken, text);
    // The push service gets the raw bytes on every registration, even when the stored text stayed
    // the same.
    Services::push()->registerDeviceToken(deviceToken);
}

void ZelvaraAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application *,
                                                                                     const net::Error &)
{ }

void ZelvaraAppDelegate::applicationDidReceiveRemoteNotification(ui::Application *application,
                                                                 const QVariantMap &payload)
{
    application->setApplicationIconBadgeNumber(0);
    Services::push()->handleRemoteNotification(payload);
}

// ---- URLs from other apps -----------------------------------------------------------

bool ZelvaraAppDelegate::applicationHandleOpenURL(ui::Application *, const QUrl &url)
{
    return Services::social()->handleOpenURL(url);
}

bool ZelvaraAppDelegate::applicationOpenURLSourceApplicationAnnotation(ui::Application *, const QUrl &url,
                                                                       const QString &, const QVariant &)
{
    // Shared with the callbacks: a payment client that answers after we
    // return writes into it harmlessly. Results and codes are never logged.
    auto authCode = std::make_shared<QString>();
    PaymentService *payment = Services::payment();
    // An unregistered scheme leaves the host empty, so neither payment branch below matches and
    // the URL goes straight to the sharing service.
    const QString host = isRegisteredScheme(url) ? url.host() : QString();
    if (host == QLatin1String("safepay")) {
        // The order's own callback (the shop screen) takes the result.
        payment->handleOrderResultUrl(url, [](const QVariantMap &) {});
        // The same URL is offered to both handlers, because an order result and an authorisation
        // result return under the same host. Here the code sits inside the "result" text and has
        // to be parsed out.
        payment->handleAuthV2ResultUrl(url, [authCode](const QVariantMap &result) {
            const QString code = authCodeFromResultText(result.value(QStringLiteral("result")).toString());
            if (!code.isEmpty())
                *authCode = code;
        });
    }
    if (host == QLatin1String("platformapi")) {
        // On this host the code is an entry of its own in the result map, so no text is parsed.
        payment->handleAuthResultUrl(url, [authCode](const QVariantMap &result) {
            const QString code = result.value(QStringLiteral("authCode")).toString();
            if (!code.isEmpty())
                *authCode = code;
        });
    }
    // Only a callback that answered during the calls above has filled the code by now; a later
    // answer shows no alert.
    if (!authCode->isEmpty()) {
        auto *alert = new ui::AlertView(QStringLiteral("授权结果"), QStringLiteral("authCode：%1").arg(shownAuthCode(*authCode)),
                                        nullptr, QStringLiteral("OK"), {});
        alert->show();
    }
    return Services::social()->handleOpenURL(url);
}

// ---- Identifiers ---------------------------------------------------------------------

QString ZelvaraAppDelegate::macString()
{
    return sys::Device::macAddress();
}

QString ZelvaraAppDelegate::idfaString()
{
    return sys::Device::advertisingIdentifier();
}

QString ZelvaraAppDelegate::idfvString()
{
    return sys::Device::identifierForVendor();
}

// ---- Passcode lock ---------------------------------------------------------------------

bool ZelvaraAppDelegate::hasStoredPasscode()
{
    // Asks only whether the item exists; the passcode itself is not read.
    return sys::Keychain::hasItem(kPasscodeService, kPasscodeAccount);
}

void ZelvaraAppDelegate::setPasscodeLock(std::shared_ptr<PasscodeLock> lock)
{
    // Passing null uninstalls the lock, which is why each user of passcodeLock() checks for null
    // first.
    installedLock() = std::move(lock);
}

PasscodeLock *ZelvaraAppDelegate::passcodeLock()
{
    // A borrowed pointer: it stays valid only while this lock is installed or shared elsewhere, so
    // fetch it anew for each use instead of keeping it.
    return installedLock().get();
}
