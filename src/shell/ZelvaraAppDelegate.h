// The application delegate: sets up the outside services in their fixed
// order, makes the one window with the launch screen, registers for
// notifications, keeps the push device token, shows reminders that arrive
// while the app is in front, routes URLs from other apps to the payment and
// sharing services, and asks the passcode lock to lock when the app leaves
// and returns.
//
// Every later change of the window's root (login, sign-up, plan choice, guest
// entry) goes through window(): ZelvaraAppDelegate::mainWindow().
#pragma once

#include "platform/ui/Application.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace ui {
class FirstPaintWatcher;
class NavigationController;
class Window;
} // namespace ui

// The passcode lock screen as start-up and the task home see it. The lock
// screen installs itself with ZelvaraAppDelegate::setPasscodeLock(); until
// one is installed nothing ever locks.
class PasscodeLock
{
public:
    virtual ~PasscodeLock();
    // Remembers when the app left (the lock delay counts from here).
    virtual void saveTimerStartTime() = 0;
    // The lock delay in seconds.
    virtual double timerDuration() const = 0;
    // Whether the delay has run out since the saved start time.
    virtual bool didPasscodeTimerEnd() const = 0;
    // Shows the lock screen in its lock mode (never twice at once).
    virtual void showLockScreen() = 0;
};

class ZelvaraAppDelegate : public QObject,
                           public ui::ApplicationDelegate
{
    Q_OBJECT
public:
    // Keychain item of the stored passcode.
    static inline const QString kPasscodeService = QStringLiteral("demoServiceName");
    static inline const QString kPasscodeAccount = QStringLiteral("demoPasscode");

    explicit ZelvaraAppDelegate(QObject *parent = nullptr);
    ~ZelvaraAppDelegate() override;

    // The main window, owned by the delegate for the whole run.
    ui::Window *window() const override;
    void setWindow(ui::Window *window);

    // The shared application's delegate's window (the key window when the
    // delegate keeps none, as in screen tests).
    static ui::Window *mainWindow();

    // ---- Application delegate -----------------------------------------------
    bool applicationDidFinishLaunchingWithOptions(ui::Application *application,
                                                  const QVariantMap &launchOptions) override;
    void applicationWillResignActive(ui::Application *application) override;
    void applicationDidEnterBackground(ui::Application *application) override;
    void applicationWillEnterForeground(ui::Application *application) override;
    void applicationDidBecomeActive(ui::Application *application) override;
    void applicationWillTerminate(ui::Application *application) override;
    void applicationDidReceiveMemoryWarning(ui::Application *application) override;
    void applicationDidReceiveLocalNotification(ui::Application *application,
                                                const sys::LocalNotification &notification) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application *application,
                                                                     const QByteArray &deviceToken) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application *application,
                                                                     const net::Error &error) override;
    void applicationDidReceiveRemoteNotification(ui::Application *application, const QVariantMap &payload) override;
    bool applicationHandleOpenURL(ui::Application *application, const QUrl &url) override;
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application *application, const QUrl &url,
                                                       const QString &sourceApplication,
                                                       const QVariant &annotation) override;

    // The app's navigation look: the theme's pink bar, opaque, under the
    // light status bar; given to the navigation controllers start-up and the
    // main tabs make.
    static void applyNavigationStyle(ui::NavigationController *navigation);

    // ---- Device identifiers for install tracking ------------------------------
    static QString macString();
    static QString idfaString();
    static QString idfvString();

    // The token as text: lowercase hexadecimal without brackets or blanks.
    static QString deviceTokenText(const QByteArray &deviceToken);

    // ---- Passcode lock --------------------------------------------------------
    static bool hasStoredPasscode();
    static void setPasscodeLock(std::shared_ptr<PasscodeLock> lock);
    static PasscodeLock *passcodeLock();

    // Work that can wait until the window has painted its first frame (runs
    // on the turn after that paint; at once when it has already happened).
    void afterFirstFrame(std::function<void()> work);
    bool hasPaintedFirstFrame() const { return m_firstFramePainted; }

signals:
    void firstFramePainted();

private:
    void setUpServices(const QVariantMap &launchOptions);
    void registerPush(const QVariantMap &launchOptions);
    void startChat();
    void createWindow();
    void registerApplication(ui::Application *application);
    void runDeferredWork();

    QPointer<ui::Window> m_window;
    bool m_firstFramePainted = false;
    QPointer<ui::FirstPaintWatcher> m_firstPaintWatcher;
    QList<std::function<void()>> m_afterFirstFrame;
};
