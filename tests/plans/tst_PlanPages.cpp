/*
 * Drives the plan screens as whole pages: a test registers canned replies with a fake server,
 * pushes a screen onto a navigation stack, waits for it to load, then checks rows, labels, sent
 * requests and the screen on top. Replies have to be registered before the push or tap that
 * triggers the request. The server and the saved settings are shared state, which init() prepares
 * before a test and cleanup() clears after it. Waiting checks (QTRY_...) settle the page first,
 * and the plain checks after them rely on that.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/RenwuDayViewController.h"
#include "plans/RenwuFangfaCategoriesViewController.h"
#include "plans/RenwuFangfaSelectViewController.h"
#include "plans/RenwuZhouqiEndViewController.h"
#include "plans/RenwuZhouqiViewController.h"

#include "app/util/Function.h"

#include "platform/net/NetworkActivity.h"
#include "platform/ui/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace {

const QString kWayPath = QStringLiteral("/api/Mobile_FitnessWay");
// Serves three requests: GET with one datetime gives a day's tasks, GET with a start and an end
// gives a plan's days, and DELETE removes a plan. Request counts on this path therefore mix
// methods.
const QString kPlanPath = QStringLiteral("/api/Mobile_UserFitnessWay");
const QString kEndPath = QStringLiteral("/api/Mobile_UserFitnessWayComplete");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
using Pairs = QList<QPair<QString, QString>>;

// The count ends up in the row as text, so 2 is shown as "（共2个）". The null image makes a row cope
// without a picture address.
QJsonObject categorie(int id, const QString &title, int count)
{
    return {{"Id", id}, {"Title", title}, {"Content", "说明"}, {"Image", QJsonValue::Null}, {"FitnessWayCount", count}};
}

// The id is derived from the rank (rank 0 gives id 1), so states in one group need different ranks
// to have different ids.
QJsonObject state(const QString &title, int rank)
{
    return {{"Id", rank + 1}, {"Title", title}, {"Summary", "概要"}, {"Rank", rank}, {"Clock", QJsonValue::Null}};
}

// Answers "-" when the tag is absent, belongs to something other than a label, or the label itself
// is hidden, so one comparison covers "nothing shown here". The parent must really be a ui::View,
// because the static_cast does not check it.
QString text(QWidget *parent, int tag)
{
    auto *label = qobject_cast<ui::Label *>(static_cast<ui::View *>(parent)->viewWithTag(tag));
    return label && !label->isHidden() ? label->text() : QString("-");
}

// Searches the whole tree below the parent, and includes hidden labels too, so a match proves that
// a text was set but not that it is visible.
QStringList labelTexts(QWidget *parent)
{
    QStringList out;
    for (ui::Label *label : parent->findChildren<ui::Label *>())
        out << label->text();
    return out;
}

// Uses button 0, which is the cancelling one in the delete question, so clearing a leftover alert
// does not confirm a deletion.
void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

// Stands in for the screen that opened a plan. It is both the root of the stack and the reload
// delegate, so one object shows whether it was told and whether the page returned to it.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    // Keeps each call in order rather than a flag, so a second, unwanted notification would show
    // up as a longer list.
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

// The title sits at the top level, while id, dates and weight are nested under UserFitnessWay. The
// plan page builds its query from these dates, cut to the day: "2015-03-01T00:00:00" is sent as
// "2015-03-01".
Period plan(int id)
{
    return Period::initWithAttributes(
        QJsonObject{{"Title", "轻断食"},
                    {"UserFitnessWay", QJsonObject{{"Id", id},
                                                   {"StartDateTime", "2015-03-01T00:00:00"},
                                                   {"EndDateTime", "2015-03-03T00:00:00"},
                                                   {"LossWeight", 1.25}}}});
}

} // namespace

// The method categories with their tip, one past day, a past plan's page
// and the plan end page, as a user meets them against a fake server.
class PlanPagesTest : public QObject
{
    Q_OBJECT
private:
    // Lives for one test: created in init() and released in cleanup(), so recorded requests and
    // routes do not carry over into the next one.
    std::unique_ptr<zt::FakeServer> m_server;

    // Hands back the same pointer with its own type, so a test can create, push and keep a screen
    // in one line. Whatever the first request depends on, such as a date or plan id, must be set
    // on the screen before calling this.
    template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen, const QString &title)
    {
        screen->setTitle(title);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    // Qt Test calls this before each test function and each data row. Without removing the tip
    // setting, a tip dismissed in an earlier test or run would keep the first-visit tip from
    // appearing.
    void init()
    {
        basescreen::resetStage();
        SaveData::removeValueFromSettingWithName(SaveData::kTipsFangfaCategorie1);
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        // Registered for all tests because ending a plan, or deleting the running one, reads the
        // user state again. Tests count the requests on this path to see whether that refresh
        // happened.
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
    }
    // Also runs after a failed check, so an alert that a test left open cannot be counted by the
    // next test's visibleAlerts().
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Covers the first visit from load to tip to chooser, then a second visit. The served list has
    // three groups, the middle one without categories, to show that empty groups take up no
    // section.
    void methodCategoriesListGroupsAndTipOnce()
    {
        m_server->json(
            "GET", kWayPath,
            basescreen::ok(QJsonObject{
                {"FitnessWayCategories",
                 QJsonArray{
                     QJsonObject{{"FitnessWayCategoryTitle", "饮食调整"},
                                 {"FitnessWayCategories", QJsonArray{categorie(11, "轻断食", 3),
                                                                     categorie(12, "一个很长很长很长的分类名字", 2)}}},
                     QJsonObject{{"FitnessWayCategoryTitle", "空组"}, {"FitnessWayCategories", QJsonArray()}},
                     QJsonObject{{"FitnessWayCategoryTitle", "运动"},
                                 {"FitnessWayCategories", QJsonArray{categorie(21, "快走", 1)}}}}}}));
        basescreen::Stage stage(new RootViewController);
        auto *screen = new RenwuFangfaCategoriesViewController;
        // Set only so that it can be found again on the chooser further down: the list has to pass
        // it on.
        screen->setHaveFitnessWay(true);
        push(stage, screen, "选择减肥方法");
        // The checks below do not wait, so this also relies on the tip coming up only once the
        // list is there.
        QTRY_VERIFY(screen->rookieTipsRootView());
        QVERIFY(m_server->lastRequest().queryItems.isEmpty());
        // Three groups were served and "空组" is dropped, which leaves "饮食调整" as section 0 and "运动"
        // as section 1.
        QCOMPARE(screen->tableView()->numberOfSections(), 2);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        // The second row has the long name, the case in which a count placed at a fixed position
        // would overlap it.
        ui::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, 1});
        auto *name = qobject_cast<ui::Label *>(cell->viewWithTag(RenwuFangfaCategoriesViewController::NameTag));
        auto *count = qobject_cast<ui::Label *>(cell->viewWithTag(RenwuFangfaCategoriesViewController::CountTag));
        // The count follows the name, however long.
        QCOMPARE(count->frame().x(), name->frame().right());
        QCOMPARE(count->text(), QString("（共2个）"));
        // The tip covers the navigation bar too.
        QCOMPARE(screen->rookieTipsRootView()->parentWidget(), stage.nav->view());
        zt::shoot(&stage.window, "method_categories_tip");

        // Sent to the window rather than to a widget, so it lands on whatever lies on top at that
        // point. Near the top left corner this is the navigation bar's area, which the tip has to
        // cover for the click to close it.
        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!screen->rookieTipsRootView());
        // Closing the tip is what stores this value, and the stored value is what keeps the tip
        // away on the later visit.
        QCOMPARE(SaveData::stringValue(SaveData::kTipsFangfaCategorie1), QString("ok"));
        zt::shoot(&stage.window, "method_categories");

        // A row opens the chooser of its category.
        screen->tableViewDidSelectRowAtIndexPath(screen->tableView(), {1, 0});
        // Section 1, row 0 is "快走" with id 21. If the empty group still counted when rows are
        // mapped to data, the tap would look for its category in the wrong group.
        auto *chooser = qobject_cast<RenwuFangfaSelectViewController *>(stage.nav->topViewController());
        QVERIFY(chooser);
        QCOMPARE(chooser->title(), QString("选择阶段"));
        QCOMPARE(chooser->fitnessWayCategoryId(), 21);
        QCOMPARE(chooser->fitnessWayCategorie().title(), QString("快走"));
        QVERIFY(chooser->haveFitnessWay());
        QVERIFY(!chooser->isChaKan());

        // Seen once: a later visit shows no tip.
        stage.nav->popViewControllerAnimated(false);
        auto *again = push(stage, new RenwuFangfaCategoriesViewController, "选择减肥方法");
        // Waits for the data, not for the tip: checking for a missing tip before the load is done
        // would pass even if one were about to appear.
        QTRY_COMPARE(again->dataList().size(), 2);
        QVERIFY(!again->rookieTipsRootView());
    }

    // A refused load must leave the tip unspent and the table empty, with the server's answer
    // raised as one alert.
    void methodCategoriesErrorShowsNoTip()
    {
        m_server->json("GET", kWayPath, basescreen::refused({{"ErrorMessage", "稍后再试"}}));
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new RenwuFangfaCategoriesViewController, "选择减肥方法");
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QVERIFY(!screen->rookieTipsRootView());
        QCOMPARE(screen->tableView()->numberOfSections(), 0);
    }

    // Three groups are served, one of them empty, so two titles remain, with the daily tasks ahead
    // of the user's own. The ranks 0, 1, 3 and 5 pick out the different star cases.
    void pastDayShowsGroupsInOrderWithStars()
    {
        m_server->json("GET", kPlanPath,
                       basescreen::ok(QJsonObject{
                           {"DefineTasks", QJsonArray{state("自定", 5)}},
                           {"ImportantTasks", QJsonArray()},
                           {"RepeatTasks", QJsonArray{state("喝水", 0), state("快走", 1), state("早睡", 3)}}}));
        basescreen::Stage stage(new RootViewController);
        auto *day = new RenwuDayViewController;
        // The date has to be known before the push, because it goes into the query of the page's
        // first request.
        day->setDatetime("2015-03-02");
        push(stage, day, "03月02日");
        QTRY_COMPARE(day->titleList().size(), 2);
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"datetime", "2015-03-02"}}));
        QCOMPARE(day->titleList().at(0).value("title").toString(), QString("日常任务"));
        QCOMPARE(day->titleList().at(1).value("title").toString(), QString("自定义任务"));
        zt::shoot(&stage.window, "past_day");

        // Lit stars per result: none shown for 0, three at most.
        const QList<QPair<ui::IndexPath, int>> expected{{{0, 0}, -1}, {{0, 1}, 1}, {{0, 2}, 3}, {{1, 0}, 3}};
        // Expected values follow the served ranks: 0 hides the stars (-1), 1 lights one, 3 lights
        // three, and the rank 5 of "自定" is capped at three.
        for (const auto &[path, lights] : expected) {
            ui::TableViewCell *cell = day->tableView()->cellForRowAtIndexPath(path);
            QVERIFY(cell);
            ui::View *stars = cell->viewWithTag(RenwuDayViewController::StarsTag);
            QCOMPARE(stars->isHidden(), lights < 0);
            int on = 0;
            for (int i = 0; i < 3; ++i) {
                // The three star tags are consecutive numbers. A star counts as lit when its
                // pixels equal those of the "renwu_xing" picture, as no separate flag is read
                // here.
                auto *star = qobject_cast<ui::ImageView *>(stars->viewWithTag(RenwuDayViewController::Star1Tag + i));
                on += star->image().qimage() == ui::Image::named("renwu_xing").qimage();
            }
            // With hidden stars only the hiding matters; which pictures they hold is left open.
            if (lights >= 0)
                QCOMPARE(on, lights);
            // The last row of a group has no bottom line.
            const bool last = path.row == day->dataList().at(path.section).size() - 1;
            // Section 0 has three rows, so its line is missing at row 2 only. Section 1 has a
            // single row, which is first and last at once and so has no line.
            QCOMPARE(cell->viewWithTag(RenwuDayViewController::LineTag)->isHidden(), last);
        }
        // Row 0 has rank 0 and keeps the normal title colour, while row 1 with rank 1 counts as
        // done and is greyed.
        auto *openTitle = qobject_cast<ui::Label *>(
            day->tableView()->cellForRowAtIndexPath({0, 0})->viewWithTag(RenwuDayViewController::TitleTag));
        auto *doneTitle = qobject_cast<ui::Label *>(
            day->tableView()->cellForRowAtIndexPath({0, 1})->viewWithTag(RenwuDayViewController::TitleTag));
        QCOMPARE(openTitle->textColor(), Function::getColorForTitle1());
        QCOMPARE(doneTitle->textColor(), Function::colorWithHexString("#c6c2be"));
    }

    // The first day carries all its figures, the second a null weight and no counts, so both forms
    // of a row are seen in one list.
    void planPageListsDaysAndOpensOne()
    {
        m_server->json(
            "GET", kPlanPath,
            basescreen::ok(QJsonObject{{"ExecuteTaskCounts", QJsonArray{QJsonObject{{"Datetime", "2015-03-01T00:00:00"},
                                                                                    {"Weight", 58.25},
                                                                                    {"Good", 3},
                                                                                    {"Normal", 1},
                                                                                    {"GoodPercent", 75}},
                                                                        QJsonObject{{"Datetime", "2015-03-02T00:00:00"},
                                                                                    {"Weight", QJsonValue::Null}}}}}));
        basescreen::Stage stage(new RootViewController);
        auto *page = new RenwuZhouqiViewController;
        page->setPeriod(plan(501));
        push(stage, page, "执行情况");
        QTRY_COMPARE(page->dataList().size(), 2);
        // The dates are sent without their time, and the end comes before the start because the
        // pairs are recorded in the order of their names.
        QCOMPARE(m_server->lastRequest().queryItems,
                 (Pairs{{"endDatetime", "2015-03-03"}, {"startDatetime", "2015-03-01"}}));
        ui::TableViewCell *first = page->tableView()->cellForRowAtIndexPath({0, 0});
        QCOMPARE(text(first, RenwuZhouqiViewController::PercentTag), QString("完美度75%"));
        // 58.25 lies exactly halfway between 58.2 and 58.3 and is exact in binary, so this pins
        // the rounding: a formatter that rounds halves up would give 58.3.
        QCOMPARE(text(first, RenwuZhouqiViewController::WeightTag), QString("58.2"));
        QCOMPARE(text(first, RenwuZhouqiViewController::GoodTag), QString("完美:3"));
        ui::TableViewCell *second = page->tableView()->cellForRowAtIndexPath({0, 1});
        // A null weight must not turn into "0.0" here; number and unit disappear together, which
        // text() reports as "-".
        QCOMPARE(text(second, RenwuZhouqiViewController::WeightTag), QString("-"));
        QCOMPARE(text(second, RenwuZhouqiViewController::UnitTag), QString("-"));
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 0}).height(), 80.0);
        // The second row is also the last one, and it is 10 higher than the row before it.
        QCOMPARE(page->tableView()->rectForRowAtIndexPath({0, 1}).height(), 90.0);
        zt::shoot(&stage.window, "plan_page");

        page->tableViewDidSelectRowAtIndexPath(page->tableView(), {0, 1});
        auto *day = qobject_cast<RenwuDayViewController *>(stage.nav->topViewController());
        QVERIFY(day);
        // Both values come from the row's "2015-03-02T00:00:00": the title as month and day, the
        // date for the next request without its time.
        QCOMPARE(day->title(), QString("03月02日"));
        QCOMPARE(day->datetime(), QString("2015-03-02"));
    }

    // The two rows differ in whether the deleted plan is the one in the stored user state. Only
    // then is that state out of date and has to be read again.
    void deletingAPlanTellsTheHistory_data()
    {
        QTest::addColumn<int>("planId");
        QTest::addColumn<int>("stateRefreshes");
        QTest::newRow("a finished plan") << 501 << 0;
        QTest::newRow("the running plan") << 88 << 1; // the stored state's plan
    }
    // Asks for the deletion twice, first cancelling and then confirming, and follows the result:
    // request, notice to the opener, state refresh where needed, and return to the opener.
    void deletingAPlanTellsTheHistory()
    {
        QFETCH(int, planId);
        QFETCH(int, stateRefreshes);
        m_server->json("GET", kPlanPath, basescreen::ok(QJsonObject{{"ExecuteTaskCounts", QJsonArray()}}));
        m_server->json("DELETE", kPlanPath, basescreen::ok(QJsonValue::Null));
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *page = new RenwuZhouqiViewController;
        page->setPeriod(plan(planId));
        page->setDelegateReload(opener);
        push(stage, page, "执行情况");
        // Waits until the page's own load has been counted. From here on 1 is the baseline, and
        // any further request on this path comes from the delete button.
        QTRY_COMPARE(m_server->requestCount(kPlanPath), 1);

        // Cancelled: nothing is sent.
        page->handleRightItemClickEvent();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->title(), QString("确定要删除此计划吗？"));
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(0);
        QTRY_VERIFY(ui::AlertView::visibleAlerts().isEmpty());
        QCOMPARE(m_server->requestCount(kPlanPath), 1);

        page->handleRightItemClickEvent();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(1);
        // The list must hold exactly one true, so the opener is told once and not for the
        // cancelled attempt.
        QTRY_COMPARE(opener->reloads, QList<bool>{true});
        const zt::RecordedRequest del = m_server->requests(kPlanPath).last();
        QCOMPARE(del.method, QByteArray("DELETE"));
        QCOMPARE(del.queryItems, (Pairs{{"userFitnessWayId", QString::number(planId)}}));
        // Does not wait, so for the running plan the state request must already have reached the
        // server when the opener is told.
        QCOMPARE(m_server->requestCount(kStatePath), stateRefreshes);
        // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs.
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(opener));
    }

    // Follows the end page from load to finish. The note must be accepted before the state is read
    // again, and the page leaves the stack last.
    void planEndSendsTheNoteThenRefreshesAndPops()
    {
        m_server->json(
            "GET", kEndPath,
            basescreen::ok(QJsonObject{{"Title", "21天轻断食"},
                                       {"UserFitnessWay", QJsonObject{{"StartDateTime", "2015-03-01T00:00:00"},
                                                                      {"EndDateTime", "2015-03-21T00:00:00"},
                                                                      {"LossWeight", 2.25}}},
                                       {"Good", 14},
                                       {"Bad", 3}}));
        m_server->json("PUT", kEndPath, basescreen::ok(QJsonValue::Null));
        basescreen::Stage stage(new RootViewController);
        auto *end = new RenwuZhouqiEndViewController;
        end->setUserFitnessWayId(5021);
        push(stage, end, "放弃减肥计划");
        QTRY_VERIFY(end->sendButton());
        // The load sends the id twice under the same name, and the check keeps both; the PUT
        // further down sends it once.
        QCOMPARE(m_server->lastRequest().queryItems,
                 (Pairs{{"userFitnessWayId", "5021"}, {"userFitnessWayId", "5021"}}));
        const QStringList texts = labelTexts(end->scrollView());
        // Each entry must equal a whole label text. 2.25 is shown as "2.2", again an exact half,
        // and "0" belongs to a count that the reply leaves out.
        for (const char *expected : {"21天轻断食", "2015-03-01 ～ 2015-03-21", "2.2", "14", "0", "3"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        zt::shoot(&stage.window, "plan_end");

        // The placeholder goes with the first character and comes back.
        end->summary()->insertText("坚");
        // The placeholder is switched off by emptying its text, not by hiding the label, so its
        // text is what gets compared.
        QCOMPARE(end->placeholder()->text(), QString());
        end->summary()->setText(QString());
        // Called by hand so that the check does not depend on whether setText() itself reports a
        // change.
        end->textViewDidChange(end->summary());
        QCOMPARE(end->placeholder()->text(), RenwuZhouqiEndViewController::kPlaceholder);
        // Return alone inserts nothing.
        QVERIFY(!end->textViewShouldChangeTextInRangeReplacementText(end->summary(), {0, 0}, "\n"));
        // Only a replacement that is nothing but a line break is turned down; pasted text with a
        // break inside is let through.
        QVERIFY(end->textViewShouldChangeTextInRangeReplacementText(end->summary(), {0, 0}, "a\nb"));

        // An empty note is sent as it is; then the state, then the pop.
        end->handleButtonClickEvent();
        // Once the state request has arrived the PUT has been answered, so the last request on the
        // end path is the PUT and not the load.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        const zt::RecordedRequest put = m_server->requests(kEndPath).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryItems, (Pairs{{"userFitnessWayId", "5021"}}));
        // The field is present with an empty value, which differs from sending no field at all.
        QCOMPARE(put.formItems, (Pairs{{"Summary", ""}}));
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
    }

    // A refusal must cost the user nothing: the typed text stays, the page stays, and no state
    // refresh is sent.
    void planEndWithARefusedNoteStays()
    {
        m_server->json("GET", kEndPath, basescreen::ok(QJsonObject{{"Title", "计划"}}));
        m_server->json("PUT", kEndPath, basescreen::refused({{"ErrorMessage", "提交失败"}}));
        basescreen::Stage stage(new RootViewController);
        auto *end = new RenwuZhouqiEndViewController;
        end->setUserFitnessWayId(7);
        push(stage, end, "放弃减肥计划");
        QTRY_VERIFY(end->summary());
        // Nothing came: "0.0" and zero counts.
        QVERIFY(labelTexts(end->scrollView()).contains("0.0"));
        end->summary()->setText("坚持住了");
        end->handleButtonClickEvent();
        // The alert marks the refusal as handled. Only after it do the checks for zero state
        // requests and an unchanged stack mean anything.
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(m_server->requests(kEndPath).last().formValue("Summary"), QString("坚持住了"));
        QCOMPARE(end->summary()->text(), QString("坚持住了"));
        QCOMPARE(m_server->requestCount(kStatePath), 0);
        QCOMPARE(stage.nav->viewControllers().size(), 2);
    }

    // Uses a reply that never comes, unlike the refused ones above, and checks both buttons of the
    // failure view on a page with stopBack set.
    void endedPlanOffersRetryAndWayBackWhenItsLoadFails()
    {
        m_server->route("GET", kEndPath, zt::Reply::dropped());
        basescreen::Stage stage(new RootViewController);
        auto *end = new RenwuZhouqiEndViewController;
        end->setUserFitnessWayId(5021);
        end->setStopBack(true);
        push(stage, end, "减肥计划已结束");
        QTRY_VERIFY(end->failureView());
        // Clears what the failed load may have raised, so the shot and the clicks below deal with
        // the failure view alone.
        dismissAlerts();
        QVERIFY(!end->sendButton());
        zt::shoot(&stage.window, "plan_end_failed");

        // Retry: the page comes.
        m_server->json("GET", kEndPath, basescreen::ok(QJsonObject{{"Title", "计划"}}));
        // The button is found by its title among the children of the failure view; the check after
        // the loop stops the test if there is none.
        ui::Button *retry = nullptr;
        for (ui::Button *b : end->failureView()->findChildren<ui::Button *>())
            if (b->currentTitle() == RenwuZhouqiEndViewController::kRetryTitle)
                retry = b;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        QTRY_VERIFY(end->sendButton());
        QTRY_VERIFY(!end->failureView());

        // The way back, after another failure.
        m_server->route("GET", kEndPath, zt::Reply::dropped());
        // Pushed on top of the page that has just recovered, so the stack is root, first end page,
        // second end page. Going back must reveal the first end page, not the root.
        auto *second = new RenwuZhouqiEndViewController;
        second->setStopBack(true);
        push(stage, second, "减肥计划已结束");
        QTRY_VERIFY(second->failureView());
        dismissAlerts();
        for (ui::Button *b : second->failureView()->findChildren<ui::Button *>())
            if (b->currentTitle() == RenwuZhouqiEndViewController::kBackTitle)
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(end));
    }
};

ZELVARA_TEST(PlanPagesTest)

#include "tst_PlanPages.moc"
