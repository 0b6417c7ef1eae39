// Shared by the start-up tests (launch screen, application delegate, main
// tabs): a phone of a chosen size and system, the app launched through its
// delegate against a fake server, a recording passcode lock, alerts and
// screenshots.
#pragma once

#include "FakeServer.h"
#include "FakeServices.h"
#include "Shots.h"

#include "shell/DefaultViewController.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"
#include "shell/ZelvaraAppDelegate.h"
#include "platform/sys/Device.h"
#include "platform/sys/Keychain.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace launchtest {

inline const QString kAdPath = QStringLiteral("/api/Mobile_DefaultTextAndImage");
inline const QString kUserStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");

// A phone of that size and system, logged out, with no passcode, the kit at
// its start and every delay elapsing at once.
inline void resetPhone(const QSizeF &screen = QSizeF(375, 667), const QString &systemVersion = QStringLiteral("8.4"))
{
    // Settings are removed key by key, so a new setting that influences the launch has to join
    // this list or it will leak from one test into the next.
    for (const QString &key : {SaveData::kTicket, SaveData::kUserId, SaveData::kUserState, SaveData::kVisitor,
                               SaveData::kDeviceToken, SaveData::kRefreshTabbar})
        SaveData::removeValueFromSettingWithName(key);
    // Follows the removal, so that what is reloaded is the cleared state.
    CurrentUser::reload();
    sys::Keychain::deletePassword(ZelvaraAppDelegate::kPasscodeService, ZelvaraAppDelegate::kPasscodeAccount);
    // Drops a lock that an earlier test installed. Hence installLock() and storePasscode() belong
    // after this function, not before it.
    ZelvaraAppDelegate::setPasscodeLock(nullptr);
    ui::Application::sharedApplication()->reset();
    ui::NavigationController::setIsPortrait(true);
    ui::TabBarController::setIsPortrait(true);
    ui::Animation::setEnabled(false);
    sys::DeviceProfile profile;
    profile.screenSize = screen;
    profile.systemVersion = systemVersion;
    sys::Device::setProfile(profile);
}

// The envelope of a successful reply. refused() has the same shape with Result false and an
// ErrorMessage inside Content.
inline QJsonObject ok(const QJsonValue &content)
{
    return {{"Result", true}, {"Content", content}};
}

inline QJsonObject refused(const QString &message)
{
    return {{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", message}}}};
}

// The launch texts, with or without the advertisement entry.
inline QJsonObject adReply(const QString &adImage = QString(), bool withAd = true)
{
    QJsonArray items;
    items.append(
        QJsonObject{{"Id", 5}, {"Title", "App启动文字"}, {"Content", "每天进步一点点"}, {"Image", QJsonValue::Null}});
    // An empty adImage still gives an advertisement, one with an empty Image; only withAd set to
    // false leaves the entry out. The text entry above is there in both cases.
    if (withAd)
        items.append(QJsonObject{{"Id", 1}, {"Title", "App启动广告"}, {"Content", "夏日计划"}, {"Image", adImage}});
    return ok(QJsonObject{{"DefaultTextAndImages", items}});
}

// The default id, 1024, is the one logIn() stores, so the ticket's user and the refreshed user
// agree.
inline QJsonObject userStateContent(int userId = 1024, const QString &name = QStringLiteral("小美"))
{
    return QJsonObject{
        {"UserInfo", QJsonObject{{"Id", userId}, {"UserBase", QJsonObject{{"Id", userId}, {"Username", name}}}}},
        {"UserFitnessWay", QJsonObject{}},
        {"RedPointNotices", QJsonArray{}},
        {"Clocks", QJsonArray{}},
    };
}

// Only writes the settings, without a request or a user state: CurrentUser::state() stays null
// until a refresh succeeds. It takes effect at launch when called before LaunchedApp is
// constructed.
inline void logIn(const QString &ticket = QStringLiteral("ticket-abc"))
{
    SaveData::setValueToSettingWithName(SaveData::kTicket, ticket);
    SaveData::setValueToSettingWithName(SaveData::kUserId, 1024);
}

inline void storePasscode()
{
    // If storing fails, the test is marked as failed, but only this helper returns and the caller
    // runs on.
    QVERIFY(sys::Keychain::setCheckOnlyPassword(QStringLiteral("1357"), ZelvaraAppDelegate::kPasscodeService,
                                                ZelvaraAppDelegate::kPasscodeAccount));
}

// Records what start-up and the task home ask of the lock screen.
class RecordingLock : public PasscodeLock
{
public:
    void saveTimerStartTime() override { calls << "save"; }
    double timerDuration() const override { return duration; }
    bool didPasscodeTimerEnd() const override { return timerEnded; }
    // Only notes the call; no lock screen covers the app, so a test can go on without entering a
    // passcode.
    void showLockScreen() override { calls << "show"; }

    double duration = 0;
    // By default the timer has run out, so a lock is due; a test that wants the opposite changes
    // this before launch.
    bool timerEnded = true;
    QStringList calls;
};

// Returns the same object it installs, so the test reads in calls what the app asked of it.
inline std::shared_ptr<RecordingLock> installLock()
{
    auto lock = std::make_shared<RecordingLock>();
    ZelvaraAppDelegate::setPasscodeLock(lock);
    return lock;
}

// The app launched through its delegate, as main does.
struct LaunchedApp
{
    LaunchedApp()
    {
        delegate = std::make_unique<ZelvaraAppDelegate>();
        ui::Application::sharedApplication()->launchWithDelegate(delegate.get());
    }
    ~LaunchedApp()
    {
        // The application was given a bare pointer, so it is cleared before the delegate is
        // destroyed; otherwise it would point at freed memory.
        ui::Application::sharedApplication()->setDelegate(nullptr);
        delegate.reset();
    }
    ui::Window *window() const { return delegate->window(); }
    ui::ViewController *root() const { return window() ? window()->rootViewController() : nullptr; }
    // Null once the tabs have become the root, and so is launchScreen(), which builds on it.
    ui::NavigationController *navigation() const { return qobject_cast<ui::NavigationController *>(root()); }
    DefaultViewController *launchScreen() const
    {
        ui::NavigationController *nav = navigation();
        // Takes the bottom controller, not the top one, so the launch screen is still found with
        // the pager above it.
        return nav && !nav->viewControllers().isEmpty()
                   ? qobject_cast<DefaultViewController *>(nav->viewControllers().first())
                   : nullptr;
    }

    std::unique_ptr<ZelvaraAppDelegate> delegate;
};

inline QStringList alertTitles()
{
    QStringList titles;
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        titles << alert->title();
    return titles;
}

// Closes each alert with button index 0 and without animation. What follows a dismissal happens
// too: after a failed advertisement it sends the request again.
inline void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

} // namespace launchtest
