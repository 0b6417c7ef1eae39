/*
 * Opens the me tab against a fake server and checks its row list, its badges, where tapped rows
 * lead and what logging out removes or keeps. titles(), noticeOf() and rowOf() look rows up by
 * title, so that a check need not name a fixed position. Opened marks the tabs for refresh, builds
 * the controller and lets the stage settle; its select() then calls the table's selection method.
 * The user state must be in place before Opened is constructed, because the rows are built during
 * it. The version rule is tested apart, without a screen.
 */
#include "TestRegistry.h"
#include "tst_MeHelpers.h"

#include "account/DaoshiViewController.h"
#include "account/LoginViewController.h"
#include "account/MyInfoViewController.h"
#include "account/MySetViewController.h"
#include "account/MyViewController.h"
#include "app/store/ClockFunction.h"
#include "circles/MyFansViewController.h"
#include "circles/SpaceViewController.h"

#include "platform/sys/LocalNotification.h"
#include "platform/ui/Badge.h"
#include "platform/ui/TableView.h"

using accounttest::Stage;
using accounttest::topAlert;

namespace {

// Keeps the untitled rows as empty strings, so an index in this list is also the row's index in
// the table.
QStringList titles(const MyViewController *me)
{
    QStringList list;
    for (const MyViewController::Row &row : me->dataList())
        list << row.title;
    return list;
}

// Takes the first row with this title. An empty result has two meanings, a row without a badge and
// no such row, so it does not by itself prove that the row is there. The value "0" stands for a
// plain dot, while a count such as "12" is drawn as text.
std::optional<QString> noticeOf(const MyViewController *me, const QString &title)
{
    for (const MyViewController::Row &row : me->dataList()) {
        if (row.title == title)
            return row.notice;
    }
    return std::nullopt;
}

// Gives -1 when no row has the title. The untitled rows share one title, so looking up an empty
// string finds the first of them.
int rowOf(const MyViewController *me, const QString &title)
{
    return int(titles(me).indexOf(title));
}

// The me tab on screen, rows built as on the tab's first appearance.
struct Opened
{
    Opened()
    {
        // Comes before the controller is made: an appearance rebuilds the rows when the tabs are
        // marked, so the mark has to be waiting when the stage shows the page.
        SaveData::setAllTabbarNeedRefresh();
        me = new MyViewController;
        me->setTitle(QStringLiteral("我的"));
        stage = std::make_unique<Stage>(me);
        accounttest::settle();
    }
    // Calls the delegate method directly instead of clicking, so it tests where a row leads, not
    // whether a tap reaches it; the logout row's test clicks for that. It settles before
    // returning, so the caller can read the top of the stack.
    void select(const QString &title)
    {
        me->tableViewDidSelectRowAtIndexPath(me->tableView(), {0, rowOf(me, title)});
        accounttest::settle();
    }
    QPointer<MyViewController> me;
    std::unique_ptr<Stage> stage;
};

} // namespace

// The version rule of the recommended-apps row.
class MeTabVersionRuleTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows pin a part-by-part rule, not an ordinary version comparison. 2.4.1 passes against
    // 2.3.1 because 2, 4 and 1 are each at least 2, 3 and 1. 3.0.0 fails although it is newer,
    // since its second part 0 is below 3. 2.4 fails for having fewer parts, and 2.3.0 for its last
    // part.
    void versionRule_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("shows");
        QTest::newRow("equal") << "2.3.1"
                               << "2.3.1" << true;
        QTest::newRow("newer at the second part") << "2.3.1"
                                                  << "2.4.1" << true;
        QTest::newRow("fewer parts") << "2.3.1"
                                     << "2.4" << false;
        QTest::newRow("smaller at a later part") << "2.3.1"
                                                 << "3.0.0" << false;
        QTest::newRow("older") << "2.3.1"
                               << "2.3.0" << false;
    }
    void versionRule()
    {
        QFETCH(QString, local);
        QFETCH(QString, version);
        QFETCH(bool, shows);
        QCOMPARE(MyViewController::showsRecommendedApps(local, version), shows);
    }
};

class MeTabTest : public QObject
{
    Q_OBJECT
private slots:
    // Nobody is logged in when this ends; a test that needs a user calls metest::logIn() before it
    // opens the tab.
    void init()
    {
        accounttest::resetStage();
        m_analytics = zt::FakeServices::installAnalytics();
        m_server = zt::FakeServices::serve();
    }
    // Drops the server as soon as the test ends. Left to the assignment in init, the new server
    // would be created while the old one still existed, as the right-hand side is evaluated first.
    void cleanup() { m_server.reset(); }

    void rowsAndBadgesFollowTheUserState()
    {
        // The recommended version equals the local one, the equal case of the version rule, so the
        // "应用推荐" row is expected below.
        metest::logIn(metest::stateWithRecommendedVersion(StaticData::getLocalVersion()));
        Opened o;
        QCOMPARE(o.me->dataListBuildCount(), 1);
        const QStringList expected = {"",     "个人信息", "",       "体重", "围度", "",         "主页", "收藏",     "",
                                      "粉丝", "关注",     "找朋友", "",     "设置", "应用推荐", "",     "退出登录", ""};
        // Order is part of the check, blank rows included: counting from 0, "粉丝" is row 9 and
        // "退出登录" row 16, with one blank row after it.
        QCOMPARE(titles(o.me), expected);
        // Two upload-face notices give one dot; twelve fans a number.
        QCOMPARE(noticeOf(o.me, "个人信息"), std::optional<QString>("0"));
        QCOMPARE(noticeOf(o.me, "粉丝"), std::optional<QString>("12"));
        // The version has not been rated yet: the settings dot.
        QCOMPARE(noticeOf(o.me, "设置"), std::optional<QString>("0"));
        QCOMPARE(noticeOf(o.me, "关注"), std::nullopt);

        // The badges are drawn, tagged, in their rows.
        ui::TableViewCell *fans = o.me->tableView()->cellForRowAtIndexPath({0, rowOf(o.me, "粉丝")});
        QVERIFY(fans);
        // Finds the badge by its tag inside the cell. The cast gives null both for a missing view
        // and for a tagged view of another class, so one check covers the two.
        auto *badge = qobject_cast<ui::Badge *>(ui::View::viewWithTag(fans, MyViewController::kBadgeTag));
        QVERIFY(badge);
        QCOMPARE(badge->badgeText(), QString("12"));
        zt::shoot(&o.stage->window, "me_tab");
    }

    void theRecommendedAppsRowNeedsANamedVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("shows");
        const QString local = StaticData::getLocalVersion();
        QTest::newRow("equal version") << local << true;
        QTest::newRow("one part more") << local + ".0" << false;
        QTest::newRow("no entry") << QString() << false;
    }
    void theRecommendedAppsRowNeedsANamedVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, shows);
        QJsonObject content = metest::stateWithRecommendedVersion(version);
        // An empty version stands for a state without the entry, so the whole object is taken out;
        // otherwise this case would test an empty version string instead.
        if (version.isEmpty())
            content.remove("DefaultTextAndImages");
        metest::logIn(content);
        Opened o;
        QCOMPARE(titles(o.me).contains("应用推荐"), shows);
    }

    void noFansNoBadgeAndARatedVersionNoDot()
    {
        QJsonObject content = metest::stateContent();
        // toObject() returns a copy, so the changed UserInfo has to be put back into content, or
        // the login would still carry the original fan count.
        QJsonObject info = content["UserInfo"].toObject();
        info["NoticeCount"] = QJsonObject{{"NewFans", 0}};
        content["UserInfo"] = info;
        content["RedPointNotices"] = QJsonArray();
        metest::logIn(content);
        // The same entry that the settings page writes when the app is rated. It has to be there
        // before the rows are built.
        SaveData::setValueToSettingWithName(StaticData::getLocalVersion(), "ok");
        Opened o;
        // A count of zero must give no notice at all; passed on as "0" it would mean a dot.
        QCOMPARE(noticeOf(o.me, "粉丝"), std::nullopt);
        QCOMPARE(noticeOf(o.me, "个人信息"), std::nullopt);
        QCOMPARE(noticeOf(o.me, "设置"), std::nullopt);
    }

    // The first tap opens the fans page with updateUserState() true, and the badge is already gone
    // from the row while that page is open. The second visit starts without a badge, so the flag
    // is false.
    void tappingFansTakesTheBadgeAlong()
    {
        metest::logIn();
        Opened o;
        o.select("粉丝");
        auto *fans = dynamic_cast<MyFansViewController *>(o.stage->top());
        QVERIFY(fans);
        QVERIFY(fans->updateUserState());
        QCOMPARE(noticeOf(o.me, "粉丝"), std::nullopt);
        o.stage->nav->popViewControllerAnimated(false);
        accounttest::settle();
        o.select("粉丝");
        fans = dynamic_cast<MyFansViewController *>(o.stage->top());
        QVERIFY(fans);
        QVERIFY(!fans->updateUserState());
    }

    void rowsOpenTheirScreensWithWhatTheyNeed()
    {
        metest::logIn();
        Opened o;
        o.select("主页");
        auto *space = dynamic_cast<SpaceViewController *>(o.stage->top());
        QVERIFY(space);
        // The id and the title belong to the logged-in user, so the row must hand her own data to
        // the space page.
        QCOMPARE(space->userId(), 10086);
        QCOMPARE(space->title(), QString("小雨"));
        QVERIFY(space->hidesBottomBarWhenPushed());
        o.stage->nav->popViewControllerAnimated(false);
        accounttest::settle();
        o.select("个人信息");
        auto *info = qobject_cast<MyInfoViewController *>(o.stage->top());
        QVERIFY(info);
        // The cast converts to the base class the page holds, whose part of the object may lie at
        // another address than the controller itself.
        QCOMPARE(info->delegateReload(), static_cast<ReloadTheDataDelegate *>(o.me.data()));
    }

    // A tap anywhere on the last row asks once, also on its edges and its
    // bottom line, not only on the button drawn in it.
    void aTapAnywhereOnTheLogoutRowAsks_data()
    {
        QTest::addColumn<QPointF>("at"); // fractions of the row's width and height
        QTest::newRow("middle") << QPointF(0.5, 0.5);
        QTest::newRow("left edge") << QPointF(0, 0.5);
        QTest::newRow("right edge") << QPointF(1, 0.5);
        QTest::newRow("bottom line") << QPointF(0.5, 1);
    }
    void aTapAnywhereOnTheLogoutRowAsks()
    {
        QFETCH(QPointF, at);
        metest::logIn();
        Opened o;
        ui::TableViewCell *cell = o.me->tableView()->cellForRowAtIndexPath({0, rowOf(o.me, "退出登录")});
        QVERIFY(cell);
        // Keeps the point inside the cell: a fraction of 1 would give x = width, one past the last
        // pixel, and miss the row. In a row 320 wide, 0 becomes 1 and 320 becomes 319.
        const QPoint point(std::clamp(int(cell->width() * at.x()), 1, cell->width() - 1),
                           std::clamp(int(cell->height() * at.y()), 1, cell->height() - 1));
        // The finger lands on whatever is drawn there.
        const QPoint inWindow = cell->mapTo(&o.stage->window, point);
        QWidget *hit = o.stage->window.childAt(inWindow);
        QVERIFY(hit);
        // The click goes to the widget found there and so needs that widget's own coordinates, not
        // the window's or the cell's.
        QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(&o.stage->window, inWindow));
        accounttest::settle();
        // If the button and the row both answered the same tap, two alerts would be up.
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(topAlert()->title(), QString("要退出当前帐号吗？"));
        topAlert()->pressButtonAtIndex(0);
    }

    // Leaving out the login call is the whole setup. The weight row keeps the tab on top, the
    // settings row still opens its page, and the logout handler leads to the log-in page with no
    // alert to answer.
    void withoutAUserOnlyTheSettingsOpenAndTheLastRowLogsIn()
    {
        Opened o;
        QVERIFY(!titles(o.me).contains("应用推荐"));
        QCOMPARE(noticeOf(o.me, "粉丝"), std::nullopt);
        o.select("体重");
        QCOMPARE(o.stage->top(), o.me.data()); // the log-in sheet instead
        o.select("设置");
        QVERIFY(qobject_cast<MySetViewController *>(o.stage->top()));
        o.stage->nav->popViewControllerAnimated(false);
        accounttest::settle();
        o.me->handleLogoutButtonClickEvent();
        accounttest::settle();
        auto *login = qobject_cast<LoginViewController *>(o.stage->top());
        QVERIFY(login);
        QVERIFY(!login->back());
    }

    // Logging out splits the stored values in two: the session keys go, while the cycle and
    // receiver entries stay, with her id recorded as their owner. The reminders go as well.
    void logoutForgetsTheUserAndKeepsHerCycleAndReceiverForHer()
    {
        metest::logIn();
        SaveData::setValueToSettingWithName(SaveData::kVisitor, "游客访问");
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, "2015-03-01");
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
        SaveData::setValueToSettingWithName(SaveData::kMcDays, "5天");
        // The shop form's receiver, which the order list asks the shop by.
        SaveData::setValueToSettingWithName(SaveData::kOrderName, "陈小姐");
        SaveData::setValueToSettingWithName(SaveData::kOrderPhone, "13800138000");
        SaveData::setValueToSettingWithName(SaveData::kOrderAddress, "广东省深圳市南山区科技园");
        // The schedule is built once with kCloseClock set and once without, so the logout meets
        // reminders that have been through both states.
        SaveData::setValueToSettingWithName(SaveData::kCloseClock, "ok");
        ClockFunction::rebuildWithUserState(*CurrentUser::state());
        SaveData::removeValueFromSettingWithName(SaveData::kCloseClock);
        ClockFunction::rebuildWithUserState(*CurrentUser::state());
        // Guards the check after the logout: an empty schedule there means something only if it
        // was filled here.
        QVERIFY(!ui::Application::sharedApplication()->scheduledLocalNotifications().isEmpty());
        Opened o;

        // "取消" changes nothing.
        o.me->handleLogoutButtonClickEvent();
        QVERIFY(topAlert());
        QCOMPARE(topAlert()->title(), QString("要退出当前帐号吗？"));
        topAlert()->pressButtonAtIndex(0);
        QVERIFY(CurrentUser::hasTicket());
        QVERIFY(SaveData::hasValue(SaveData::kMcCycle));

        o.me->handleLogoutButtonClickEvent();
        topAlert()->pressButtonAtIndex(1);
        accounttest::settle();
        // QVERIFY2 prints the key that failed, which a bare check inside the loop would not tell.
        for (const char *key : {"Ticket", "UserId", "visitor", "UserState"})
            QVERIFY2(!SaveData::hasValue(key), key);
        // Her cycle and receiver wait for her next login, marked as hers.
        for (const char *key : {"mc_LastData", "mc_Cycle", "mc_Days", "order_name", "order_phone", "order_address"})
            QVERIFY2(SaveData::hasValue(key), key);
        // The owner is the same 10086 as in the login state, stored beside the kept values so that
        // they can be told from another user's.
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kMcOwner).toInt(), 10086);
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kOrderOwner).toInt(), 10086);
        QVERIFY(ui::Application::sharedApplication()->scheduledLocalNotifications().isEmpty());
        CDbManger db(ClockFunction::kDbName);
        // The app's schedule and the local database are checked separately, as emptying one does
        // not show that the other was cleared.
        QVERIFY(!db.querryTable(QStringLiteral("select * from localclocks")));

        auto *pager = qobject_cast<DaoshiViewController *>(o.stage->top());
        QVERIFY(pager);
        QVERIFY(pager->stopBack());
        QCOMPARE(pager->title(), QString("导视"));
        QVERIFY(pager->hidesBottomBarWhenPushed());
    }

    void returningWithAChangeRedrawsTheRowsHeld()
    {
        metest::logIn();
        Opened o;
        const int builds = o.me->dataListBuildCount();
        // Builds are counted rather than rows compared, since a redraw and a rebuild can give the
        // same list. Reloading with a change returns true and adds no build; the refresh mark
        // followed by a return to the foreground adds exactly one.
        QVERIFY(o.me->reloadTheData(true));
        QCOMPARE(o.me->dataListBuildCount(), builds);
        // A refresh marks the tabs: the next appearance rebuilds.
        SaveData::setAllTabbarNeedRefresh();
        o.me->appWillEnterForegroundNotificationMethod();
        QCOMPARE(o.me->dataListBuildCount(), builds + 1);
    }

private:
    std::shared_ptr<zt::FakeAnalytics> m_analytics;
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(MeTabVersionRuleTest)
ZELVARA_TEST(MeTabTest)
#include "tst_MeTab.moc"
