/*
 * Drives the task catalogue, the detail page, the reminder editor and the weekday picker inside a
 * navigation stage, and checks both what they show and which requests they send. Before each test
 * init() builds a new Library and a fake server whose task routes answer from it: GET gives a
 * category's list or one task, PUT accepts or refuses by two flags. A test first fills the
 * Library, then pushes a screen, waits for the answer and acts on the screen. An accepted save
 * shows itself by a following request for the user state, from which the notifications are
 * scheduled; a refused one raises an alert instead.
 */
#include "Shots.h"
#include "Pngs.h"
#include "TestRegistry.h"
#include "WebText.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/RenwuAddViewController.h"
#include "plans/RenwuCategoryViewController.h"
#include "plans/RenwuClockRepeatViewController.h"
#include "plans/RenwuClockViewController.h"
#include "plans/RenwuDetailViewController.h"

#include "app/store/ClockFunction.h"

#include "platform/net/NetworkActivity.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LocalNotification.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/WebView.h"

#include <QImage>
#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

const QString kTaskPath = QStringLiteral("/api/Mobile_Task");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
// Sunday comes first. The same order is expected from getDaysSaveString() and counts the rows of
// the weekday picker, so 0 is Sunday and 6 is Saturday.
const QString kEveryDay = QStringLiteral("周日,周一,周二,周三,周四,周五,周六");

// The times travel as JSON text inside a string field, not as a nested array. The save test parses
// the form value of the same name back the same way.
QString detailsText(const QJsonArray &times)
{
    return QString::fromUtf8(QJsonDocument(times).toJson(QJsonDocument::Compact));
}

// The number and the list of times are independent here, so a test can ask for three reminders and
// supply one time, as the test with fewer times does.
QJsonObject clock(int number, const QString &weeks, const QJsonArray &times, bool enable = true)
{
    return {{"ClockEnable", enable},
            {"ClockNumber", number},
            {"ClockWeeks", weeks},
            {"ClockDetails", detailsText(times)},
            {"StartDatetime", QJsonValue::Null}};
}

// The first time has a one-digit hour on purpose: the save test expects it to be sent back as
// "7:30", while the edited second time becomes "07:05".
const QJsonArray kMeals{QJsonObject{{"Time", "7:30"}, {"Title", "早餐"}, {"Content", "吃早餐"}},
                        QJsonObject{{"Time", "12:00"}, {"Title", "午餐"}, {"Content", "吃午餐"}}};

// Optional fields are present but null. Tests put their own values over them with insert(), which
// replaces an existing key. A null clock stands for a task without a reminder.
QJsonObject task(int id, const QString &title, bool selected, const QJsonValue &clockValue = QJsonValue::Null)
{
    return {{"Id", id},
            {"Title", title},
            {"Summary", "概要"},
            {"Image", QJsonValue::Null},
            {"SelectedTask", selected},
            {"JoinPersonNumber", 12},
            {"VideoCount", 0},
            {"Clock", clockValue},
            {"Highlights", QJsonValue::Null},
            {"Content", QJsonValue::Null},
            {"Video", QJsonValue::Null}};
}

// The fake server's task library; read on its thread.
struct Library
{
    // Atomic because a test sets the flags from its own thread when the server is already running.
    std::atomic<bool> refuseSwitch{false};
    std::atomic<bool> refuseSave{false};
    // Has no lock, unlike the flags, so it must be filled before the screen that asks for it is
    // pushed.
    QJsonObject detail; // the "Content" of the one-task read

    // A request with taskId gets the prepared detail whatever the id is, so the test has to put
    // the matching task there. Without taskId the request is for a category list.
    zt::Reply tasks(const zt::RecordedRequest &r) const
    {
        if (r.hasQueryItem("taskId"))
            return zt::Reply::json(basescreen::ok(detail));
        // A missing or non-numeric category becomes 0, matches no branch and yields a successful
        // answer with an empty list. The entries of categories 2 and 4 also leave out many fields,
        // so the screens have to cope with absent keys as well as null ones.
        const int category = r.queryValue("taskcategoryId").toInt();
        QJsonArray list;
        if (category == 1)
            list = {task(101, "三餐定时", true, clock(2, kEveryDay, kMeals)), task(102, "喝水", false)};
        else if (category == 2)
            list = {QJsonObject{{"Id", 201}, {"Title", "快走"}, {"VideoCount", 1}, {"SelectedTask", false}}};
        else if (category == 4)
            list = {QJsonObject{{"Id", 401}, {"Title", "复查"}, {"IsDefine", true}}};
        return zt::Reply::json(basescreen::ok(QJsonObject{{"Tasks", list}}));
    }
    // Both kinds of save are a PUT on the same path. The catalogue switch carries SelectedTask in
    // the query; the reminder editor sends only taskId there and its values in the form. That item
    // therefore decides which flag applies, and one kind can be refused while the other still
    // works.
    zt::Reply change(const zt::RecordedRequest &r) const
    {
        const bool refused = r.hasQueryItem("SelectedTask") ? refuseSwitch.load() : refuseSave.load();
        return zt::Reply::json(refused ? basescreen::refused({{"ErrorMessage", "保存失败"}, {"ErrorType", 0}})
                                       : basescreen::ok(QJsonValue::Null));
    }
};

// A user state whose only reminder is the given clock.
QJsonObject stateWithClock(const QJsonObject &clockValue)
{
    QJsonObject state = basescreen::userStateContent();
    state.insert("Clocks", QJsonArray{clockValue});
    return state;
}

// A failed QVERIFY returns only from this helper: the test is marked as failed, but the caller
// goes on with its next line. The click is a real mouse event at the widget's middle, so it takes
// the path of a user's tap.
void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Gives null when the table has no cell for the row or the tagged view is not a switch. The tests
// look it up afresh each time instead of keeping the pointer, and wait for it where a refresh may
// be replacing the cells.
ui::Switch *rowSwitch(RenwuCategoryViewController *screen, int row)
{
    ui::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
    return cell ? qobject_cast<ui::Switch *>(cell->viewWithTag(RenwuCategoryViewController::SwitchTag)) : nullptr;
}

// A missing cell or label gives an empty string, so a comparison fails with a readable message
// instead of a crash.
QString rowTitle(RenwuCategoryViewController *screen, int row)
{
    ui::TableViewCell *cell = screen->tableView()->cellForRowAtIndexPath({0, row});
    auto *label = cell ? qobject_cast<ui::Label *>(cell->viewWithTag(RenwuCategoryViewController::TitleTag)) : nullptr;
    return label ? label->text() : QString();
}

void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

// The opener of a screen under test: what it was told on the way back.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    // Keeps every call in order. Comparing it with a one-element list thus proves both the value
    // and that the opener was told exactly once.
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

} // namespace

// The task catalogue, the task detail page, the reminder editor and its
// weekday picker, as a user meets them against a fake server.
class TaskScreensTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared with the route handlers, which hold their own reference, so the library lives as long
    // as a handler that may still read it.
    std::shared_ptr<Library> m_library;

    // Title and bar flag are set before the push, so they are in place when the screen appears.
    // The concrete type is returned so that callers can go on with the screen's own methods.
    template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen, const QString &title)
    {
        screen->setTitle(title);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

    // The reminder editor of task 5 pushed with its task, built.
    RenwuClockViewController *openEditor(basescreen::Stage &stage, const std::shared_ptr<Task> &t)
    {
        // The id and the task are handed over before the push. The task is shared, not copied, so
        // the caller can inspect it afterwards to see whether a save wrote into it.
        auto *editor = new RenwuClockViewController;
        editor->setThisId(5);
        editor->setTask(t);
        push(stage, editor, "提醒设置");
        // The caller checks for null: a missing editor fails its own assertion.
        (void)zt::waitFor([editor] { return editor->clockView() != nullptr; });
        // clockView() stays null until the editor has built its rows; if the wait ran out, the
        // caller gets null.
        return editor->clockView() ? editor : nullptr;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_library = std::make_shared<Library>();
        m_server = zt::FakeServices::serve();
        // The third category has Id 4, not 3. taskCategoriesClick() and cachedTasks() take the
        // position in this list, so position 2 leads to a request for category 4.
        m_server->json(
            "GET", "/api/Mobile_TaskCategory",
            basescreen::ok(QJsonObject{
                {"TaskCategories",
                 QJsonArray{QJsonObject{{"Id", 1}, {"Title", "饮食"}}, QJsonObject{{"Id", 2}, {"Title", "运动"}},
                            QJsonObject{{"Id", 4}, {"Title", "自定义"}, {"IsDefine", true}}}}}));
        // A local copy is captured because naming m_library in the lambda would capture the test
        // object instead of sharing ownership of the library.
        auto library = m_library;
        m_server->route("GET", kTaskPath, [library](const zt::RecordedRequest &r) { return library->tasks(r); });
        m_server->route("PUT", kTaskPath, [library](const zt::RecordedRequest &r) { return library->change(r); });
        // This reminder differs from those in the task list, so its text in a notification shows
        // that the notification came from the refreshed user state and not from the task just
        // saved.
        const QJsonArray walk{QJsonObject{{"Time", "19:30"}, {"Title", "运动"}, {"Content", "去快走"}}};
        m_server->json("GET", kStatePath, basescreen::ok(stateWithClock(clock(1, kEveryDay, walk))));
    }
    void cleanup()
    {
        // Visible alerts and sheets are held outside the test object. One left over would be
        // counted by the next test that expects exactly one alert or takes the last sheet.
        dismissAlerts();
        for (ui::AlertController *sheet : ui::AlertController::visibleAlertControllers())
            sheet->dismissViewController(false);
        m_server.reset();
        zt::FakeServices::reset();
    }

    void catalogueShowsCategoriesAndCachesTheirTasks()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *screen = push(stage, new RenwuCategoryViewController, "添加任务");
        screen->setDelegateReload(opener);
        // No category was clicked: the screen loads the first one by itself. The wait is needed
        // since the answer comes asynchronously.
        QTRY_COMPARE(screen->dataList().size(), 2);
        // The whole query is compared, so an additional parameter would fail the test too.
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"taskcategoryId", "1"}}));
        QCOMPARE(rowTitle(screen, 0), QString("三餐定时"));
        QVERIFY(rowSwitch(screen, 0)->isOn());
        QVERIFY(!rowSwitch(screen, 1)->isOn());
        zt::shoot(&stage.window, "task_catalogue");

        // Another category: its tasks, a video mark on the title.
        screen->taskCategoriesClick(1);
        QTRY_COMPARE(screen->dataList().size(), 1);
        // The mark comes from VideoCount being 1. The tasks of the first category have 0 there,
        // and their titles are shown plain.
        QCOMPARE(rowTitle(screen, 0), QString("快走 🎬"));
        // The own-task category ends with the create row.
        screen->taskCategoriesClick(2);
        // Waits for the cache entry and not for the list size: the previous category also had one
        // task, so a wait for size 1 could succeed before the new answer arrived.
        QTRY_VERIFY(screen->cachedTasks(2));
        QCOMPARE(screen->dataList().size(), 1);
        // The create row exists only in the table, not in dataList(). With one task the table has
        // two rows, and the create row sits at index 1, just past the last task.
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QVERIFY(screen->tableView()->cellForRowAtIndexPath({0, 1})->viewWithTag(
            RenwuCategoryViewController::kCreateButtonTag));
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath({0, 1}).height(), 64.0);

        // Back to the first: from the cache, no request.
        const int asked = m_server->requestCount(kTaskPath);
        screen->taskCategoriesClick(0);
        // A plain comparison without waiting: the cached list has to be there as soon as the click
        // returns.
        QCOMPARE(screen->dataList().size(), 2);
        QCOMPARE(m_server->requestCount(kTaskPath), asked);

        // Leaving without a change tells the opener so.
        screen->handleLeftItemClickEvent(nullptr);
        QCOMPARE(opener->reloads, QList<bool>{false});
    }

    void aSwitchSavesRefreshesAndTheRemindersFollow()
    {
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *screen = push(stage, new RenwuCategoryViewController, "添加任务");
        screen->setDelegateReload(opener);
        QTRY_COMPARE(screen->dataList().size(), 2);

        tap(rowSwitch(screen, 1));
        // The user state is asked for after the PUT was accepted. Once this request is seen, the
        // last one on the task path is certain to be the PUT.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        const zt::RecordedRequest put = m_server->requests(kTaskPath).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryItems, (QList<QPair<QString, QString>>{{"taskId", "102"}, {"SelectedTask", "true"}}));
        QVERIFY(put.formItems.isEmpty());
        QVERIFY(screen->dataList().at(1).selectedTask());
        // The cache must change along with the shown list, since returning to a category shows the
        // cached tasks without a request and would otherwise bring back the old switch position.
        QVERIFY(screen->cachedTasks(0)->at(1).selectedTask());
        // The refreshed state's reminder becomes a row and a notification.
        QTRY_VERIFY(!sys::NotificationCenter::instance()->scheduled().isEmpty());
        QCOMPARE(sys::NotificationCenter::instance()->scheduled().first().alertBody, QString("去快走"));
        QVERIFY(screen->backRefresh());

        // Switched off: "false".
        QTRY_VERIFY(rowSwitch(screen, 0));
        tap(rowSwitch(screen, 0));
        // The count is a running total, so the second accepted switch brings it to 2.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 2);
        QCOMPARE(m_server->requests(kTaskPath).last().queryValue("SelectedTask"), QString("false"));

        screen->handleLeftItemClickEvent(nullptr);
        // Two switches were changed, yet the opener hears of it once, on leaving.
        QCOMPARE(opener->reloads, QList<bool>{true});
    }

    void aRefusedSwitchFlipsBack()
    {
        // Affects only the PUT; the catalogue itself still loads normally.
        m_library->refuseSwitch = true;
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new RenwuCategoryViewController, "添加任务");
        QTRY_COMPARE(screen->dataList().size(), 2);
        tap(rowSwitch(screen, 1));
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("保存失败"));
        // Off again, on screen and in the cache; the state was not refreshed.
        QVERIFY(!screen->dataList().at(1).selectedTask());
        QVERIFY(!screen->cachedTasks(0)->at(1).selectedTask());
        // The on-screen switch is awaited separately from the data, as its cell may be rebuilt
        // after the alert comes up.
        QTRY_VERIFY(rowSwitch(screen, 1) && !rowSwitch(screen, 1)->isOn());
        QCOMPARE(m_server->requestCount(kStatePath), 0);
        QVERIFY(!screen->backRefresh());
    }

    void rowsOpenTheDetailOrTheOwnTaskEditor()
    {
        m_library->detail = QJsonObject{{"Task", task(101, "三餐定时", true)}};
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new RenwuCategoryViewController, "添加任务");
        QTRY_COMPARE(screen->dataList().size(), 2);
        screen->tableViewDidSelectRowAtIndexPath(screen->tableView(), {0, 0});
        auto *detail = qobject_cast<RenwuDetailViewController *>(stage.nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QString("任务详情"));
        QCOMPARE(detail->thisId(), 101);
        // The catalogue is the detail page's delegate, so a change travels from page to page on
        // the way back. The cast is needed to compare two pointers of the same base type.
        QCOMPARE(detail->delegateReload(), static_cast<ReloadTheDataDelegate *>(screen));
        // Also keeps the counting below exact: the detail's own request uses the same path and has
        // to be finished before the number is noted.
        QTRY_VERIFY(detail->task());

        // The detail reports a saved reminder: the category is asked again.
        const int asked = m_server->requestCount(kTaskPath);
        // Called by hand in place of the reminder editor, which would report a save this way. The
        // detail passes it on only when it is left.
        detail->reloadTheData(true);
        detail->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(m_server->requestCount(kTaskPath), asked + 1);
        QVERIFY(screen->backRefresh());

        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(screen));
        // Lets the repeated category request finish first, so that its answer cannot arrive in the
        // middle of the next category change.
        QTRY_COMPARE(net::NetworkActivity::instance()->activeCount(), 0);
        screen->taskCategoriesClick(2);
        QTRY_VERIFY(screen->cachedTasks(2));
        // The task has IsDefine set, so the same row tap opens the editor for own tasks instead of
        // the detail page, titled with the task's name rather than a fixed text.
        screen->tableViewDidSelectRowAtIndexPath(screen->tableView(), {0, 0});
        auto *own = qobject_cast<RenwuAddViewController *>(stage.nav->topViewController());
        QVERIFY(own);
        QCOMPARE(own->title(), QString("复查"));
        QCOMPARE(own->thisId(), 401);
    }

    void detailSectionsFollowTheTask_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<bool>("clockItem");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("join");
        QTest::newRow("nothing optional") << QJsonObject{} << false << false << false;
        // A reminder with number 0 and no times counts as none: no bar button is expected.
        QTest::newRow("reminder, no times") << QJsonObject{{"Clock", clock(0, "", {})}} << false << false << false;
        QTest::newRow("reminder and details")
            << QJsonObject{{"Clocks", clock(2, kEveryDay, kMeals)}, {"Content", "<p>细节</p>"}} << true << true
            << false;
    }
    void detailSectionsFollowTheTask()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(bool, clockItem);
        QFETCH(bool, web);
        QJsonObject t = task(101, "三餐定时", true);
        // Puts the row's fields over the base task, so a data row names only what differs from a
        // task with nothing optional.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            t.insert(it.key(), it.value());
        m_library->detail = QJsonObject{{"Task", t}, {"ExecuteTasks", QJsonArray()}};
        basescreen::Stage stage(new RootViewController);
        auto *detail = new RenwuDetailViewController;
        detail->setThisId(101);
        push(stage, detail, "任务详情");
        QTRY_VERIFY(detail->task());
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"taskId", "101"}}));
        QCOMPARE(detail->navigationItem()->rightBarButtonItems().isEmpty(), !clockItem);
        QCOMPARE(detail->detailsWebView() != nullptr, web);
        QVERIFY(!detail->joinUserView()); // an empty executions array shows no participants
    }

    void participantsGoBelowTheMeasuredDetails()
    {
        // A picture under the text: the details' height is reported as it
        // grows, at the load's end and again once the picture is in.
        const QByteArray png = zt::pngBytes(64, 120, Qt::darkCyan);
        // Registered before the page is pushed, because the details refer to this address and load
        // the picture while the page is being laid out.
        m_server->route("GET", "/detail.png", zt::Reply::text(png, 200, "image/png"));
        QJsonObject t = task(201, "快走", false);
        t.insert("Content", QStringLiteral("<p>第一段</p><p>第二段</p><p>第三段</p><script>document.write('x')</script>"
                                           "<img src=\"%1\">")
                                .arg(m_server->url("/detail.png").toString()));
        t.insert("Highlights", "抬头挺胸\n步子大一点");
        t.insert("Video", "<p><a href=\"https://example.org/v\">示范</a></p>");
        const QJsonObject user{{"Id", 7}, {"Username", "小鹿"}, {"Face", QJsonValue::Null}};
        QJsonArray executions;
        for (int rank : {3, 1, 0, 9})
            executions.append(
                QJsonObject{{"UserId", 7}, {"Rank", rank}, {"Datetime", "2015-03-01T08:00:00"}, {"UserBase", user}});
        // All four executions belong to the same user, and four results are still expected:
        // entries are not merged by user.
        m_library->detail = QJsonObject{{"Task", t}, {"ExecuteTasks", executions}};
        basescreen::Stage stage(new RootViewController);
        auto *detail = new RenwuDetailViewController;
        detail->setThisId(201);
        push(stage, detail, "任务详情");
        QTRY_VERIFY(detail->joinUserView());
        ui::WebView *web = detail->detailsWebView();
        QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(web, "第三段"), zt::kWebWaitMs);
        // The details take their measured height (three paragraphs and the
        // picture), whenever it comes.
        QTRY_VERIFY_WITH_TIMEOUT(web->contentHeight() > 120 && web->frame().height() == web->contentHeight()
                                     && !detail->joinUserView()->isHidden(),
                                 zt::kWebWaitMs);
        // The participants start one hairline below the details, and the scrollable height ends 10
        // below the participants. Both must follow each time the measured height changes.
        QCOMPARE(detail->joinUserView()->frame().y(), web->frame().bottom() + ui::View::hairline());
        QCOMPARE(detail->scrollView()->contentSize().height(), detail->joinUserView()->frame().bottom() + 10);
        // One line under the details, none left across them from an earlier height.
        for (auto *line : detail->contentView()->findChildren<ui::View *>(Qt::FindDirectChildrenOnly))
            if (line->frame().height() == ui::View::hairline())
                QVERIFY2(line->frame().y() <= web->frame().top() || line->frame().y() >= web->frame().bottom(),
                         qPrintable(QStringLiteral("a line at %1 across the details (%2 to %3)")
                                        .arg(line->frame().y())
                                        .arg(web->frame().top())
                                        .arg(web->frame().bottom())));
        // Scripts never run: their text is not in the page.
        QVERIFY(!zt::webText(web).contains("x"));
        QStringList results;
        for (ui::Label *label : detail->joinUserView()->findChildren<ui::Label *>())
            if (label->text().startsWith("("))
                results << label->text();
        // The order of the executions is kept: rank 3 gives the first text and 1 the second, while
        // both 0 and the out-of-range 9 fall back to the unknown one.
        QCOMPARE(results, (QStringList{"(完美)", "(很差)", "(未知)", "(未知)"}));
        zt::shoot(&stage.window, "task_detail");
    }

    void weekdayTexts_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saved");
        QTest::newRow("every day") << kEveryDay << "每天" << kEveryDay;
        QTest::newRow("workdays") << "周一,周二,周三,周四,周五"
                                  << "工作日"
                                  << "周一,周二,周三,周四,周五";
        // The input order does not matter: the days are saved Sunday first, so Saturday, Sunday
        // comes back as Sunday, Saturday.
        QTest::newRow("weekend, Saturday first") << "周六,周日"
                                                 << "双休日"
                                                 << "周日,周六";
        QTest::newRow("none") << ""
                              << "永不"
                              << "";
        // Positions 6, 2 and 0 are set and read back as 0, 2, 6. In the shown text only the first
        // day follows the "每周" prefix directly; the others are bare characters after commas.
        QTest::newRow("some") << "周六,周二,周日"
                              << "每周日,二,六"
                              << "周日,周二,周六";
        // Entries are matched exactly, without trimming. The first one has a leading blank and so
        // is dropped just like "bad", which leaves Wednesday alone.
        QTest::newRow("blanks ignored") << " 周一,周三,bad"
                                        << "每周三"
                                        << "周三";
    }
    void weekdayTexts()
    {
        QFETCH(QString, weeks);
        QFETCH(QString, text);
        QFETCH(QString, saved);
        const DaysState days = RenwuClockViewController::daysStateFromText(weeks);
        // There is one entry per weekday even for an empty text, so positions 0 to 6 can be read
        // without a check.
        QCOMPARE(days.size(), 7);
        QCOMPARE(RenwuClockViewController::getDaysText(days), text);
        QCOMPARE(RenwuClockViewController::getDaysSaveString(days), saved);
    }

    // Follows one reminder through the whole chain: detail page, editor, time sheet, weekday
    // picker, save, and back in again. The library's detail is never updated, so new values seen
    // on reopening can only come from what the save wrote on the screens' side.
    void reminderEditorSavesAndReopensAsSaved()
    {
        QJsonObject t = task(101, "三餐定时", true);
        t.insert("Clock", clock(2, "周一,周二,周三,周四,周五", kMeals));
        m_library->detail = QJsonObject{{"Task", t}};
        auto *opener = new Opener;
        basescreen::Stage stage(opener);
        auto *detail = new RenwuDetailViewController;
        detail->setThisId(101);
        push(stage, detail, "任务详情");
        detail->setDelegateReload(opener);
        QTRY_VERIFY(detail->task());

        detail->handleRightItemClickEvent();
        auto *editor = qobject_cast<RenwuClockViewController *>(stage.nav->topViewController());
        QVERIFY(editor);
        QCOMPARE(editor->title(), QString("提醒设置"));
        QTRY_VERIFY(editor->repeatLabel());
        QCOMPARE(editor->repeatLabel()->text(), QString("工作日"));
        QVERIFY(editor->clockEnable()->isOn());
        zt::shoot(&stage.window, "task_reminder_editor");

        // The second time: a picked 7:05 is shown and kept with two digits.
        tap(editor->clockView()->viewWithTag(RenwuClockViewController::kTimeButtonTag + 1));
        QTRY_VERIFY(!ui::AlertController::visibleAlertControllers().isEmpty());
        // The last sheet in the list is the one just opened.
        ui::AlertController *sheet = ui::AlertController::visibleAlertControllers().last();
        QCOMPARE(sheet->title(), QString("选择时间"));
        auto *picker = sheet->view()->findChild<ui::DatePicker *>();
        QVERIFY(picker);
        // The sheet opens at the time of the row that was tapped, here the second one, since the
        // row index is added to the base tag.
        QCOMPARE(picker->date().time(), QTime(12, 0));
        // Only the time of day is used; the date is arbitrary.
        picker->setDate(QDateTime(QDate(2015, 3, 8), QTime(7, 5)));
        sheet->pressActionAtIndex(0);
        auto *timeLabel
            = qobject_cast<ui::Label *>(editor->clockView()->viewWithTag(RenwuClockViewController::kTimeLabelTag + 1));
        QCOMPARE(timeLabel->text(), QString("07:05"));

        // Weekdays through the picker: Saturday added; the text follows on return.
        editor->handleHang2ButtonEvent();
        auto *days = qobject_cast<RenwuClockRepeatViewController *>(stage.nav->topViewController());
        QVERIFY(days);
        QCOMPARE(days->title(), QString("重复"));
        // Row 6 is Saturday. With six days chosen the short text for workdays no longer fits, so
        // the days are listed one by one.
        days->tableViewDidSelectRowAtIndexPath(days->dataTable(), {0, 6});
        QVERIFY(days->getIsSelectForDay(6));
        zt::shoot(&stage.window, "task_reminder_weekdays");
        stage.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(editor->repeatLabel()->text(), QString("每周一,二,三,四,五,六"));

        tap(editor->clockEnable());
        QVERIFY(!editor->clockEnable()->isOn());
        editor->handleButtonClickSaveEvent();
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        const zt::RecordedRequest put = m_server->requests(kTaskPath).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        // Without SelectedTask in the query, the fake server treats this as a reminder save.
        QCOMPARE(put.queryItems, (QList<QPair<QString, QString>>{{"taskId", "101"}}));
        QCOMPARE(put.formValue("ClockEnable"), QString("false"));
        QCOMPARE(put.formValue("ClockWeeks"), QString("周一,周二,周三,周四,周五,周六"));
        // Compared as parsed JSON, so key order and spacing in the sent text do not matter.
        const QJsonArray sent = QJsonDocument::fromJson(put.formValue("ClockDetails").toUtf8()).array();
        QJsonArray expected = kMeals;
        QJsonObject second = expected.at(1).toObject();
        second.insert("Time", "07:05");
        expected.replace(1, second);
        QCOMPARE(sent, expected);
        // Enable flag, weekdays and details are everything that is sent; the number of reminders
        // is not among them.
        QCOMPARE(put.formItems.size(), 3);
        // The notification belongs to the reminder in the fake user state, which is why one is
        // scheduled although this task's reminder was saved switched off.
        QTRY_VERIFY(!sys::NotificationCenter::instance()->scheduled().isEmpty());

        // Back on the detail page and in again: what was saved.
        editor->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(detail));
        QVERIFY(detail->backRefresh());
        detail->handleRightItemClickEvent();
        // This is a newly pushed editor, not the first one shown again, so its labels are built
        // from the task and not left over from the earlier edits.
        auto *again = qobject_cast<RenwuClockViewController *>(stage.nav->topViewController());
        QTRY_VERIFY(again && again->repeatLabel());
        QCOMPARE(again->repeatLabel()->text(), QString("每周一,二,三,四,五,六"));
        QVERIFY(!again->clockEnable()->isOn());
        QCOMPARE(qobject_cast<ui::Label *>(again->clockView()->viewWithTag(RenwuClockViewController::kTimeLabelTag + 1))
                     ->text(),
                 QString("07:05"));
        again->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(detail));
        detail->handleLeftItemClickEvent(nullptr);
        // The editor was opened twice and saved once; the opener gets a single report, when the
        // detail page is left.
        QCOMPARE(opener->reloads, QList<bool>{true});
    }

    void reminderPickerStartsAtTheRowTime_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QTime>("start"); // invalid: now, the text being unreadable
        QTest::newRow("one-digit hour") << "7:30" << QTime(7, 30);
        QTest::newRow("two-digit hour") << "07:30" << QTime(7, 30);
        QTest::newRow("one-digit minute") << "7:5" << QTime(7, 5);
        QTest::newRow("afternoon") << "21:45" << QTime(21, 45);
        // Hour 24 is outside the range of a day and is not wrapped to midnight; the picker falls
        // back to the current time.
        QTest::newRow("past the day") << "24:00" << QTime();
        QTest::newRow("not a time") << "7点30" << QTime();
        // A time with seconds is refused as a whole, not cut down to its first two parts.
        QTest::newRow("three parts") << "7:30:00" << QTime();
    }
    void reminderPickerStartsAtTheRowTime()
    {
        QFETCH(QString, shown);
        QFETCH(QTime, start);
        // Fixes the current time, so that the fallback for unreadable texts has a known value,
        // 16:20.
        sys::Clock::setNow(QDateTime(QDate(2015, 3, 8), QTime(16, 20)));
        auto t = std::make_shared<Task>(Task::initWithAttributes(task(5, "三餐定时", true)));
        t->setClock(TaskClock::initWithAttributes(
            clock(1, kEveryDay, QJsonArray{QJsonObject{{"Time", shown}, {"Title", "早餐"}, {"Content", "吃早餐"}}})));
        basescreen::Stage stage(new RootViewController);
        RenwuClockViewController *editor = openEditor(stage, t);
        QVERIFY(editor);
        tap(editor->clockView()->viewWithTag(RenwuClockViewController::kTimeButtonTag));
        QTRY_VERIFY(!ui::AlertController::visibleAlertControllers().isEmpty());
        ui::AlertController *sheet = ui::AlertController::visibleAlertControllers().last();
        auto *picker = sheet->view()->findChild<ui::DatePicker *>();
        QVERIFY(picker);
        QCOMPARE(picker->date().time(), start.isValid() ? start : QTime(16, 20));

        // Confirming untouched keeps the time, now with two digits.
        sheet->pressActionAtIndex(0);
        // "7:5" becomes "07:05", and an unreadable "24:00" is replaced by "16:20" once the sheet
        // is confirmed, even though nothing was picked.
        const QString kept = (start.isValid() ? start : QTime(16, 20)).toString("HH:mm");
        QCOMPARE(editor->clockDetails().at(0).toObject().value("Time").toString(), kept);
        sys::Clock::reset();
    }

    void reminderEditorCopesWithFewerTimesAndRefusals()
    {
        auto t = std::make_shared<Task>(Task::initWithAttributes(task(5, "喝水", true)));
        // Asks for three reminders with a single time and no weekdays; the editor has to go by the
        // number and not by the length of the list.
        TaskClock c = TaskClock::initWithAttributes(clock(3, "", QJsonArray{kMeals.at(0)}));
        t->setClock(c);
        m_library->refuseSave = true;
        basescreen::Stage stage(new RootViewController);
        RenwuClockViewController *editor = openEditor(stage, t);
        QVERIFY(editor);
        // Three rows from a list of one; the missing ones are empty.
        for (int i = 0; i < 3; ++i)
            QVERIFY(editor->clockView()->viewWithTag(RenwuClockViewController::kTimeLabelTag + i));
        QCOMPARE(editor->repeatLabel()->text(), QString("永不"));
        // The argument is the row index, so this opens the sheet for the third row, which has no
        // time yet.
        editor->handleHang1ButtonEvent(2);
        QTRY_VERIFY(!ui::AlertController::visibleAlertControllers().isEmpty());
        ui::AlertController *sheet = ui::AlertController::visibleAlertControllers().last();
        sheet->view()->findChild<ui::DatePicker *>()->setDate(QDateTime(QDate(2015, 3, 8), QTime(21, 0)));
        sheet->pressActionAtIndex(0);
        // Writing to index 2 of a list of one must fill the gap at index 1 as well, so that each
        // time stays at its row's position.
        QCOMPARE(editor->clockDetails().size(), 3);
        QCOMPARE(editor->clockDetails().at(2).toObject().value("Time").toString(), QString("21:00"));

        // Refused: the error shows, nothing is written into the task.
        editor->handleButtonClickSaveEvent();
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        // The task still has the single time it started with: edits stay in the editor until the
        // server accepts them.
        QCOMPARE(t->clock()->clockDetails(), c.clockDetails());
        QVERIFY(!editor->backRefresh());
        QCOMPARE(m_server->requestCount(kStatePath), 0);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after the
// class, at the end of the file.
ZELVARA_TEST(TaskScreensTest)

#include "tst_TaskScreens.moc"
