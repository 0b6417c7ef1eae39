// Shared by the sign-up tests: a phone stage with a navigation stack, the
// replies of the fake server, a user state to refresh into, and screenshots.
#pragma once

#include "FakeServer.h"
#include "FakeServices.h"

#include "app/Function.h"
#include "app/SaveData.h"
#include "platform/sys/Device.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace signuptest {

// A phone of the given system, 320 x 568 at scale 2, logged out, animations
// off (tests wait for nothing but replies).
inline void resetStage(const QString &systemVersion = QStringLiteral("8.4"), sys::Idiom idiom = sys::Idiom::Phone)
{
    for (const QString &key : {SaveData::kTicket, SaveData::kUserId, SaveData::kUserState, SaveData::kRefreshTabbar})
        SaveData::removeValueFromSettingWithName(key);
    ui::Application::sharedApplication()->reset();
    ui::Animation::setEnabled(false);
    sys::DeviceProfile profile;
    profile.systemVersion = systemVersion;
    profile.idiom = idiom;
    profile.screenSize = QSizeF(320, 568);
    sys::Device::setProfile(profile);
}

// A window with a navigation stack around `root`.
struct Stage
{
    explicit Stage(ui::ViewController *root)
    {
        nav = new ui::NavigationController(root);
        // The app's pink bar, so screenshots look like the app.
        nav->navigationBar()->setBarTintColor(Function::getColorForNavBg());
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    ui::ViewController *top() const { return nav ? nav->topViewController() : nullptr; }
    ui::Window window;
    QPointer<ui::NavigationController> nav;
};

inline QJsonObject ok(const QJsonValue &content = QJsonValue::Null)
{
    return {{"Result", true}, {"Content", content}};
}

inline QJsonObject refused(const QString &message, int type = 2)
{
    return {{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", message}, {"ErrorType", type}}}};
}

// The user state a new account reads after the sign-up.
inline QJsonObject newUserState(int userId)
{
    return QJsonObject{
        {"UserInfo", QJsonObject{{"Id", userId}, {"UserBase", QJsonObject{{"Id", userId}, {"Username", "小美"}}}}},
        {"UserFitnessWay", QJsonValue::Null},
        {"RedPointNotices", QJsonArray()},
        {"Clocks", QJsonArray()},
        {"AppVersion", QJsonValue::Null},
        {"NewestWeiBo", QJsonValue::Null},
        {"EmergencyNotice", QJsonValue::Null},
    };
}

inline QStringList alertMessages()
{
    QStringList messages;
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        messages << alert->message();
    return messages;
}

inline ui::AlertView *lastAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

// Writes a picture of the widget when ZELVARA_SHOTS names a folder.
inline void shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZELVARA_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace signuptest
