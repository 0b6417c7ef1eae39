// The board wing as a user meets it: the forum home drops empty groups and
// keeps its circle entry, a board's list asks each filter's request and shows
// only the newest choice, and board switches send POST and DELETE, turn back
// on failure and tell the opener only after a success.
#include "ForumFixtures.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "forum/BBSClassViewController.h"
#include "forum/BBSListViewController.h"
#include "forum/BBSViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Switch.h"

#include <QTest>

#include <algorithm>

namespace {

// One path serves three methods: GET for the home page's groups, POST to subscribe to a board and
// DELETE to leave it. The management page reads its groups from kAllBoards instead.
const QString kUserBoards = QStringLiteral("/api/Mobile_UserBBSCategory");
const QString kAllBoards = QStringLiteral("/api/Mobile_BBSCategory");
const QString kSubjects = QStringLiteral("/api/Mobile_BBSSubject");
const QString kFavs = QStringLiteral("/api/Mobile_BBSFav");

// The selected flag stands beside the board object, not inside it, because it concerns the user
// and not the board.
QJsonObject board(int id, const QString &title, bool selected)
{
    return {{"BBSCategory", QJsonObject{{"Id", id}, {"Title", title}, {"Content", title + "的讨论"}, {"Image", ""}}},
            {"IsSelected", selected}};
}

// Three groups with the middle one empty, so dropping it must also move the last group up to index
// 1. Boards 3 and 7 are selected and board 4 is not, which gives the switch test both starting
// states.
QJsonObject groups()
{
    return {
        {"BBSCategories",
         QJsonArray{QJsonObject{{"BBSCategoryTitle", "减肥交流"},
                                {"BBSCategories", QJsonArray{board(3, "早餐打卡", true), board(4, "跑步", false)}}},
                    QJsonObject{{"BBSCategoryTitle", "空组"}, {"BBSCategories", QJsonArray{}}},
                    QJsonObject{{"BBSCategoryTitle", "心情"}, {"BBSCategories", QJsonArray{board(7, "树洞", true)}}}}}};
}

// Ids start at 1 for each list, so two lists share them; the title prefix and the count show which
// route answered. The first subject is pinned, the second is marked Huo, and image counts go 0, 1,
// 2 and round again.
QJsonObject subjects(const QString &prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"Id", i + 1},
                                {"Title", QStringLiteral("%1 第%2帖").arg(prefix).arg(i + 1)},
                                {"ZhiDing", i == 0},
                                {"Huo", i == 1},
                                {"ImageCount", i % 3},
                                {"HuiFu", 12 + i},
                                {"UserId", 2000 + i},
                                {"LastDatetime", "2015-03-01T09:00:00"},
                                {"UserBase", forumfx::user(2000 + i, QStringLiteral("用户%1").arg(i))}});
    return {{"BBSSubjects", list}};
}

// Keeps the flag of each call in order, so a test can check how often the opener was told as well
// as what.
struct Opener : ReloadTheDataDelegate
{
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

// Returns null while no alert is visible, so it can be polled with QTRY_VERIFY until one appears.
ui::AlertView *topAlert()
{
    const QList<ui::AlertView *> alerts = ui::AlertView::visibleAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

} // namespace

// Covers the forum home, a board's list and the board management page, each against a fresh
// server.
class BoardWingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // The setting is stored outside the test object, so it is written before a page is built
        // and removed again in cleanup().
        SaveData::setValueToSettingWithName(SaveData::kTipsBBSManage, "ok");
        m_server = zt::FakeServices::serve();
    }
    // Alerts left open by a failed test are closed first, without animation; otherwise topAlert()
    // could find them in the next test.
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        SaveData::removeValueFromSettingWithName(SaveData::kTipsBBSManage);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void homeDropsEmptyGroupsAndKeepsTheCircleEntry()
    {
        m_server->json("GET", kUserBoards, basescreen::ok(groups()));
        auto *home = new BBSViewController;
        home->setTitle("论坛");
        basescreen::Stage stage(home);
        home->loadData();
        QTRY_VERIFY(home->isLoaded());
        QCOMPARE(home->groups().size(), 2);
        // Two groups remain, yet there are three sections: section 0 is the circle entry. Group 0
        // is therefore section 1, with its two boards.
        QCOMPARE(home->tableView()->numberOfSections(), 3);
        QCOMPARE(home->tableView()->numberOfRowsInSection(1), 2);
        QCOMPARE(home->groups().at(1).bbsCategoryTitle(), QString("心情"));
        zt::shoot(&stage.window, "forum_home");
    }

    // The favourites row has an empty type, which the test below also takes to mean that no board
    // id is sent.
    void eachFilterSendsItsRequest_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("全部") << 0 << kSubjects << "0";
        QTest::newRow("推荐") << 1 << kSubjects << "1";
        QTest::newRow("精华") << 2 << kSubjects << "2";
        QTest::newRow("我的收藏") << 3 << kFavs << "";
    }
    // Opens board 3, lets its first load finish, then picks a filter and looks at the one request
    // that follows.
    void eachFilterSendsItsRequest()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, type);
        m_server->json("GET", kSubjects, basescreen::ok(subjects("板块", 6)));
        m_server->json("GET", kFavs, basescreen::ok(subjects("收藏", 2)));
        auto *list = new BBSListViewController;
        BBSCategory b;
        b.setThisId(3);
        b.setTitle("早餐打卡");
        list->setBbsCategory(b);
        list->setTitle(b.title());
        basescreen::Stage stage(list);
        // The first load has to be done before requests are counted, or it could be mistaken for
        // the filter's own.
        QTRY_COMPARE(list->list().dataList().size(), 6);
        if (index == 0)
            zt::shoot(&stage.window, "forum_board_list");
        // The first load may already have used the same path, so the count is compared with its
        // earlier value. This also shows that picking filter 0 again asks the server anew.
        const int before = m_server->requestCount(path);
        list->didSelectItemAtIndex(index);
        QTRY_COMPARE(m_server->requestCount(path), before + 1);
        const zt::RecordedRequest sent = m_server->lastRequest();
        QCOMPARE(sent.queryValue("page"), QString("1"));
        QCOMPARE(sent.queryValue("type"), type);
        // Favourites are asked for across boards, so the parameter must be absent and not merely
        // empty.
        QCOMPARE(sent.hasQueryItem("bbsCategoryID"), !type.isEmpty());
        if (!type.isEmpty())
            QCOMPARE(sent.queryValue("bbsCategoryID"), QString("3"));
        // The favourites route answers with two subjects and the other with six, so the size shows
        // whose reply is on screen.
        QTRY_COMPARE(list->list().dataList().size(), index == 3 ? 2 : 6);
    }

    // Makes replies arrive in the opposite order to the choices, the case in which an old reply
    // could overwrite a newer list.
    void quickSwitchShowsOnlyTheLastChoice()
    {
        // The first choice answers late; the favourites, chosen after it, win.
        m_server->route("GET", kSubjects, zt::Reply::json(basescreen::ok(subjects("板块", 6))).withDelay(300));
        m_server->json("GET", kFavs, basescreen::ok(subjects("收藏", 2)));
        auto *list = new BBSListViewController;
        basescreen::Stage stage(list);
        list->view();
        // Chosen while the first request is still held back for 300 ms, so two requests are under
        // way at once.
        list->didSelectItemAtIndex(3);
        QTRY_COMPARE(list->list().dataList().size(), 2);
        QVERIFY(m_server->waitForRequests(2));
        QTRY_VERIFY(!list->list().isLoading());
        // The late reply arrives (or its request was dropped): it must change nothing.
        QTRY_COMPARE(AFAppDotNetAPIClient::sharedClient()->runningCount(), 0);
        // Lets events queued by the late reply run before the list is looked at again.
        QCoreApplication::processEvents();
        QCOMPARE(list->list().dataList().size(), 2);
        // The title names its source, so the check does not rest on the size alone.
        QVERIFY(list->list().dataList().first().title().startsWith("收藏"));
    }

    // Goes through a refused DELETE first and an accepted POST second, on one page, so the refresh
    // flag can be watched staying false and then turning true.
    void switchesPostDeleteAndTellTheOpenerOnlyAfterSuccess()
    {
        m_server->json("GET", kAllBoards, basescreen::ok(groups()));
        m_server->json("POST", kUserBoards, basescreen::ok(QJsonValue::Null));
        // The refusal carries a message, and the test waits for an alert to follow it.
        m_server->json("DELETE", kUserBoards, basescreen::refused({{"ErrorMessage", "稍后再试"}}));
        auto *root = new RootViewController;
        basescreen::Stage stage(root);
        Opener opener;
        auto *manage = new BBSClassViewController;
        manage->setDelegateReload(&opener);
        stage.nav->pushViewController(manage, false);
        // The same three groups as for the home page; the empty one is left out here too.
        QTRY_COMPARE(manage->dataList().size(), 2);

        // Board 3 is subscribed: switching it off fails and the switch turns back.
        ui::Switch *on = manage->switchAt({0, 0});
        QVERIFY(on && on->isOn());
        // The state is set and the signal emitted by hand, in the order of a real tap, so the
        // page's handler sees the new state.
        on->setOn(false);
        emit on->valueChanged();
        QTRY_VERIFY(topAlert());
        const zt::RecordedRequest off = m_server->lastRequest();
        QCOMPARE(off.method, QByteArray("DELETE"));
        QCOMPARE(off.queryValue("bbsCategoryId"), QString("3"));
        topAlert()->pressButtonAtIndex(0);
        // The switch is looked up again instead of reusing the earlier pointer, so the check also
        // holds if the row was rebuilt.
        QTRY_VERIFY(manage->switchAt({0, 0}) && manage->switchAt({0, 0})->isOn());
        // After a refusal the switch must be usable again, and the page must not plan to refresh
        // its opener.
        QVERIFY(manage->switchAt({0, 0})->isEnabled());
        QVERIFY(!manage->backRefresh());

        // Board 4 is not: switching it on succeeds.
        ui::Switch *offSwitch = manage->switchAt({0, 1});
        offSwitch->setOn(true);
        emit offSwitch->valueChanged();
        QTRY_VERIFY(manage->backRefresh());
        // Subscribing sends the id in the form body as "BBSCategoryId", while the DELETE above has
        // it in the query as "bbsCategoryId". The spelling differs in the first letter.
        QCOMPARE(m_server->lastRequest().formValue("BBSCategoryId"), QString("4"));
        // The shot waits for the success tip to fade, so it shows the page alone.
        const auto tipShown = [&stage] {
            const QList<ui::ProgressHud *> huds = stage.window.findChildren<ui::ProgressHud *>();
            return std::any_of(huds.cbegin(), huds.cend(), [](const ui::ProgressHud *hud) { return hud->isVisible(); });
        };
        QTRY_VERIFY(!tipShown());
        zt::shoot(&stage.window, "forum_board_manage");
        // Leaving the page is what tells the opener. Comparing the whole list proves a single call
        // with true, although two switches were used.
        manage->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener.reloads, QList<bool>{true});
    }
};

// The moc include has to follow the class, because a Q_OBJECT class in a .cpp file gets its
// meta-object from there.
ZELVARA_TEST(BoardWingTest)

#include "tst_BoardWing.moc"
