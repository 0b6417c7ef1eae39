// Shared by the base screen tests: a sample screen that records what the
// base tells it, phone stages (a navigation stack, the five tabs), stored
// user states and screenshots.
#pragma once

#include "shell/ZelvaraAppDelegate.h"
#include "FakeServer.h"
#include "FakeServices.h"
#include "Shots.h"

#include "shell/RootTabBarController.h"
#include "app/screens/RootViewController.h"
#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/records/UserState.h"
#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace basescreen {

// A screen of the app as later subsystems write them: its own delegate,
// recording the hooks and the reminder rebuilds.
class SampleScreen : public RootViewController,
                     public RootViewDelegate
{
    Q_OBJECT
public:
    explicit SampleScreen(const QString &title = QStringLiteral("样例"), QObject *parent = nullptr)
        : RootViewController(parent)
    {
        setTitle(title);
        setDelegate(this);
    }

    std::function<void()> onViewDidLoad;
    std::function<void()> onWillDisappear;
    // Whether the back item is taken over (else the base pops).
    bool takesOverBackItem = false;
    // Whether the rebuild of the reminders really runs.
    bool rebuildsReminders = true;

    int leftItemPresses = 0;
    int foregroundCalls = 0;
    // For each reminder rebuild: the stored "UserState" text at that moment.
    QStringList storedTextAtRebuild;
    QList<int> rebuiltUserIds;

    void viewDidLoad() override
    {
        RootViewController::viewDidLoad();
        if (onViewDidLoad)
            onViewDidLoad();
    }
    void viewWillDisappear(bool animated) override
    {
        RootViewController::viewWillDisappear(animated);
        if (onWillDisappear)
            onWillDisappear();
    }

    bool handleLeftItemClickEvent(QObject *sender) override
    {
        ++leftItemPresses;
        if (takesOverBackItem)
            return true;
        return RootViewController::handleLeftItemClickEvent(sender);
    }
    bool appWillEnterForegroundNotificationMethod() override
    {
        ++foregroundCalls;
        return true;
    }
    void setClockWithUserState(const UserState &state) override
    {
        storedTextAtRebuild << SaveData::stringValue(SaveData::kUserState);
        rebuiltUserIds << state.userInfo().thisId();
        if (rebuildsReminders)
            RootViewController::setClockWithUserState(state);
    }

    using RootViewController::hideHud;
    using RootViewController::showHud;
};

// The kit and the device back to a phone on system 8.4, 375 x 667, logged
// out, with none of the settings these tests write.
inline void resetStage(const QString &systemVersion = QStringLiteral("8.4"), sys::Idiom idiom = sys::Idiom::Phone)
{
    for (const QString &key : {SaveData::kTicket, SaveData::kUserId, SaveData::kUserState, SaveData::kDeviceToken,
                               SaveData::kLastWeiboDatetime, SaveData::kRefreshTabbar, SaveData::kCloseClock})
        SaveData::removeValueFromSettingWithName(key);
    CurrentUser::reload();
    ui::Application::sharedApplication()->reset();
    ui::NavigationController::setIsPortrait(true);
    sys::DeviceProfile profile;
    profile.systemVersion = systemVersion;
    profile.idiom = idiom;
    sys::Device::setProfile(profile);
}

// A phone window with a navigation stack around `root`.
struct Stage
{
    explicit Stage(ui::ViewController *root)
    {
        nav = new ui::NavigationController(root);
        // The bar as the app's stacks have it, so screenshots show the real title bar.
        ZelvaraAppDelegate::applyNavigationStyle(nav);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    ui::Window window;
    QPointer<ui::NavigationController> nav;
};

// The five tabs, each a navigation stack around a sample screen; the first
// tab is selected and on screen.
struct TabStage
{
    TabStage()
    {
        tabs = new RootTabBarController;
        QList<ui::ViewController *> navs;
        for (const char *title : {"减肥", "交流", "消息", "发现", "我"}) {
            auto *screen = new SampleScreen(QString::fromUtf8(title));
            screens << screen;
            navs << new ui::NavigationController(screen);
        }
        tabs->setViewControllers(navs);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    QString badge(int tab) const { return tabs->viewControllers().at(tab)->tabBarItem()->badgeValue(); }
    QStringList badges() const
    {
        QStringList list;
        for (int i = 0; i < 5; ++i)
            list << badge(i);
        return list;
    }
    ui::NavigationController *nav(int tab) const
    {
        return static_cast<ui::NavigationController *>(tabs->viewControllers().at(tab));
    }
    ui::Window window;
    QPointer<RootTabBarController> tabs;
    QList<SampleScreen *> screens;
};

inline QJsonObject ok(const QJsonValue &content)
{
    return {{"Result", true}, {"Content", content}};
}

inline QJsonObject refused(const QJsonObject &content)
{
    return {{"Result", false}, {"Content", content}};
}

// A user state "Content" with the counters, red points and newest post the
// badges read.
inline QJsonObject userStateContent(const QList<int> &counters = {0, 0, 0, 0, 0, 0, 0, 0}, int newFans = 0,
                                    const QStringList &redPoints = {}, const QJsonValue &newestPost = QJsonValue::Null,
                                    int userId = 1024)
{
    static const char *keys[] = {"WeiBoNotice",   "WeiBoReviewNotice", "WeiBoLikeNotice",     "BBSSubjectNotice",
                                 "BBSPostNotice", "BBSReviewNotice",   "UnReadSystemMessage", "UnReadPrivateMessage"};
    QJsonObject notices;
    for (int i = 0; i < 8; ++i)
        notices.insert(QLatin1String(keys[i]), counters.value(i));
    notices.insert("NewFans", newFans);
    QJsonArray points;
    int id = 1;
    for (const QString &name : redPoints)
        points.append(QJsonObject{{"Id", id++}, {"Name", name}, {"Datetime", "2015-03-03T10:00:00"}});
    return QJsonObject{
        {"UserInfo", QJsonObject{{"Id", userId},
                                 {"UserBase", QJsonObject{{"Id", userId}, {"Username", "小美"}, {"Sex", "女"}}},
                                 {"NoticeCount", notices}}},
        {"UserFitnessWay", QJsonObject{{"UserFitnessWayId", 88}, {"ThisDay", 4}, {"Days", 28}}},
        {"RedPointNotices", points},
        {"Clocks", QJsonArray{QJsonObject{{"ClockEnable", true},
                                          {"ClockNumber", 1},
                                          {"ClockWeeks", "周日,周一,周二,周三,周四,周五,周六"},
                                          {"ClockDetails", R"([{"Time":"8:30","Title":"早餐","Content":"吃早餐"}])"}}}},
        {"AppVersion", QJsonValue::Null},
        {"NewestWeiBo", newestPost},
        {"EmergencyNotice", QJsonValue::Null},
    };
}

// The same user state, her newest weight `kg` (what a sport burns by).
inline QJsonObject userStateContentWeighing(double kg)
{
    QJsonObject content = userStateContent();
    QJsonObject info = content.value("UserInfo").toObject();
    info.insert("NewBodyParam", QJsonObject{{"Weight", kg}});
    content.insert("UserInfo", info);
    return content;
}

inline void logIn(const QJsonObject &content = userStateContent())
{
    SaveData::setValueToSettingWithName(SaveData::kTicket, QStringLiteral("ticket-abc"));
    SaveData::setValueToSettingWithName(SaveData::kUserId, 1024);
    CurrentUser::setStateContent(content);
}

} // namespace basescreen
