/*
 * Runs the home page of a diet-plan app on a test stage and checks it from outside: labels,
 * banner, progress bar, alerts and the top of the navigation stack. The user's state comes from
 * `homeState` through `logIn`, the day's figures from a canned reply to `kHomePath`, and `Home`
 * puts a fresh page on a stage. Login, stored settings and changed replies have to be in place
 * before `Home` is built, since building it already lets the page appear and choose between guest,
 * plan and summary. A guest's page is there at once, while a logged-in page gets its scroll view
 * after the reply, hence the `QTRY_` waits.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "body/tst_BodyScreenHelpers.h"

#include "plans/HomeRoutes.h"
#include "plans/RenwuDefaultViewController.h"
#include "plans/RenwuViewController.h"
#include "plans/RenwuZhouqiEndViewController.h"

#include "body/WeightRankViewController.h"

#include "app/server/StaticData.h"
#include "app/util/Function.h"
#include "app/widgets/ZDProgressView.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ScrollView.h"

#include <QTest>

#include <memory>

namespace {

using namespace basescreen;

const QString kHomePath = QStringLiteral("/api/Mobile_Home");
// The clock is pinned here in `init`, so every date below is chosen relative to 2015-03-04, 09:00.
// Moving it changes expected texts such as the days kept up, the cycle phase and whether a plan
// has ended.
const QDateTime kNow(QDate(2015, 3, 4), QTime(9, 0));

// The defaults describe a running plan: day 3 of 21, ending 16 days after `kNow` and not complete.
// A test changes just the field it is about, so altering a default here shifts the expectations of
// many tests.
struct Plan
{
    int id = 7;
    QString end = QStringLiteral("2015-03-20T00:00:00");
    bool complete = false;
    // Zero stands for a plan that starts tomorrow, as `tomorrowsPlanOpensTomorrowsTasks` relies
    // on.
    int thisDay = 3;
};

// Builds the user state handed to `logIn`. Without arguments it gives a woman with a running plan,
// no experience points and no notice; passing `std::nullopt` as the plan gives a logged-in user
// without one.
QJsonObject homeState(const QString &sex = QStringLiteral("女"), std::optional<Plan> plan = Plan(), int exp = 0,
                      const QJsonValue &notice = QJsonValue::Null)
{
    QJsonObject content = userStateContent();
    // `toObject` returns a copy, so the edited user info has to be inserted into `content` again
    // below or the changes would be lost.
    QJsonObject info = content.value("UserInfo").toObject();
    info.insert("Birthday", "1990-05-18T00:00:00");
    // Joined seven days before `kNow`. The page counts both the first and the current day, 25
    // February to 4 March, which gives the 8 days expected in `planPageAsksOnceWithTheTicket`.
    info.insert("JoinDatetime", "2015-02-25T09:00:00");
    info.insert("UserBase", QJsonObject{{"Id", 1024}, {"Username", "小美"}, {"Sex", sex}});
    info.insert("DataCount", QJsonObject{{"Exp", exp}});
    info.insert("NewBodyParam", QJsonObject{{"Weight", 58.6}, {"Shengao", 160}, {"LossWeight", 4.4}});
    content.insert("UserInfo", info);
    // Having no plan is expressed as a plan object whose id is 0, not as a missing key; the page
    // then reports `haveFitnessWay()` as false.
    QJsonObject way{{"UserFitnessWayId", 0}};
    if (plan)
        way = QJsonObject{{"UserFitnessWayId", plan->id},       {"FitnessWayId", 12},
                          {"FitnessWayTitle", "轻断食-燃脂期"}, {"FitnessWayEndDatetime", plan->end},
                          {"IsComplete", plan->complete},       {"Days", 21},
                          {"ThisDay", plan->thisDay},           {"LossWeight", 0.8}};
    content.insert("UserFitnessWay", way);
    content.insert("EmergencyNotice", notice);
    return content;
}

// The server's reply for the day: 2 of 5 tasks done, 1200 eaten and 300 burnt. With `next` false
// the key `NextTask` stays present but holds null, the form used when nothing is left to do.
QJsonObject figures(bool next = true)
{
    QJsonObject f{{"FoodHeat", 1200}, {"SportHeat", 300}, {"AllTaskCount", 5}, {"ExecutedTaskCount", 2}};
    f.insert("NextTask",
             next ? QJsonValue(QJsonObject{{"Hour", 7}, {"Minute", 5}, {"Title", "喝一杯温水"}}) : QJsonValue::Null);
    return f;
}

// Every label text shown on the page (hidden ones left out).
QStringList shownTexts(ui::ViewController *screen)
{
    // `isVisibleTo` asks whether a label would show if the page itself did, so a label inside a
    // hidden panel is dropped even when the label was not hidden itself, and the result does not
    // depend on the window being on screen.
    QStringList out;
    for (ui::Label *l : screen->view()->findChildren<ui::Label *>())
        if (l->isVisibleTo(screen->view()))
            out << l->text();
    return out;
}

// The home as the first tab shows it, marked for refresh.
struct Home
{
    Home()
    {
        // Has to come before the stage is built: the first appearance reads this flag to decide
        // whether to ask the server.
        SaveData::setAllTabbarNeedRefresh();
        home = new RenwuDefaultViewController;
        home->setTitle(QStringLiteral("减肥"));
        stage = std::make_unique<Stage>(home);
        stage->nav->navigationBar()->setBarTintColor(Function::getColorForNavBg());
    }
    ui::ViewController *top() const { return stage->nav->topViewController(); }
    // A `QPointer` does not own the page and turns null once the page is deleted, so a test that
    // outlives it sees null and not a dangling pointer.
    QPointer<RenwuDefaultViewController> home;
    std::unique_ptr<Stage> stage;
};

// The home's figures with the given counts of today's tasks.
QJsonObject counts(int all, int done)
{
    QJsonObject f = figures();
    f.insert("AllTaskCount", all);
    f.insert("ExecutedTaskCount", done);
    return f;
}

// The share of the progress bar the fill covers, as drawn.
qreal drawnFill(RenwuDefaultViewController *home)
{
    // The search covers the whole page and insists on exactly one bar. With none or several it
    // returns -1, which no share from 0 to 1 can match, so `fillShows` fails instead of measuring
    // the wrong bar.
    const QList<ZDProgressView *> bars = home->view()->findChildren<ZDProgressView *>();
    if (bars.size() != 1)
        return -1;
    return bars.first()->oneView()->frame().width() / bars.first()->frame().width();
}

// Whether the fill covers `done` of `all` (to a hundredth of a point on a phone-wide bar).
bool fillShows(RenwuDefaultViewController *home, int all, int done)
{
    // `all` must not be zero. The cast keeps the division from being done in integers, where 1 of
    // 4 would give 0 instead of 0.25.
    return qAbs(drawnFill(home) - qreal(done) / all) < 1e-4;
}

// The meta object gives the run-time class, so tests can compare a pushed screen by name without
// including its header.
QString screenName(ui::ViewController *screen)
{
    return QString::fromLatin1(screen->metaObject()->className());
}

bool loginOffered()
{
    // The offer is recognised by its exact title, so another sheet on top, or none, counts as no
    // offer.
    ui::AlertController *sheet = bodyscreen::topSheet();
    return sheet && sheet->title() == QStringLiteral("您好，此功能需要登录后才能进行相关操作。");
}

} // namespace

// The task home against a fake server: what it asks, what it shows and
// where each control leads.
class TaskHomeTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Leaves no user logged in, so a test that does not call `logIn` runs as a guest.
        resetStage();
        sys::Clock::setNow(kNow);
        // These settings outlive a single test. A leftover cycle entry would fill the cycle card,
        // and a leftover entry under the version would silence the rating prompt in the next data
        // row.
        for (const QString &key :
             {SaveData::kMcLastData, SaveData::kMcCycle, SaveData::kMcDays, StaticData::getLocalVersion()})
            SaveData::removeValueFromSettingWithName(key);
        m_social = zt::FakeServices::installSocial();
        m_analytics = zt::FakeServices::installAnalytics();
        m_server = zt::FakeServices::serve();
        // The default reply. A test that needs other figures registers its own for the same path
        // before the page asks.
        m_server->json("GET", kHomePath, ok(figures()));
    }
    void cleanup()
    {
        // Alerts and sheets are looked up globally, so one left open would be found by the next
        // test.
        bodyscreen::closeAlerts();
        m_server.reset();
        sys::Clock::reset();
    }

    // With a user and a plan, the first appearance sends one request carrying the login ticket,
    // and the plan panel takes the place of the selection panel. The texts mix both sources:
    // weight and plan from the user state, next task and calories from the reply.
    void planPageAsksOnceWithTheTicket()
    {
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QCOMPARE(m_server->requestCount(kHomePath), 1);
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("ticket-abc"));
        QVERIFY(h.home->haveFitnessWay());
        QVERIFY(h.home->planView()->isVisibleTo(h.home->view()));
        QVERIFY(!h.home->selectView()->isVisibleTo(h.home->view()));
        const QStringList texts = shownTexts(h.home);
        for (const char *text :
             {"最新体重 58.6 公斤", "您已坚持8天，瘦了4.4公斤", "轻断食", "燃脂期，第3天(共21天)，减了0.8公斤",
              "下一任务", "07:05 喝一杯温水", "摄入1200大卡", "消耗300大卡"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        // The age passed is 25, that is 2015 minus 1990. By `kNow` the May birthday has not come
        // yet, so counting full years would give 24 and a different figure.
        const int bmr = Function::getBmrWithAge(25, "女", 160, 58.6f);
        // The day's deficit is the basal rate minus food plus sport. With 1200 eaten and 300
        // burnt, the label shows the basal rate less 900.
        QVERIFY(texts.contains(QString("今日亏空 %1 大卡").arg(bmr - 1200 + 300)));
        QVERIFY(!h.home->banner());
        zt::shoot(&h.stage->window, "home_plan");

        // Another appearance reads the flag: unset, nothing is asked again.
        h.home->viewWillAppear(false);
        QCOMPARE(m_server->requestCount(kHomePath), 1);
        // With the flag raised again, the same call to `viewWillAppear` does send a request,
        // bringing the count to 2.
        SaveData::setAllTabbarNeedRefresh();
        h.home->viewWillAppear(false);
        QTRY_COMPARE(m_server->requestCount(kHomePath), 2);
    }

    // No wait is needed here: a guest's page is built without the server, so the scroll view
    // exists as soon as `Home` does. The banner doubles as the way to the login screen.
    void guestSeesTheBannerAndNoRequest()
    {
        Home h;
        QVERIFY(h.home->rootScrollView());
        QCOMPARE(m_server->requestCount(kHomePath), 0);
        QVERIFY(h.home->banner());
        QCOMPARE(h.home->banner()->titleForState(ui::ControlState::Normal), QString("您尚未登录，请先登录"));
        QVERIFY(h.home->cycleCard()->isHidden());
        QVERIFY(h.home->selectView()->isVisibleTo(h.home->view()));
        const QStringList texts = shownTexts(h.home);
        QVERIFY(texts.contains("登录后可记录饮食和运动情况"));
        QVERIFY(texts.contains("登录后会计算出你的基础代谢和燃脂心率情况"));
        zt::shoot(&h.stage->window, "home_guest");
        h.home->banner()->sendActionsForTouchUpInside();
        QCOMPARE(h.top()->title(), QString("登录"));
    }

    void emergencyNoticeBannerOpensTheNotice()
    {
        // No plan is given, which shows that the notice banner does not depend on one.
        logIn(homeState("女", std::nullopt, 0, QJsonObject{{"Title", "社区维护通知"}, {"Content", "周六升级"}}));
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QCOMPARE(h.home->banner()->titleForState(ui::ControlState::Normal), QString("社区维护通知"));
        QVERIFY(!h.home->haveFitnessWay());
        zt::shoot(&h.stage->window, "home_no_plan");
        h.home->banner()->sendActionsForTouchUpInside();
        QCOMPARE(screenName(h.top()), QString("EmergencyNoticeViewController"));
        QCOMPARE(h.top()->title(), QString("通知"));
    }

    // The end date is the day before `kNow` and the plan is not complete, so the summary is pushed
    // over the home during its first appearance. The home stops there: it builds no scroll view
    // and sends no request.
    void endedUnfinishedPlanPushesItsSummary()
    {
        Plan ended;
        ended.end = "2015-03-03T00:00:00";
        logIn(homeState("女", ended));
        Home h;
        auto *end = qobject_cast<RenwuZhouqiEndViewController *>(h.top());
        QVERIFY(end);
        QCOMPARE(end->title(), QString("减肥计划已结束"));
        // Going back is blocked when the summary comes up by itself. The same screen opened from
        // the plan menu allows it, see `planMenuFollowsThePlan`.
        QVERIFY(end->stopBack());
        QCOMPARE(end->userFitnessWayId(), 7);
        QVERIFY(!h.home->rootScrollView());
        QCOMPARE(m_server->requestCount(kHomePath), 0);
    }

    void planEndingTodayOrFinishedIsNoSummary()
    {
        Plan today;
        // A date without a time, whose midnight is already nine hours past at `kNow`. The plan
        // still has to count as running, so the comparison must go by day and not by moment.
        today.end = "2015-03-04";
        logIn(homeState("女", today));
        Home running;
        QTRY_VERIFY(running.home->rootScrollView());
        QVERIFY(running.home->haveFitnessWay());

        Plan finished;
        // Ended three days ago, but marked complete. That suppresses the summary, and the page
        // offers the choice of a new plan as if there were none.
        finished.end = "2015-03-01T00:00:00";
        finished.complete = true;
        logIn(homeState("女", finished));
        Home done;
        QTRY_VERIFY(done.home->rootScrollView());
        QVERIFY(!done.home->haveFitnessWay());
        QVERIFY(done.home->selectView()->isVisibleTo(done.home->view()));
    }

    // The page is kept while the user state changes beneath it. The raised flag and the next
    // appearance are enough to swap the selection panel for the plan panel, without building a new
    // page.
    void planPicked_upLaterShowsItsPanel()
    {
        logIn(homeState("女", std::nullopt));
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QVERIFY(!h.home->planView()->isVisibleTo(h.home->view()));
        logIn(homeState());
        SaveData::setAllTabbarNeedRefresh();
        h.home->viewWillAppear(false);
        QTRY_VERIFY(h.home->planView()->isVisibleTo(h.home->view()));
        QTRY_VERIFY(shownTexts(h.home).contains("07:05 喝一杯温水"));
    }

    void allDoneAndReloads()
    {
        QJsonObject done = figures(false);
        // Together with the null next task this makes 5 of 5 done, the case in which the page
        // replaces the next-task lines with a closing message.
        done.insert("ExecutedTaskCount", 5);
        m_server->json("GET", kHomePath, ok(done));
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QVERIFY(shownTexts(h.home).contains("今日任务已全部完成"));
        QVERIFY(!shownTexts(h.home).contains("下一任务"));
        // A redraw asks nothing; a reload asks again; NO does neither.
        h.home->reloadThePage(true);
        h.home->reloadTheData(false);
        QCOMPARE(m_server->requestCount(kHomePath), 1);
        h.home->reloadTheData(true);
        QTRY_COMPARE(m_server->requestCount(kHomePath), 2);
    }

    // The fill follows the share of tasks done, also when the bar's text
    // reads the same before and after (a task added and one done).
    void progressFillFollowsTheDoneShare_data()
    {
        QTest::addColumn<QPoint>("before"); // (all, done)
        QTest::addColumn<QPoint>("after");
        QTest::addColumn<QString>("text");
        // The text shows `all` minus `done`. Here it drops from 4 to 3 while the fill grows from 0
        // to a quarter.
        QTest::newRow("a first result") << QPoint(4, 0) << QPoint(4, 1) << "今日还有3个任务未完成";
        // Both 4 - 0 and 5 - 1 leave 4 tasks, so the text stays put while the fill must go from 0
        // to 0.2.
        QTest::newRow("a task added and one done") << QPoint(4, 0) << QPoint(5, 1) << "今日还有4个任务未完成";
        // One task is left before and after, yet the fill must move from 0.5 to 0.75.
        QTest::newRow("two added, two done") << QPoint(2, 1) << QPoint(4, 3) << "今日还有1个任务未完成";
        QTest::newRow("a result taken back") << QPoint(4, 2) << QPoint(4, 1) << "今日还有3个任务未完成";
        // The fill must also shrink under an unchanged text: 2 of 4 is 0.5, 1 of 3 about 0.33,
        // with 2 tasks left both times.
        QTest::newRow("a result taken back, a task gone") << QPoint(4, 2) << QPoint(3, 1) << "今日还有2个任务未完成";
    }
    void progressFillFollowsTheDoneShare()
    {
        QFETCH(QPoint, before);
        QFETCH(QPoint, after);
        QFETCH(QString, text);
        m_server->json("GET", kHomePath, ok(counts(before.x(), before.y())));
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        // Waits for the old share first, so the later check proves a change and not just a first
        // drawing. On failure the measured share is printed.
        QTRY_VERIFY2(fillShows(h.home, before.x(), before.y()), qPrintable(QString::number(drawnFill(h.home))));

        m_server->json("GET", kHomePath, ok(counts(after.x(), after.y())));
        h.home->reloadTheData(true);
        QTRY_VERIFY(shownTexts(h.home).contains(text));
        // This needs its own wait: where the text is the same before and after, the check above
        // passes on the old page, before the new reply has arrived.
        QTRY_VERIFY2(fillShows(h.home, after.x(), after.y()), qPrintable(QString::number(drawnFill(h.home))));
        // Turns the row's tag into a file name: "two added, two done" becomes
        // `home_progress_two_added_two_done`.
        zt::shoot(&h.stage->window, "home_progress_" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    }

    void cycleCardFollowsTheUser()
    {
        // With a 28-day cycle, day offset 23 is the third of the last seven offsets, 21 to 27,
        // which matches the "3/7" expected below. The stored lengths carry their unit, "28天" and
        // "5天", while the card shows the bare "5".
        SaveData::setValueToSettingWithName(SaveData::kMcLastData, "2015-02-09"); // 23 days ago
        SaveData::setValueToSettingWithName(SaveData::kMcCycle, "28天");
        SaveData::setValueToSettingWithName(SaveData::kMcDays, "5天");
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QVERIFY(!h.home->cycleCard()->isHidden());
        // Its bottom rule is one hairline, not a whole point.
        QCOMPARE(h.home->cycleCard()->frame().height(), 220 + ui::View::hairline());
        const QStringList texts = shownTexts(h.home);
        QVERIFY(texts.contains("您处于减肥水肿期(3/7天)"));
        QVERIFY(texts.contains("02月09日"));
        QVERIFY(texts.contains("5"));
        // The page height with the card is kept as the reference for both directions of the change
        // below.
        const qreal tall = h.home->rootScrollView()->contentSize().height();
        h.home->rootScrollView()->setContentOffset(h.home->rootScrollView()->maximumContentOffset());
        zt::shoot(&h.stage->window, "home_cycle_card");

        // A man: the card goes and the page is shorter, once.
        logIn(homeState("男"));
        h.home->viewWillAppear(false);
        // Redrawn twice on purpose: if the card's height were taken off at each redraw, the page
        // would end up shorter than `tall` by two cards.
        h.home->reloadThePage(true);
        h.home->reloadThePage(true);
        QVERIFY(h.home->cycleCard()->isHidden());
        QCOMPARE(h.home->rootScrollView()->contentSize().height(), tall - h.home->cycleCard()->frame().height());
        logIn(homeState());
        h.home->viewWillAppear(false);
        // Back to a woman's state, the card's height has to be added again exactly, so switching
        // to and fro leaves no drift in the page height.
        h.home->reloadThePage(true);
        QCOMPARE(h.home->rootScrollView()->contentSize().height(), tall);
    }

    void cycleCardWithoutSettingsOffersThem()
    {
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        // Makes sure labels were found at all; on an empty list the next check would pass without
        // proving anything.
        QVERIFY(shownTexts(h.home).isEmpty() == false);
        QVERIFY(!shownTexts(h.home).contains("月经提醒"));
        h.home->mcHelperOpenButtonClick();
        QTRY_VERIFY(h.home->presentedViewController());
    }

    void controlsLeadToTheirScreens_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("screen"); // "login": the log-in offer only
        QTest::addColumn<QString>("title");
        // One entry per control. Those with `needsLogin` yield a second row for a guest, so the 11
        // entries, 6 of them with the mark, make 17 rows.
        const struct
        {
            const char *operation, *screen, *title;
            bool needsLogin;
        } rows[] = {
            {"quxian", "QuxianViewController", "曲线", true},
            {"recordWeight", "RenwuRecordWeightViewController", "记录体重", true},
            {"fitnessWayHistory", "RenwuAllZhouqiViewController", "执行过的减肥计划", true},
            {"historyRecord", "FoodHistoryRecordViewController", "历史记录", true},
            // The diary titles itself with its day.
            {"calorieCalculator", "CalorieCalculatorViewController", "", true},
            {"foodBank", "FindFoodViewController", "食物库", false},
            {"fitnessTools", "ToolsViewController", "减肥工具", false},
            {"fitnessWayChange", "RenwuFangfaCategoriesViewController", "选择减肥方法", false},
            {"executeTask", "RenwuViewController", "今日任务", false},
            {"fitnessWayShow", "RenwuFangfaDetailViewController", "详情", false},
            {"taskPreview", "RenwuPreviewViewController", "任务预览", true},
        };
        for (const auto &r : rows) {
            QTest::addRow("%s logged in", r.operation) << r.operation << true << r.screen << r.title;
            if (r.needsLogin)
                QTest::addRow("%s guest", r.operation) << r.operation << false << "login" << QString();
        }
    }
    void controlsLeadToTheirScreens()
    {
        QFETCH(QString, operation);
        QFETCH(bool, loggedIn);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        if (loggedIn)
            logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        // Calls the page's method directly instead of pressing a button, so the check is about
        // where the operation leads and not about the layout.
        callOperation(h.home, operation);
        if (screen == "login") {
            QVERIFY(loginOffered());
            // A refused guest must stay on the home, with nothing pushed behind the offer.
            QCOMPARE(h.top(), static_cast<ui::ViewController *>(h.home));
            return;
        }
        QTRY_COMPARE(screenName(h.top()), screen);
        // An empty title means the title is not checked, as for the diary, whose title depends on
        // the day.
        if (!title.isEmpty())
            QCOMPARE(h.top()->title(), title);
        QVERIFY(h.top()->hidesBottomBarWhenPushed());
    }

    // A guest gets two things at once, the login sheet and the alert asking for a plan; a
    // logged-in user without a plan gets just the alert. In both cases no preview opens.
    void taskPreviewNeedsAPlan()
    {
        Home guest;
        guest.home->taskPreview();
        QVERIFY(loginOffered());
        QCOMPARE(bodyscreen::alertMessages().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->title(), QString("需要先定制一个减肥计划。"));
        // Clears the guest's sheet and alert, which would otherwise be counted in the second half
        // of the test.
        bodyscreen::closeAlerts();

        logIn(homeState("女", std::nullopt));
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        h.home->taskPreview();
        QVERIFY(!loginOffered());
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(h.top(), static_cast<ui::ViewController *>(h.home));
    }

    void tomorrowsPlanOpensTomorrowsTasks()
    {
        Plan tomorrow;
        // Day 0 changes both the plan line, which says it starts tomorrow, and the title of the
        // task screen, which reads "今日任务" for a plan already under way.
        tomorrow.thisDay = 0;
        logIn(homeState("女", tomorrow));
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QVERIFY(shownTexts(h.home).contains("燃脂期，明天开始(共21天)，减了0.8公斤"));
        h.home->executeTask();
        QCOMPARE(h.top()->title(), QString("明日任务"));
        auto *tasks = qobject_cast<RenwuViewController *>(h.top());
        // The task screen must report back to this very home so that it can reload. The cast
        // yields the delegate part of the object, the same pointer type the getter returns.
        QCOMPARE(tasks->delegateReload(), static_cast<ReloadTheDataDelegate *>(h.home));
    }

    void planMenuFollowsThePlan()
    {
        logIn(homeState());
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        QCOMPARE(h.home->menuTitles(), (QStringList{"更换计划", "放弃计划", "历史计划"}));
        QVERIFY(h.home->menuButton());
        h.home->menuButton()->sendActionsForTouchUpInside();
        QVERIFY(ui::PopupMenu::current());
        QCOMPARE(ui::PopupMenu::current()->itemButtons().size(), 3);
        zt::shoot(&h.stage->window, "home_plan_menu");
        // Index 1 is the second title, "放弃计划". It opens the summary screen under another title and
        // with the way back left open.
        ui::PopupMenu::current()->pressItemAtIndex(1);
        QTRY_VERIFY(!ui::PopupMenu::current());
        auto *end = qobject_cast<RenwuZhouqiEndViewController *>(h.top());
        QVERIFY(end);
        QCOMPARE(end->title(), QString("放弃减肥计划"));
        QVERIFY(!end->stopBack());

        logIn(homeState("女", std::nullopt));
        Home none;
        QTRY_VERIFY(none.home->rootScrollView());
        QCOMPARE(none.home->menuTitles(), (QStringList{"定制计划", "历史计划"}));
        none.home->showMenu(none.home->menuButton());
        // Without a plan the menu has two entries and index 0 is "定制计划", so the same index means
        // something else than in the menu of a running plan.
        ui::PopupMenu::current()->pressItemAtIndex(0);
        QCOMPARE(none.top()->title(), QString("选择减肥方法"));

        // A guest has no menu.
        resetStage();
        Home guest;
        QVERIFY(!guest.home->menuButton());
    }

    // The rows sit on both sides of the limit: 10 points do not ask, 11 do. Button 0 refuses and
    // button 1 opens the store.
    void ratingPromptOncePerVersion_data()
    {
        QTest::addColumn<int>("exp");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("opensStore");
        QTest::newRow("exp 11, refused") << 11 << true << 0 << false;
        QTest::newRow("exp 11, to the review") << 11 << true << 1 << true;
        QTest::newRow("exp 10") << 10 << false << 0 << false;
    }
    void ratingPromptOncePerVersion()
    {
        QFETCH(int, exp);
        QFETCH(bool, asks);
        QFETCH(int, button);
        QFETCH(bool, opensStore);
        // The application object is shared between rows, so addresses opened by an earlier one
        // must be dropped before the comparison.
        ui::Application::sharedApplication()->clearOpenedURLs();
        logIn(homeState("女", Plan(), exp));
        Home h;
        QTRY_VERIFY(h.home->rootScrollView());
        h.home->appWillEnterForegroundNotificationMethod();
        QCOMPARE(ui::AlertView::visibleAlerts().size(), asks ? 1 : 0);
        if (!asks)
            return;
        ui::AlertView *alert = ui::AlertView::visibleAlerts().first();
        QCOMPARE(alert->title(), QString("软件评价"));
        alert->pressButtonAtIndex(button);
        // Either answer stores "ok" under the local version, so a refusal also ends the asking.
        // That entry is why the second return to the foreground shows no alert, and a new version,
        // having a new key, would ask again.
        QCOMPARE(SaveData::stringValue(StaticData::getLocalVersion()), QString("ok"));
        const QList<QUrl> review{QUrl("itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                      "viewContentsUserReviews?type=Purple+Software&id=1010101010")};
        QCOMPARE(ui::Application::sharedApplication()->openedURLs(), opensStore ? review : QList<QUrl>{});
        h.home->appWillEnterForegroundNotificationMethod();
        QCOMPARE(ui::AlertView::visibleAlerts().size(), 0);
    }

    // Pulling the page down makes the offset negative. The limit is exclusive: on a screen 480
    // points high, -320 still shows nothing and -321 shows the lines; letting the page return
    // hides them again.
    void luckyLinesShowWhenPulledFarDown()
    {
        Home h;
        ui::ScrollView *page = h.home->rootScrollView();
        const qreal twoThirds = Function::getScreenHeight(h.home) * 2 / 3;
        page->setContentOffset(QPointF(0, -twoThirds));
        QVERIFY(!shownTexts(h.home).contains("幸运将一生伴随着你。"));
        page->setContentOffset(QPointF(0, -twoThirds - 1));
        QVERIFY(shownTexts(h.home).contains("幸运将一生伴随着你。"));
        page->setContentOffset(QPointF(0, 0));
        QVERIFY(!shownTexts(h.home).contains("幸运将一生伴随着你。"));
    }

    void inviteSharesTheApp()
    {
        Home h;
        // The handler is called without a sender, so it has to work without looking at one.
        h.home->handleLeftItemClickEvent(nullptr);
        QCOMPARE(m_analytics->events.last(), QString("weightRankInviteFriends"));
        QCOMPARE(m_social->shares.size(), 1);
        QCOMPARE(m_social->shares.first().channels, (QStringList{"sina", "wxtimeline", "wxsession", "qq"}));
        QCOMPARE(m_social->wechatMessageType, 4);
        QCOMPARE(m_social->shareUrl, WeightRankViewController::invitationLink());
    }

private:
    // Maps the names used in the data rows to the page's methods, since a data column carries a
    // string more easily than a member pointer. A name that is not in the table yields an empty
    // function, and calling that throws, so a new row needs an entry here too.
    static void callOperation(RenwuDefaultViewController *home, const QString &name)
    {
        static const QHash<QString, std::function<void(RenwuDefaultViewController *)>> kOperations{
            {"quxian", &RenwuDefaultViewController::quxian},
            {"recordWeight", &RenwuDefaultViewController::recordWeight},
            {"fitnessWayHistory", &RenwuDefaultViewController::fitnessWayHistory},
            {"historyRecord", &RenwuDefaultViewController::historyRecord},
            {"calorieCalculator", &RenwuDefaultViewController::calorieCalculator},
            {"foodBank", &RenwuDefaultViewController::foodBank},
            {"fitnessTools", &RenwuDefaultViewController::fitnessTools},
            {"fitnessWayChange", &RenwuDefaultViewController::fitnessWayChange},
            {"executeTask", &RenwuDefaultViewController::executeTask},
            {"fitnessWayShow", &RenwuDefaultViewController::fitnessWayShow},
            {"taskPreview", &RenwuDefaultViewController::taskPreview},
        };
        kOperations.value(name)(home);
    }

    std::shared_ptr<zt::FakeSocialService> m_social;
    std::shared_ptr<zt::FakeAnalytics> m_analytics;
    std::unique_ptr<zt::FakeServer> m_server;
};

// The class declares `Q_OBJECT` in a source file and not in a header, so its generated `.moc` has
// to be included after the class definition, as below.
ZELVARA_TEST(TaskHomeTest)
#include "tst_TaskHome.moc"
