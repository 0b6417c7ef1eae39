/*
 * Plays a day's task list and the page of one task against canned answers, with the clock held at
 * half past nine on Wednesday, 4 March 2015. The JSON builders supply the reminders, groups and
 * user state that init() serves before a test opens a screen. Reading the day and saving a result
 * use the same path with GET and PUT, so the request counts show whether a change caused a new
 * read. A Day object is shared with the server's handlers, and an Opener below the list on the
 * stack records what it is told when a screen is left.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/HomeRoutes.h"
#include "plans/RenwuShowViewController.h"
#include "plans/RenwuViewController.h"

#include "circles/QuanziPubViewController.h"

#include "app/server/AFAppDotNetAPIClient.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"

#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

using Marker = RenwuViewController::Marker;
using Pairs = QList<QPair<QString, QString>>;

// GET reads the day and PUT saves a result, and requestCount(kTodayPath) adds them up: 2 after one
// load and one save.
const QString kTodayPath = QStringLiteral("/api/Mobile_TodayTask");
const QString kTaskPath = QStringLiteral("/api/Mobile_Task");
// Contains 周三, the weekday of kNow, as well as 周四, so a reminder with this value is due both today
// and tomorrow.
const QString kEveryDay = QStringLiteral("周日,周一,周二,周三,周四,周五,周六");
// A Wednesday morning.
const QDateTime kNow(QDate(2015, 3, 4), QTime(9, 30));

// ClockDetails is a string that itself holds JSON, not an array, so the times are serialised on
// their own first. {"7:5"} becomes [{"Time":"7:5","Title":"提醒"}], with the time left unpadded. The
// number is not derived from the times: one marker row passes 1 with an empty list.
QJsonObject clock(int number, const QString &weeks, const QStringList &times, bool enable = true)
{
    QJsonArray details;
    for (const QString &t : times)
        details.append(QJsonObject{{"Time", t}, {"Title", "提醒"}});
    return {{"ClockEnable", enable},
            {"ClockNumber", number},
            {"ClockWeeks", weeks},
            {"ClockDetails", QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact))}};
}

// A null clockValue means a task without a reminder. Only id 3 gets a video, which is what puts
// the 🎬 behind its title in the list.
QJsonObject task(int id, const QString &title, int rank, const QJsonValue &clockValue)
{
    return {{"Id", id},     {"Title", title},      {"Summary", "概要" + title},    {"Image", QJsonValue::Null},
            {"Rank", rank}, {"Clock", clockValue}, {"VideoCount", id == 3 ? 1 : 0}};
}

// Important tasks come unsorted; the daily group is empty; custom tasks
// have a switched-off reminder and one for Mondays only.
QJsonObject today()
{
    // The important tasks are served as 1, 2, 3 and expected on screen as 3, 2, 1; the custom ones
    // are served as 5, 4 and expected as 4, 5. A list that kept the server's order would fail in
    // both groups.
    return {{"ImportantTask",
             QJsonArray{task(1, "喝水", 0, QJsonValue::Null), task(2, "快走", 0, clock(1, kEveryDay, {"21:30"})),
                        task(3, "早餐", 0, clock(1, kEveryDay, {"7:5"}))}},
            {"RepeatTask", QJsonArray()},
            {"DefineTask", QJsonArray{task(5, "拉伸", 0, clock(2, "周一", {"8:00", "9:00"})),
                                      task(4, "复查", 2, clock(1, kEveryDay, {"8:00"}, false))}}};
}

// Lays the plan and the experience over the default user state. An exp of 51 brings up the tip and
// 50 does not; the plan's topic is the one that later goes in front of the task's in the composer.
QJsonObject stateContent(int thisDay, int exp)
{
    QJsonObject state = basescreen::userStateContent();
    // toObject() returns a copy, so the changed info has to be inserted into state again below;
    // without that the experience would be lost.
    QJsonObject info = state.value("UserInfo").toObject();
    info.insert("DataCount", QJsonObject{{"Exp", exp}});
    state.insert("UserInfo", info);
    state.insert("UserFitnessWay",
                 QJsonObject{{"UserFitnessWayId", 88}, {"ThisDay", thisDay}, {"Days", 21}, {"Topic", "#21天轻断食#"}});
    return state;
}

// The fake server of the day and the task page; read on its thread.
struct Day
{
    // Atomic because the test writes it while the server's thread may be reading it.
    std::atomic<bool> refuseRank{false};
    // Has no lock, so it must be filled before the request that reads it can leave. The tests set
    // it before they open a screen.
    QJsonObject page; // the "Content" of the task read

    // A refusal with ErrorType 0 carries a message for the user, which the list shows in an alert.
    zt::Reply rank() const
    {
        return zt::Reply::json(refuseRank ? basescreen::refused({{"ErrorMessage", "保存失败"}, {"ErrorType", 0}})
                                          : basescreen::ok(QJsonValue::Null));
    }
};

// The list's opener: what it was told on the way back.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    // Every call adds an entry, so comparing with a list of one element checks the flag and also
    // that the opener was told just once.
    QList<bool> reloads;
    QList<bool> redraws;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
    bool reloadThePage(bool flag) override
    {
        redraws << flag;
        return true;
    }
};

// Null when the row has no cell or its cell is of another class, so callers wait for the load
// before they use the result.
TableViewCellCustom *row(RenwuViewController *list, int section, int r)
{
    return qobject_cast<TableViewCellCustom *>(list->tableView()->cellForRowAtIndexPath({section, r}));
}

// Gives a null string when the row or its title label is missing, so a wrong layout fails the
// comparison instead of crashing.
QString rowTitle(RenwuViewController *list, int section, int r)
{
    TableViewCellCustom *cell = row(list, section, r);
    auto *label
        = cell ? qobject_cast<ui::Label *>(cell->cellView()->viewWithTag(RenwuViewController::TitleTag)) : nullptr;
    return label ? label->text() : QString();
}

// Finds a part of the row's front by tag, looking only below the root view of the cell. Callers
// use the result unchecked, so the rows must have been loaded.
QWidget *face(RenwuViewController *list, int section, int r, int tag)
{
    TableViewCellCustom *cell = row(list, section, r);
    return cell ? cell->cellView()->viewWithTag(RenwuViewController::kCellRootViewTag)->viewWithTag(tag) : nullptr;
}

// Hands the three phases of a pan straight to the cell, without mouse events. The finger goes from
// x 200 over 100 to 0 while the second point runs from -8 over -100 to -200, a pull to the left.
// The list may report the open menu later, so callers wait for it.
void swipeOpen(TableViewCellCustom *cell)
{
    using Pan = TableViewCellCustom::PanGesture;
    cell->cellPanGes(Pan{Pan::State::Began, QPointF(200, 30), QPointF(-8, 0)});
    cell->cellPanGes(Pan{Pan::State::Changed, QPointF(100, 30), QPointF(-100, 0)});
    cell->cellPanGes(Pan{Pan::State::Ended, QPointF(0, 30), QPointF(-200, 0)});
}

} // namespace

// Today's and tomorrow's tasks and the task page, against a fake server.
class DayTasksTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared because the server's handlers hold a copy: the object lives as long as the routes do,
    // even when the next init() replaces this pointer.
    std::shared_ptr<Day> m_day;
    std::shared_ptr<zt::FakeAnalytics> m_analytics;

    // The title is set before the push, so the list has it when its view appears. The test for
    // tomorrow passes another title here and a plan day of 0 in the user state. The static_cast
    // relies on the route returning a RenwuViewController.
    RenwuViewController *openList(basescreen::Stage &stage, Opener *opener, const QString &title = "今日任务")
    {
        auto *list = static_cast<RenwuViewController *>(HomeRoutes::dayTasks(opener));
        list->setTitle(title);
        list->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(list, false);
        return list;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        // The tip test stores "ok" under this key. Removing it gives each test a user who has not
        // dismissed the tip yet.
        SaveData::removeValueFromSettingWithName(SaveData::kTipsRenWu1);
        // The clock is set before any screen exists, since the markers and the date in the
        // requests depend on it.
        sys::Clock::setNow(kNow);
        basescreen::logIn(stateContent(3, 10));
        m_day = std::make_shared<Day>();
        m_analytics = zt::FakeServices::installAnalytics();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kTodayPath, basescreen::ok(today()));
        // A lambda cannot capture a member by itself, only this; the local copy lets the handlers
        // share the Day and not depend on the test object.
        auto day = m_day;
        m_server->route("PUT", kTodayPath, [day](const zt::RecordedRequest &) { return day->rank(); });
        m_server->route("GET", kTaskPath,
                        [day](const zt::RecordedRequest &) { return zt::Reply::json(basescreen::ok(day->page)); });
    }
    void cleanup()
    {
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        m_server.reset();
        // Ends the fixed time, so that tests run after this class do not inherit the Wednesday
        // morning.
        sys::Clock::reset();
    }

    void markers_data()
    {
        QTest::addColumn<QJsonValue>("clockValue");
        QTest::addColumn<int>("rank");
        QTest::addColumn<bool>("tomorrow");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("time");
        // The marker travels as an int, so the column needs no registered enum type and a failure
        // prints a number. Inside this function the lambda hides the row() helper above.
        const auto row = [](const char *name, const QJsonValue &c, int rank, bool tomorrow, Marker m, const char *t) {
            QTest::newRow(name) << c << rank << tomorrow << int(m) << QString(t);
        };
        row("no reminder", QJsonValue::Null, 0, false, Marker::Dot, "");
        row("no reminder, done", QJsonValue::Null, 1, false, Marker::Done, "");
        row("later today", clock(1, kEveryDay, {"21:30"}), 0, false, Marker::ClockOn, "21:30");
        // Compared as text, "21:30" would come before "9:45" and win. As times, 9:45 is the next
        // one after 9:30, and it is shown padded to 09:45.
        row("times compared as times", clock(2, kEveryDay, {"21:30", "9:45"}), 0, false, Marker::ClockOn, "09:45");
        // 7:05 is before 9:30 and the rank is 0, so the task is overdue. The next row has the same
        // reminder with rank 3, and the result outweighs the missed time.
        row("all passed", clock(1, kEveryDay, {"7:5"}), 0, false, Marker::Warning, "");
        row("passed but done", clock(1, kEveryDay, {"7:5"}), 3, false, Marker::Done, "");
        // Without a colon the time cannot be read, and the task gets the warning rather than the
        // plain dot of a task without a reminder.
        row("unreadable time", clock(1, kEveryDay, {"0715"}), 0, false, Marker::Warning, "");
        // kNow is a Wednesday, and only Monday and Friday are listed, so nothing is due today.
        row("other weekdays", clock(1, "周一,周五", {"21:30"}), 0, false, Marker::Dot, "");
        row("switched off", clock(1, kEveryDay, {"21:30"}, false), 0, false, Marker::Dot, "");
        // Thursday is the day after kNow. The earliest time counts even though 7:05 has already
        // passed today, and rank 3 is ignored because it belongs to today.
        row("tomorrow, earliest time", clock(2, "周四", {"21:30", "7:5"}), 3, true, Marker::Clock, "07:05");
        // 周三 is today, not tomorrow, so the reminder does not apply.
        row("tomorrow not reminded", clock(1, "周三", {"21:30"}), 0, true, Marker::Dot, "");
        row("tomorrow without times", clock(1, "周四", {}), 0, true, Marker::Dot, "");
    }
    void markers()
    {
        QFETCH(QJsonValue, clockValue);
        QFETCH(int, rank);
        QFETCH(bool, tomorrow);
        QFETCH(int, marker);
        QFETCH(QString, time);
        const TaskState state = TaskState::initWithAttributes(task(1, "x", rank, clockValue));
        QString shown;
        // The time is handed in, so this check needs neither the faked clock nor a screen. Where
        // no time is expected it does not matter whether shown is cleared or left null, as both
        // compare equal to "".
        QCOMPARE(int(RenwuViewController::markerForTask(state, tomorrow, kNow, &shown)), marker);
        QCOMPARE(shown, time);
    }

    void groupsAndOrderFollowTheReminders()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener);
        // Three groups are served and two kept, because the empty RepeatTask is dropped; the
        // custom tasks therefore move up to index 1.
        QTRY_COMPARE(list->dataList().size(), 2);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"datetime", "2015-03-04"}}));
        // The empty daily group has no header; the end row is its own section.
        QCOMPARE(list->titleList().at(1).value("title").toString(), QString("自定义任务"));
        // Two groups plus the section of the end row, which has no header and carries the add
        // button.
        QCOMPARE(list->tableView()->numberOfSections(), 3);
        QCOMPARE(list->tableView()->rectForHeaderInSection(2).height(), 0.0);
        // Rows run by reminder time: 7:05, then 21:30, then the task without a reminder.
        QCOMPARE(rowTitle(list, 0, 0), QString("早餐 🎬"));
        QCOMPARE(rowTitle(list, 0, 1), QString("快走"));
        QCOMPARE(rowTitle(list, 0, 2), QString("喝水"));
        QCOMPARE(rowTitle(list, 1, 0), QString("复查")); // a switched-off reminder sorts first
        QCOMPARE(rowTitle(list, 1, 1), QString("拉伸"));
        // Markers: passed, coming at 21:30, none; the done task greys out.
        QVERIFY(!face(list, 0, 0, RenwuViewController::WarningTag)->isHidden());
        QVERIFY(!face(list, 0, 1, RenwuViewController::ClockTag)->isHidden());
        QCOMPARE(qobject_cast<ui::Label *>(face(list, 0, 1, RenwuViewController::ClockTimeTag))->text(),
                 QString("21:30"));
        QVERIFY(!face(list, 0, 2, RenwuViewController::DotTag)->isHidden());
        // 复查 was served with rank 2, so it shows as done and loses its arrow.
        QVERIFY(!face(list, 1, 0, RenwuViewController::DoneTag)->isHidden());
        QVERIFY(face(list, 1, 0, RenwuViewController::ArrowTag)->isHidden());
        // Separators: inset inside a group, full width under its last row.
        QCOMPARE(face(list, 0, 0, RenwuViewController::LineTag)->geometry().x(), 32);
        QCOMPARE(face(list, 0, 2, RenwuViewController::LineTag)->geometry().x(), 0);
        QVERIFY(list->tableView()->cellForRowAtIndexPath({2, 0})->viewWithTag(RenwuViewController::kAddButtonTag));
        zt::shoot(&stage.window, "day_tasks");

        // The clock moves past 21:30: the next redraw blinks.
        sys::Clock::setNow(QDateTime(kNow.date(), QTime(22, 0)));
        list->reloadThePage(true);
        // At 22:00 the 21:30 reminder has passed, so 快走 changes from the clock to the warning. The
        // request count of 1 shows that the redraw used the data already held.
        QVERIFY(!face(list, 0, 1, RenwuViewController::WarningTag)->isHidden());
        QCOMPARE(m_server->requestCount(kTodayPath), 1);
    }

    void aSwipedResultIsSavedAndDrawnWithoutANewRead()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener);
        QTRY_COMPARE(list->dataList().size(), 2);
        swipeOpen(row(list, 0, 1));
        QTRY_VERIFY(list->tableViewIsEditing());
        QCOMPARE(list->editingIndexPath(), (ui::IndexPath{0, 1}));
        zt::shoot(&stage.window, "day_tasks_swiped");

        // A second row's menu closes the first.
        swipeOpen(row(list, 0, 2));
        QTRY_COMPARE(list->editingIndexPath(), (ui::IndexPath{0, 2}));
        // Back at x 0, the first row's front covers its menu again.
        QCOMPARE(row(list, 0, 1)->cellView()->frame().x(), 0.0);
        // The open menu is closed and waited for, so that the next swipe starts from a list that
        // is not editing.
        list->tableMenuHideActiveMenu(true);
        QTRY_VERIFY(!list->tableViewIsEditing());

        swipeOpen(row(list, 0, 1));
        QTRY_VERIFY(list->tableViewIsEditing());
        // The button one past kPerfectButtonTag saves rank 2, and the check mark further down uses
        // the same offset of 1.
        qobject_cast<ui::Button *>(row(list, 0, 1)->menuView()->viewWithTag(RenwuViewController::kPerfectButtonTag + 1))
            ->sendActionsForTouchUpInside();
        QTRY_COMPARE(m_server->requestCount(kTodayPath), 2);
        const zt::RecordedRequest put = m_server->requests(kTodayPath).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryItems, (Pairs{{"taskId", "2"}, {"datetime", "2015-03-04"}}));
        QCOMPARE(put.formValue("Rank"), QString("2"));
        // The held task changes only after the reply, so the new rank is waited for. The row then
        // greys out and shows stars where the arrow was.
        QTRY_COMPARE(list->dataList().at(0).at(1)->rank(), 2);
        QTRY_VERIFY(face(list, 0, 1, RenwuViewController::ArrowTag)->isHidden());
        QVERIFY(!face(list, 0, 1, RenwuViewController::StarsTag)->isHidden());
        QCOMPARE(qobject_cast<ui::Label *>(face(list, 0, 1, RenwuViewController::TitleTag))->textColor(),
                 QColor("#c6c2be"));
        QVERIFY(!row(list, 0, 1)->menuView()->viewWithTag(RenwuViewController::kCheckMarkTag + 1)->isHidden());
        // The first request is the GET and the total is still 2, so the one PUT was not followed
        // by a new read of the day.
        QCOMPARE(m_server->requests(kTodayPath).first().method, QByteArray("GET"));
        QCOMPARE(m_server->requestCount(kTodayPath), 2);

        // Leaving tells the home to reload.
        list->handleLeftItemClickEvent(nullptr);
        // A saved result makes the home's data stale, which the list reports as true when it is
        // left. The refused result in the next test gives false.
        QCOMPARE(opener->reloads, QList<bool>{true});
    }

    void aRefusedResultChangesNothing()
    {
        // Set before the list opens, so that the PUT is sure to meet the refusal.
        m_day->refuseRank = true;
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener);
        QTRY_COMPARE(list->dataList().size(), 2);
        swipeOpen(row(list, 0, 0));
        QTRY_VERIFY(list->tableViewIsEditing());
        list->rightMenuButtonClick(RenwuViewController::kPerfectButtonTag);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("保存失败"));
        // The rank stays 0 after the alert: a result is not kept locally unless the server took
        // it.
        QCOMPARE(list->dataList().at(0).at(0)->rank(), 0);
        list->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener->reloads, QList<bool>{false});
    }

    void tomorrowsListShowsTomorrowsFirstTime()
    {
        basescreen::logIn(stateContent(0, 10));
        // Only the daily group is present. The two missing keys count as empty groups, which
        // leaves one group in dataList().
        QJsonObject day{{"RepeatTask", QJsonArray{task(7, "早起", 3, clock(2, "周四", {"21:30", "6:40"}))}}};
        m_server->json("GET", kTodayPath, basescreen::ok(day));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener, "明日任务");
        QTRY_COMPARE(list->dataList().size(), 1);
        QCOMPARE(list->titleList().first().value("title").toString(), QString("日常任务"));
        QVERIFY(!face(list, 0, 0, RenwuViewController::ClockTag)->isHidden());
        // The task has rank 3, but that is today's result, so tomorrow's list does not mark it as
        // done.
        QVERIFY(face(list, 0, 0, RenwuViewController::DoneTag)->isHidden());
        QCOMPARE(qobject_cast<ui::Label *>(face(list, 0, 0, RenwuViewController::ClockTimeTag))->text(),
                 QString("06:40"));
        // The list asks with today's date even when it shows tomorrow; the choice of weekday and
        // time happens on the screen.
        QCOMPARE(m_server->lastRequest().queryValue("datetime"), QString("2015-03-04"));
    }

    void theTipShowsOnceAndATapEndsItOnAnEmptyDay_data()
    {
        QTest::addColumn<int>("exp");
        QTest::addColumn<bool>("shown");
        // The limit lies between the two rows: 51 shows the tip and 50 does not.
        QTest::newRow("experienced") << 51 << true;
        QTest::newRow("new") << 50 << false;
    }
    void theTipShowsOnceAndATapEndsItOnAnEmptyDay()
    {
        QFETCH(int, exp);
        QFETCH(bool, shown);
        basescreen::logIn(stateContent(3, exp));
        m_server->json("GET", kTodayPath, basescreen::ok(QJsonObject{}));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener);
        QTRY_COMPARE(m_server->requestCount(kTodayPath), 1);
        // An empty day has one section before and after its load: wait for the reply instead.
        QTRY_COMPARE(AFAppDotNetAPIClient::sharedClient()->runningCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(list->tableView()->numberOfSections(), 1);
        QCOMPARE(list->rookieTipsBottomView() != nullptr, shown);
        if (!shown)
            return;
        zt::shoot(&stage.window, "day_tasks_tip");
        QTest::mouseClick(list->rookieTipsBottomView(), Qt::LeftButton, {}, QPoint(20, 200));
        QTRY_VERIFY(!list->rookieTipsBottomView());
        QCOMPARE(SaveData::getValueFromSettingWithName(SaveData::kTipsRenWu1).toString(), QString("ok"));
        list->reloadTheData(true);
        QTRY_COMPARE(m_server->requestCount(kTodayPath), 2);
        // The stored "ok" keeps the tip away when the day is read again.
        QVERIFY(!list->rookieTipsBottomView());
    }

    void aTaskRowOpensItsPageWhichSavesAResult()
    {
        QJsonObject t{{"Id", 2},
                      {"Title", "快走"},
                      {"JoinPersonNumber", 12},
                      {"Topic", "#快走#"},
                      {"Highlights", "抬头挺胸"},
                      {"Content", "<p>每天快走三十分钟</p>"},
                      {"Clock", clock(1, kEveryDay, {"21:30"})}};
        const QJsonObject user{{"Id", 7}, {"Username", "小鹿"}};
        m_day->page
            = QJsonObject{{"Task", t},
                          {"ExecuteTasks",
                           QJsonArray{QJsonObject{
                               {"UserId", 7}, {"Rank", 3}, {"Datetime", "2015-03-04T08:00:00"}, {"UserBase", user}}}}};
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        RenwuViewController *list = openList(stage, opener);
        QTRY_COMPARE(list->dataList().size(), 2);
        list->tableViewDidSelectRowAtIndexPath(list->tableView(), {0, 1});
        auto *page = qobject_cast<RenwuShowViewController *>(stage.nav->topViewController());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("任务详情"));
        QCOMPARE(page->thisId(), 2);
        QCOMPARE(page->rank(), 0);
        // The page works on the list's own task object, not on a copy. That is how a result chosen
        // on the page reaches the list further down without a request.
        QCOMPARE(page->taskState(), list->dataList().at(0).at(1));
        QCOMPARE(m_analytics->events.last(), QString("taskDetail"));
        QTRY_VERIFY(page->showChooseResultButton());
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"taskId", "2"}}));
        // With rank 0 the button offers to do the task and the button for writing about it stays
        // hidden until a result is saved.
        QCOMPARE(page->showChooseResultButton()->currentTitle(), QString("执行此任务"));
        QVERIFY(page->writeWeiboButton()->isHidden());
        QTRY_VERIFY(page->joinUserView() && !page->joinUserView()->isHidden());

        // The panel slides up; "doTask" once however often it opens.
        page->showChooseResultButton()->sendActionsForTouchUpInside();
        QTRY_VERIFY(page->chooseResultViewShow());
        zt::shoot(&stage.window, "task_page_panel");
        page->resultButton(2)->sendActionsForTouchUpInside();
        // One GET for the list and one PUT for the result; the task page itself reads from
        // kTaskPath and is not counted here.
        QTRY_COMPARE(m_server->requestCount(kTodayPath), 2);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"taskId", "2"}, {"datetime", "2015-03-04"}}));
        QCOMPARE(m_server->lastRequest().formValue("Rank"), QString("2"));
        QTRY_VERIFY(!page->chooseResultViewShow());
        QTRY_VERIFY(!page->writeWeiboButton()->isHidden());
        page->showChooseResult();
        QTRY_VERIFY(page->chooseResultViewShow());
        // A second choice replaces the first: the server gets another PUT, button 3 takes the tint
        // and button 2 goes back to white.
        page->zuoTask(3);
        QTRY_COMPARE(page->showChooseResultButton()->currentTitle(), QString("已执行（完美）"));
        QCOMPARE(page->resultButton(3)->backgroundColor(), QColor("#ffe5eb"));
        QCOMPARE(page->resultButton(2)->backgroundColor(), QColor(Qt::white));
        // The panel was opened twice, yet the event was recorded once.
        QCOMPARE(m_analytics->events.count("doTask"), 1);
        QCOMPARE(list->dataList().at(0).at(1)->rank(), 3);
        zt::shoot(&stage.window, "task_page_done");

        // Back: no reload, a redraw; the list redraws without asking.
        page->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(list));
        QVERIFY(face(list, 0, 1, RenwuViewController::ArrowTag)->isHidden());
        // One read and two saves. A fourth request would mean that the list read the day again on
        // the way back.
        QCOMPARE(m_server->requests(kTodayPath).size(), 3);
        QVERIFY(list->backRefresh());
    }

    void theFeelingGoesToTheComposerWithBothTopics()
    {
        // No content and no ExecuteTasks, so the page has neither a web view for the details nor
        // the row of participants.
        m_day->page = QJsonObject{{"Task", QJsonObject{{"Id", 4}, {"Title", "复查"}, {"Topic", "#复查#"}}}};
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *page = new RenwuShowViewController;
        page->setThisId(4);
        page->setRank(4); // the list can hold 4: no choice marked, but a feeling can be written
        page->setDelegateReload(opener);
        page->setTitle("任务详情");
        stage.nav->pushViewControllerAnimated(page, false);
        QTRY_VERIFY(page->writeWeiboButton());
        QVERIFY(!page->writeWeiboButton()->isHidden());
        QCOMPARE(page->showChooseResultButton()->currentTitle(), QString("执行此任务"));
        QVERIFY(!page->detailsWebView());
        QVERIFY(!page->joinUserView());

        page->writeWeiboButton()->sendActionsForTouchUpInside();
        QCOMPARE(m_analytics->events.last(), QString("doTaskWriteWeiBo"));
        // The composer is presented inside its own navigation controller, so it has to be looked
        // up as that controller's top page.
        auto *nav = qobject_cast<ui::NavigationController *>(page->presentedViewController());
        QVERIFY(nav);
        auto *composer = qobject_cast<QuanziPubViewController *>(nav->topViewController());
        QVERIFY(composer);
        QCOMPARE(composer->title(), QString("任务感受"));
        QCOMPARE(composer->placeholderText(), QString("你已完成复查任务，此刻你想说点什么..."));
        // The plan's topic comes from the user state set in init(), the task's from the page just
        // read; they are joined by a space.
        QCOMPARE(composer->defaultTopic(), QString("#21天轻断食# #复查#"));
        QCOMPARE(composer->delegateReload(), static_cast<ReloadTheDataDelegate *>(page));
        // Stands in for the composer reporting a published post to the page. The page passes this
        // on when it is left: the opener gets true for the reload, and false for the redraw since
        // no result was saved.
        composer->delegateReload()->reloadTheData(true);
        page->dismissViewController(false);

        page->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener->reloads, QList<bool>{true});
        QCOMPARE(opener->redraws, QList<bool>{false});
    }

    void defaultTopics_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("task"); // "-": none
        QTest::addColumn<QString>("topic");
        QTest::newRow("both") << "#计划#"
                              << "#任务#"
                              << "#计划# #任务#";
        QTest::newRow("plan only") << "#计划#"
                                   << "-"
                                   << "#计划#";
        QTest::newRow("task only") << ""
                                   << "#任务#"
                                   << "#任务#";
        // With neither topic the answer is no value at all, written as "-", and not an empty
        // string. An empty plan is treated as no plan.
        QTest::newRow("neither") << ""
                                 << "-"
                                 << "-";
    }
    void defaultTopics()
    {
        QFETCH(QString, plan);
        QFETCH(QString, task);
        QFETCH(QString, topic);
        // Turns the "-" of the table into a missing value, and value_or() below turns a missing
        // result back into "-", so both ends can be compared as plain strings.
        const std::optional<QString> t = task == "-" ? std::nullopt : std::optional<QString>(task);
        QCOMPARE(RenwuShowViewController::defaultTopic(plan, t).value_or("-"), topic);
    }
};

ZELVARA_TEST(DayTasksTest)

#include "tst_DayTasks.moc"
