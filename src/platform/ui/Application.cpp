/*
 * Keeps the state an app shares across its windows and passes system events on to one delegate,
 * mostly with a signal beside it. Launching, Qt's own state changes and direct calls all lead to
 * setApplicationState(), which moves through step() so that the events come in a fixed order.
 * Windows are held by guarded pointers, with one of them key; the status bar style comes from a
 * stack of requests over a base value. Without a delegate the calls still work, and reset() puts
 * most of the state back to its start.
 */
#include "Application.h"

#include "NetworkActivityIndicatorManager.h"
#include "Window.h"

#include "platform/net/Error.h"
#include "platform/sys/Config.h"
#include "platform/sys/Device.h"
#include "platform/sys/LocalNotification.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTimer>

namespace ui {

namespace {

const QString kInstalledSchemesKey = sys::Config::declare(
    QStringLiteral("INSTALLED_SCHEMES"), QString(),
    QStringLiteral("URL schemes of other apps taken as installed, comma separated (e.g. weixin,mqq)"));

// "weixin://", "weixin:" and "WeiXin" all name the scheme "weixin".
QString normalisedScheme(QString scheme)
{
    // Configured schemes and the schemes of URLs both pass through here, so they can be compared
    // as plain strings. At most one ending is cut off.
    scheme = scheme.trimmed().toLower();
    if (scheme.endsWith(QLatin1String("://")))
        scheme.chop(3);
    else if (scheme.endsWith(QLatin1Char(':')))
        scheme.chop(1);
    return scheme;
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

ApplicationDelegate::~ApplicationDelegate() = default;

// The default lets a delegate that does not care about launching count as launched.
bool ApplicationDelegate::applicationDidFinishLaunchingWithOptions(Application *, const QVariantMap &)
{
    return true;
}

// A delegate that overrides only applicationHandleOpenURL() still hears of the URL, without the
// source and the annotation.
bool ApplicationDelegate::applicationOpenURLSourceApplicationAnnotation(Application *application, const QUrl &url,
                                                                        const QString &, const QVariant &)
{
    return applicationHandleOpenURL(application, url);
}

Application::Application(QObject *parent) : QObject(parent)
{
    // Registered by name so the enums can travel in queued signals and be kept in variants.
    qRegisterMetaType<ui::ApplicationState>("ui::ApplicationState");
    qRegisterMetaType<ui::Orientation>("ui::Orientation");
    // Nobody switches apps on the offscreen platform; tests drive the state.
    m_followsSystem = QGuiApplication::platformName() != QLatin1String("offscreen");
    // A plain QCoreApplication has no such signal; the cast then gives null and the state changes
    // only by calls.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { followQtState(int(state)); });
    }
    installNotificationHandler();
}

// Scheduled notifications come back from the centre through deliverLocalNotification(), the same
// way as those presented at once.
void Application::installNotificationHandler()
{
    sys::NotificationCenter::instance()->setHandler(
        [this](const sys::LocalNotification &notification) { deliverLocalNotification(notification); });
}

Application *Application::sharedApplication()
{
    // The instance belongs to the QCoreApplication and goes with it. The guarded pointer is then
    // null, and the next call makes a fresh one instead of returning a dead object.
    static QPointer<Application> shared;
    if (!shared)
        shared = new Application(QCoreApplication::instance());
    return shared;
}

ApplicationDelegate *Application::delegate() const
{
    return liveDelegate();
}

void Application::setDelegate(ApplicationDelegate *delegate)
{
    m_delegate.set(delegate);
    // Taken again in case something else took the notification centre over.
    installNotificationHandler();
}

ApplicationDelegate *Application::liveDelegate() const
{
    return m_delegate.get();
}

// The delegate hears of the launch before the app becomes active. Its answer is only handed back:
// the app is activated even when it is false, and without a delegate the answer is true.
bool Application::launchWithDelegate(ApplicationDelegate *delegate, const QVariantMap &launchOptions)
{
    setDelegate(delegate);
    bool answer = true;
    if (ApplicationDelegate *d = liveDelegate())
        answer = d->applicationDidFinishLaunchingWithOptions(this, launchOptions);
    setApplicationState(ApplicationState::Active);
    return answer;
}

Window *Application::keyWindow() const
{
    return m_keyWindow;
}

// Returns a new list with the destroyed windows left out, in the order they were added.
QList<Window *> Application::windows() const
{
    QList<Window *> list;
    for (const QPointer<Window> &window : m_windows)
        if (window)
            list.append(window);
    return list;
}

void Application::addWindow(Window *window)
{
    m_windows.removeAll(nullptr);
    // A window added again keeps its old place, so the list's order is that of the first adding,
    // not of the last use as key window.
    if (!m_windows.contains(window))
        m_windows.append(window);
}

void Application::removeWindow(Window *window)
{
    m_windows.removeAll(window);
    m_windows.removeAll(nullptr);
    // This also runs when no window is key, so the removal of another window can fill the empty
    // role.
    if (m_keyWindow == window || !m_keyWindow) {
        m_keyWindow = nullptr;
        // The most recent remaining window takes over, as a closed key window
        // hands the role on.
        for (int i = m_windows.size() - 1; i >= 0; --i) {
            // Hidden windows are passed over; if none is visible the app is left without a key
            // window.
            if (m_windows.at(i) && m_windows.at(i) != window && m_windows.at(i)->isVisible()) {
                m_keyWindow = m_windows.at(i);
                break;
            }
        }
    }
}

void Application::setKeyWindow(Window *window)
{
    addWindow(window);
    m_keyWindow = window;
}

void Application::setApplicationState(ApplicationState state)
{
    // Walk one step at a time so every event in between is delivered.
    int guard = 0;
    // From Active to Background this takes two steps, by way of Inactive, and the same in the
    // other direction. m_state is read again each round, since a callback may change it; the guard
    // stops after four steps if callbacks keep pulling the state back.
    while (m_state != state && guard++ < 4) {
        ApplicationState next = state;
        if (m_state == ApplicationState::Active)
            next = ApplicationState::Inactive;
        else if (m_state == ApplicationState::Background)
            next = ApplicationState::Inactive;
        step(next);
    }
}

// Leaving Active or Background is announced while the old state still holds; entering them is
// announced once the new one is set. Within a step the delegate comes first, then the matching
// signal, and applicationStateChanged last.
void Application::step(ApplicationState to)
{
    const ApplicationState from = m_state;
    if (from == to)
        return;
    ApplicationDelegate *d = liveDelegate();
    if (from == ApplicationState::Active && to == ApplicationState::Inactive) {
        // Still active while the app is told it is about to resign.
        if (d)
            d->applicationWillResignActive(this);
        emit applicationWillResignActive();
        m_state = to;
    } else if (from == ApplicationState::Inactive && to == ApplicationState::Background) {
        m_state = to;
        if (d)
            d->applicationDidEnterBackground(this);
        emit applicationDidEnterBackground();
    } else if (from == ApplicationState::Background && to == ApplicationState::Inactive) {
        if (d)
            d->applicationWillEnterForeground(this);
        emit applicationWillEnterForeground();
        m_state = to;
    } else if (to == ApplicationState::Active) {
        m_state = to;
        if (d)
            d->applicationDidBecomeActive(this);
        emit applicationDidBecomeActive();
    } else {
        m_state = to;
    }
    // Sends m_state rather than the target, so a change made inside a callback is reported as it
    // now stands.
    emit applicationStateChanged(m_state);
}

// Translates Qt's state into the app's; it does nothing while the app does not follow the system.
void Application::followQtState(int qtState)
{
    if (!m_followsSystem)
        return;
    switch (Qt::ApplicationState(qtState)) {
    case Qt::ApplicationActive:
        setApplicationState(ApplicationState::Active);
        break;
    case Qt::ApplicationInactive:
        // Taken only from Active: coming from Background, this step would tell the app it is about
        // to enter the foreground.
        if (m_state == ApplicationState::Active)
            setApplicationState(ApplicationState::Inactive);
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // An app that was active is first told that it resigns, as setApplicationState() goes by
        // way of Inactive.
        setApplicationState(ApplicationState::Background);
        break;
    }
}

// Counts from the next change Qt reports; the current state is not brought into line here.
void Application::setFollowsSystemState(bool follows)
{
    m_followsSystem = follows;
}

// Only announces the end: the event loop is not stopped here.
void Application::terminate()
{
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationWillTerminate(this);
    emit applicationWillTerminate();
}

void Application::simulateMemoryWarning()
{
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationDidReceiveMemoryWarning(this);
    emit applicationDidReceiveMemoryWarning();
}

QStringList Application::installedSchemes() const
{
    // The flag tells a list set to empty, which means no schemes, from one never set, which falls
    // back to the configuration.
    QStringList raw = m_installedSchemesSet
                          ? m_installedSchemes
                          : sys::Config::value(kInstalledSchemesKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList schemes;
    for (const QString &scheme : raw) {
        const QString s = normalisedScheme(scheme);
        if (!s.isEmpty() && !schemes.contains(s))
            schemes.append(s);
    }
    return schemes;
}

void Application::setInstalledSchemes(const QStringList &schemes)
{
    m_installedSchemes = schemes;
    m_installedSchemesSet = true;
}

// Web schemes need no entry in the installed list. A URL without a scheme, such as a relative one,
// is refused.
bool Application::canOpenURL(const QUrl &url) const
{
    if (!url.isValid())
        return false;
    const QString scheme = normalisedScheme(url.scheme());
    if (scheme.isEmpty())
        return false;
    return isWebScheme(scheme) || installedSchemes().contains(scheme);
}

bool Application::openURL(const QUrl &url)
{
    // Recorded and signalled before the check, so refused URLs appear in the list as well.
    m_openedURLs.append(url);
    emit urlOpened(url);
    if (!canOpenURL(url))
        return false;
    const QString scheme = normalisedScheme(url.scheme());
    if (!isWebScheme(scheme)) {
        // An "installed" app is only a name here; nothing is launched.
        return true;
    }
    // On the offscreen platform no browser is started, and the URL counts as opened.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return true;
    return QDesktopServices::openUrl(url);
}

// The answer is the delegate's own; without one the URL counts as not handled.
bool Application::handleIncomingURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    if (ApplicationDelegate *d = liveDelegate())
        return d->applicationOpenURLSourceApplicationAnnotation(this, url, sourceApplication, annotation);
    return false;
}

void Application::setApplicationIconBadgeNumber(int number)
{
    // A negative number counts as 0, and the signal is sent only when the resulting number
    // differs: -3 on a badge of 0 does nothing.
    number = qMax(0, number);
    if (m_badge == number)
        return;
    m_badge = number;
    emit iconBadgeNumberChanged(number);
}

void Application::setNetworkActivityIndicatorVisible(bool visible)
{
    if (m_networkActivity == visible)
        return;
    m_networkActivity = visible;
    // Only the status bar's drawing changes: no relayout of the window.
    emit networkActivityIndicatorVisibleChanged(visible);
}

void Application::setStatusBarHidden(bool hidden, bool)
{
    if (m_statusBarHidden == hidden)
        return;
    m_statusBarHidden = hidden;
    emit statusBarChanged();
}

// The latest request whose owner still lives wins. If one owner asks and then a second, the
// second's style holds; when it releases, the first's returns, and after that the base style.
StatusBarStyle Application::statusBarStyle() const
{
    for (auto it = m_styleRequests.crbegin(); it != m_styleRequests.crend(); ++it)
        if (it->first)
            return it->second;
    return m_statusBarStyle;
}

// Sets the base style only. While a request is in force nothing changes on screen, and the new
// base shows once the last request is gone.
void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    m_statusBarStyle = style;
    statusBarStyleMayHaveChanged();
}

void Application::requestStatusBarStyle(QObject *owner, StatusBarStyle style)
{
    Q_ASSERT(owner);
    if (!owner)
        return;
    // Must be found out before the removal below, which would make each owner look new and connect
    // it again on a repeated request.
    const bool known = std::any_of(m_styleRequests.cbegin(), m_styleRequests.cend(),
                                   [owner](const auto &request) { return request.first == owner; });
    // The owner's old request is dropped and the new one appended, so asking again also moves it
    // to the top.
    m_styleRequests.removeIf([owner](const auto &request) { return !request.first || request.first == owner; });
    m_styleRequests.append({QPointer<QObject>(owner), style});
    // An owner that goes without releasing takes its request with it.
    if (!known)
        connect(owner, &QObject::destroyed, this, [this] { releaseStatusBarStyle(nullptr); });
    statusBarStyleMayHaveChanged();
}

// With a null owner only the requests of destroyed owners go; the guarded pointers are already
// null when the destroyed signal arrives.
void Application::releaseStatusBarStyle(QObject *owner)
{
    m_styleRequests.removeIf([owner](const auto &request) { return !request.first || request.first == owner; });
    statusBarStyleMayHaveChanged();
}

// Compares with the style last announced, so a request or release hidden under a newer one causes
// no redraw.
void Application::statusBarStyleMayHaveChanged()
{
    const StatusBarStyle style = statusBarStyle();
    if (style == m_drawnStatusBarStyle)
        return;
    m_drawnStatusBarStyle = style;
    emit statusBarChanged();
}

// Goes by the orientation of the key window's interface, not of the device. Without a key window,
// or on a tablet, a bar that is not hidden keeps its 20.
qreal Application::statusBarHeight() const
{
    if (m_statusBarHidden)
        return 0;
    // From system 8 a phone hides the status bar in landscape.
    if (m_keyWindow && isLandscape(m_keyWindow->interfaceOrientation()) && sys::Device::systemVersionNumber() >= 8
        && sys::Device::idiom() == sys::Idiom::Phone)
        return 0;
    return 20;
}

void Application::setDeviceOrientation(Orientation orientation)
{
    // An unknown reading leaves the last known orientation in force.
    if (orientation == Orientation::Unknown)
        return;
    const bool changed = m_deviceOrientation != orientation;
    m_deviceOrientation = orientation;
    if (changed)
        emit deviceOrientationChanged(orientation);
    // Asked again even when unchanged: the root may allow it only now.
    for (Window *window : windows())
        window->attemptRotationToDeviceOrientation();
}

void Application::scheduleLocalNotification(const sys::LocalNotification &notification)
{
    sys::NotificationCenter::instance()->schedule(notification);
}

void Application::presentLocalNotificationNow(const sys::LocalNotification &notification)
{
    // Delivered on the next turn of the event loop, after the caller has returned. It never enters
    // the notification centre, so cancelling does not reach it.
    QTimer::singleShot(0, this, [this, notification] { deliverLocalNotification(notification); });
}

QList<sys::LocalNotification> Application::scheduledLocalNotifications() const
{
    return sys::NotificationCenter::instance()->scheduled();
}

void Application::cancelLocalNotification(const sys::LocalNotification &notification)
{
    sys::NotificationCenter::instance()->cancel(notification);
}

void Application::cancelAllLocalNotifications()
{
    sys::NotificationCenter::instance()->cancelAll();
}

void Application::deliverLocalNotification(const sys::LocalNotification &notification)
{
    // Away from the front the phone would put the number on the icon.
    if (m_state != ApplicationState::Active && notification.applicationIconBadgeNumber > 0)
        setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationDidReceiveLocalNotification(this, notification);
}

void Application::registerUserNotificationSettings(const UserNotificationSettings &settings)
{
    m_registeredSettings.append(settings);
    // Stored at once, though the delegate hears only on the next turn;
    // registerForRemoteNotifications() called right after this already uses the new types.
    m_currentSettings = settings;
    QTimer::singleShot(0, this, [this, settings] {
        if (ApplicationDelegate *d = liveDelegate())
            d->applicationDidRegisterUserNotificationSettings(this, settings);
    });
}

// Only counts the request and notes its types. The outcome comes from outside, through
// deliverDeviceToken() or failRemoteNotificationRegistration().
void Application::registerForRemoteNotifications()
{
    ++m_remoteRegistrations;
    m_remoteTypes.append(m_currentSettings.types);
}

// Here the caller names the types, and the registered settings are neither read nor changed.
void Application::registerForRemoteNotificationTypes(int types)
{
    ++m_remoteRegistrations;
    m_remoteTypes.append(types);
}

void Application::deliverDeviceToken(const QByteArray &token)
{
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(this, token);
}

void Application::failRemoteNotificationRegistration(const net::Error &error)
{
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationDidFailToRegisterForRemoteNotificationsWithError(this, error);
}

void Application::deliverRemoteNotification(const QVariantMap &payload)
{
    if (ApplicationDelegate *d = liveDelegate())
        d->applicationDidReceiveRemoteNotification(this, payload);
}

void Application::reset()
{
    // The delegate goes first, so it hears nothing of what follows.
    setDelegate(nullptr);
    // Set directly and not through setApplicationState(), so no resign or activation events are
    // sent.
    m_state = ApplicationState::Inactive;
    m_openedURLs.clear();
    m_installedSchemes.clear();
    m_installedSchemesSet = false;
    m_badge = 0;
    NetworkActivityIndicatorManager::sharedManager()->reset();
    // Goes through the setter, so listeners hear when the indicator goes out; the fields around it
    // change without a signal. The windows, the key window, m_followsSystem and the notifications
    // scheduled in the centre are left as they are.
    setNetworkActivityIndicatorVisible(false);
    m_statusBarHidden = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_styleRequests.clear();
    m_drawnStatusBarStyle = StatusBarStyle::Default;
    m_deviceOrientation = Orientation::Portrait;
    m_currentSettings = {};
    m_registeredSettings.clear();
    m_remoteRegistrations = 0;
    m_remoteTypes.clear();
}

} // namespace ui
