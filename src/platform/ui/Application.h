// The one application object: its delegate, the key window, the state
// (active, inactive, background) and its transitions, opening URLs (which
// other apps are "installed" is configuration), the icon badge, the status
// bar, local notifications and the notification registrations.
//
// State changes follow Qt's application state on a real display; on the
// offscreen platform (tests) they change only when asked, so a test decides
// when the app resigns active or returns to the foreground.
#pragma once

#include "DelegatePointer.h"
#include "Orientation.h"
#include "StatusBarStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace sys {
struct LocalNotification;
}
namespace net {
struct Error;
}

namespace ui {

class Application;
class Window;

enum class ApplicationState { Active, Inactive, Background };

// Notification kinds, numbered as the phone does (all three together: 7).
enum NotificationType : int {
    NotificationTypeNone = 0,
    NotificationTypeBadge = 1,
    NotificationTypeSound = 2,
    NotificationTypeAlert = 4,
};

struct NotificationAction
{
    enum class ActivationMode { Foreground, Background };
    QString identifier;
    QString title;
    ActivationMode activationMode = ActivationMode::Foreground;
    bool authenticationRequired = false;
    bool destructive = false;

    bool operator==(const NotificationAction &o) const
    {
        return identifier == o.identifier && title == o.title && activationMode == o.activationMode
               && authenticationRequired == o.authenticationRequired && destructive == o.destructive;
    }
};

struct NotificationCategory
{
    QString identifier;
    QList<NotificationAction> actions; // for the default context

    bool operator==(const NotificationCategory &o) const { return identifier == o.identifier && actions == o.actions; }
};

struct UserNotificationSettings
{
    int types = NotificationTypeNone;
    QList<NotificationCategory> categories;

    bool operator==(const UserNotificationSettings &o) const { return types == o.types && categories == o.categories; }
};

// What the application tells its delegate. Every operation has a default
// body; a delegate that is also a QObject is never called once destroyed.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate();

    // The delegate's main window, when it keeps one.
    virtual Window *window() const { return nullptr; }

    virtual bool applicationDidFinishLaunchingWithOptions(Application *application, const QVariantMap &launchOptions);
    virtual void applicationWillResignActive(Application *) { }
    virtual void applicationDidEnterBackground(Application *) { }
    virtual void applicationWillEnterForeground(Application *) { }
    virtual void applicationDidBecomeActive(Application *) { }
    virtual void applicationWillTerminate(Application *) { }
    virtual void applicationDidReceiveMemoryWarning(Application *) { }

    virtual void applicationDidReceiveLocalNotification(Application *, const sys::LocalNotification &) { }
    virtual void applicationDidRegisterUserNotificationSettings(Application *, const UserNotificationSettings &) { }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application *, const QByteArray &) { }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application *, const net::Error &) { }
    virtual void applicationDidReceiveRemoteNotification(Application *, const QVariantMap &) { }

    // Another app opened one of ours. The long form is asked; its default
    // body asks the short one, so a delegate answers whichever it likes.
    virtual bool applicationHandleOpenURL(Application *, const QUrl &) { return false; }
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application *application, const QUrl &url,
                                                               const QString &sourceApplication,
                                                               const QVariant &annotation);
};

class Application : public QObject
{
    Q_OBJECT
public:
    static Application *sharedApplication();

    ApplicationDelegate *delegate() const;
    void setDelegate(ApplicationDelegate *delegate);

    // Sets the delegate, asks it to finish launching, then becomes active.
    // Returns what the delegate answered.
    bool launchWithDelegate(ApplicationDelegate *delegate, const QVariantMap &launchOptions = {});

    // Windows: the key one gets alerts, sheets and the status bar's frame.
    Window *keyWindow() const;
    QList<Window *> windows() const;

    // State and its transitions. Setting a state runs every step between
    // (active -> inactive -> background and back), telling the delegate
    // first and then the observers of the signals below.
    ApplicationState applicationState() const { return m_state; }
    void setApplicationState(ApplicationState state);
    void resignActive()
    {
        if (m_state == ApplicationState::Active)
            setApplicationState(ApplicationState::Inactive);
    }
    void enterBackground() { setApplicationState(ApplicationState::Background); }
    void enterForeground()
    {
        if (m_state == ApplicationState::Background)
            setApplicationState(ApplicationState::Inactive);
    }
    void becomeActive() { setApplicationState(ApplicationState::Active); }
    void terminate();
    void simulateMemoryWarning();
    bool followsSystemState() const { return m_followsSystem; }
    void setFollowsSystemState(bool follows);

    // Opening URLs: http and https go to the desktop browser; another scheme
    // opens only when an app for it is "installed" (and nothing is run).
    // Every call is recorded.
    bool openURL(const QUrl &url);
    bool canOpenURL(const QUrl &url) const;
    QList<QUrl> openedURLs() const { return m_openedURLs; }
    void clearOpenedURLs() { m_openedURLs.clear(); }
    // Schemes of installed apps: configuration "INSTALLED_SCHEMES" (comma
    // list such as "weixin,mqq"), unless set here.
    QStringList installedSchemes() const;
    void setInstalledSchemes(const QStringList &schemes);
    // Another app opens a URL of ours: handed to the delegate.
    bool handleIncomingURL(const QUrl &url, const QString &sourceApplication = {}, const QVariant &annotation = {});

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    // The status-bar spinner (NetworkActivityIndicatorManager can drive it
    // from the requests in flight); the status bar repaints when it changes.
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible);

    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // The style drawn: the newest request of a screen still on screen, else
    // the app's own.
    StatusBarStyle statusBarStyle() const;
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    // A screen's own style while it shows (a pale page under the status
    // bar); it ends with releaseStatusBarStyle or when the owner goes.
    void requestStatusBarStyle(QObject *owner, StatusBarStyle style);
    void releaseStatusBarStyle(QObject *owner);
    // 20 while shown; 0 when hidden, and in landscape from system 8 on.
    qreal statusBarHeight() const;

    // The device's orientation; the key window turns with it when its root
    // controller allows the new orientation.
    Orientation deviceOrientation() const { return m_deviceOrientation; }
    void setDeviceOrientation(Orientation orientation);

    // Local notifications, kept by sys::NotificationCenter; a due one goes
    // to the delegate while the app runs.
    void scheduleLocalNotification(const sys::LocalNotification &notification);
    void presentLocalNotificationNow(const sys::LocalNotification &notification);
    QList<sys::LocalNotification> scheduledLocalNotifications() const;
    void cancelLocalNotification(const sys::LocalNotification &notification);
    void cancelAllLocalNotifications();
    // What the notification centre calls with a due notification.
    void deliverLocalNotification(const sys::LocalNotification &notification);

    // Registrations, recorded in order. The user-notification settings are
    // granted as asked and reported to the delegate on the next turn.
    void registerUserNotificationSettings(const UserNotificationSettings &settings);
    UserNotificationSettings currentUserNotificationSettings() const { return m_currentSettings; }
    QList<UserNotificationSettings> registeredUserNotificationSettings() const { return m_registeredSettings; }
    // The later form (settings registered separately) and the older one with types.
    void registerForRemoteNotifications();
    void registerForRemoteNotificationTypes(int types);
    bool isRegisteredForRemoteNotifications() const { return m_remoteRegistrations > 0; }
    int remoteNotificationRegistrationCount() const { return m_remoteRegistrations; }
    QList<int> registeredRemoteNotificationTypes() const { return m_remoteTypes; }

    // What the push service (or a test) hands in from outside.
    void deliverDeviceToken(const QByteArray &token);
    void failRemoteNotificationRegistration(const net::Error &error);
    void deliverRemoteNotification(const QVariantMap &payload);

    // Tests: forget what was recorded, drop the delegate and return to the
    // starting state (inactive, portrait, status bar shown, no badge).
    void reset();

signals:
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();
    void applicationStateChanged(ui::ApplicationState state);
    void iconBadgeNumberChanged(int number);
    void statusBarChanged();
    void networkActivityIndicatorVisibleChanged(bool visible);
    void deviceOrientationChanged(ui::Orientation orientation);
    void urlOpened(const QUrl &url);

private:
    friend class Window;
    explicit Application(QObject *parent = nullptr);
    ApplicationDelegate *liveDelegate() const;
    void installNotificationHandler();
    void step(ApplicationState to);
    void followQtState(int qtState);
    void addWindow(Window *window);
    void removeWindow(Window *window);
    void setKeyWindow(Window *window);
    // Tells the status bar to repaint when the style it draws changed.
    void statusBarStyleMayHaveChanged();

    // A delegate that is a QObject is forgotten once destroyed.
    DelegatePointer<ApplicationDelegate> m_delegate;

    ApplicationState m_state = ApplicationState::Inactive;
    bool m_followsSystem = true;
    QList<QPointer<Window>> m_windows;
    QPointer<Window> m_keyWindow;

    QList<QUrl> m_openedURLs;
    QStringList m_installedSchemes;
    bool m_installedSchemesSet = false;
    int m_badge = 0;
    bool m_networkActivity = false;
    bool m_statusBarHidden = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    QList<QPair<QPointer<QObject>, StatusBarStyle>> m_styleRequests;
    StatusBarStyle m_drawnStatusBarStyle = StatusBarStyle::Default;
    Orientation m_deviceOrientation = Orientation::Portrait;

    UserNotificationSettings m_currentSettings;
    QList<UserNotificationSettings> m_registeredSettings;
    int m_remoteRegistrations = 0;
    QList<int> m_remoteTypes;
};

} // namespace ui
