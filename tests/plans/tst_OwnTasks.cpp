/*
 * Drives the own-task editor and the list of tasks against a scripted server. Editor tests share
 * one path: open pushes the editor above an Opener, the fields are filled or loaded, and a save or
 * delete sends one request. An accepted change is followed by a read of the user state, from which
 * the local reminders are rebuilt, and the Opener is told to reload. The list test goes through
 * switching, refusal and navigation in one run, so its request counts build on each other and its
 * steps cannot be reordered freely.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/DefineTask.h"
#include "plans/RenwuAddViewController.h"
#include "plans/RenwuClockRepeatViewController.h"
#include "plans/RenwuDetailViewController.h"
#include "plans/RenwuManageViewController.h"

#include "app/store/CDbManger.h"
#include "app/store/ClockFunction.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

#include <QJsonDocument>
#include <QScrollBar>
#include <QTextEdit>
#include <QTest>

#include <memory>

namespace {

// Takes the changes to own tasks: POST creates one, PUT and DELETE name theirs with defineTaskId
// in the query.
const QString kDefinePath = QStringLiteral("/api/Mobile_DefineTask");
// A GET with taskId reads one task and a GET without a query reads the whole list. The list's
// switches send their PUT here too.
const QString kTaskPath = QStringLiteral("/api/Mobile_Task");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");
using Pairs = QList<QPair<QString, QString>>;
// The weekdays begin with Sunday and are joined by bare commas. Names are matched exactly, so a
// blank after a comma makes a day unknown.
const QString kEveryDay = QStringLiteral("周日,周一,周二,周三,周四,周五,周六");

// The details are a JSON text inside the record, not a nested array, so they have to be parsed a
// second time and may also be malformed.
QJsonObject clock(bool enable, int number, const QString &weeks, const QString &details)
{
    return {{"ClockEnable", enable}, {"ClockNumber", number}, {"ClockWeeks", weeks}, {"ClockDetails", details}};
}

// The clock is a QJsonValue so that a task without one can pass Null. The define flag decides
// which screen a tap in the list opens, and a videoCount above 0 adds a film sign to the title.
QJsonObject task(int id, const QString &title, bool selected, const QJsonValue &clockValue, bool define = false,
                 int videoCount = 0)
{
    return {{"Id", id},
            {"Title", title},
            {"Summary", "每天一次"},
            {"Content", "内容"},
            {"Image", QJsonValue::Null},
            {"SelectedTask", selected},
            {"IsDefine", define},
            {"VideoCount", videoCount},
            {"Clock", clockValue}};
}

// Stands under the editor as the root screen and records what it is told: true after a saved or
// deleted task, false when the user goes back without saving. The list also shows how often it was
// told.
class Opener : public RootViewController,
               public ReloadTheDataDelegate
{
public:
    QList<bool> reloads;
    bool reloadTheData(bool flag) override
    {
        reloads << flag;
        return true;
    }
};

void dismissAlerts()
{
    for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndexAnimated(0, false);
}

// Reads the reminders straight from the local database as "week|time", such as "1|07:45:00" for
// Monday. Sorting in the query makes the result comparable as a list.
QStringList reminderRows()
{
    CDbManger db(ClockFunction::kDbName);
    const auto rows = db.querryTable("select week, ringtime from localclocks order by week, ringtime");
    QStringList out;
    // A failed query counts as no rows, so a test that waits for reminders goes on waiting instead
    // of stopping at the first try.
    for (const auto &row : rows.value_or(CDbManger::Rows()))
        out << row.value("week").toString() + "|" + row.value("ringtime").toString();
    return out;
}

QString labelText(QWidget *parent, int tag)
{
    auto *label = qobject_cast<ui::Label *>(static_cast<ui::View *>(parent)->viewWithTag(tag));
    return label ? label->text() : QString("-");
}

} // namespace

// The own-task editor (create, edit, delete, limits) and the task
// management list, against a fake server.
class OwnTasksTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // Keeps the stage and the editor for one test. The QPointer turns null when the editor is
    // destroyed, which can happen after a save takes it off the stack.
    struct Editor
    {
        basescreen::Stage stage{new Opener};
        QPointer<RenwuAddViewController> editor;
        // The cast holds because the stage is built with an Opener as its root, and the root stays
        // first in the stack while other screens are pushed above it.
        Opener *opener() const { return static_cast<Opener *>(stage.nav->viewControllers().first()); }
    };
    // An id of 0 opens an empty form for a new task; another id makes the editor read that task
    // first. Id, delegate and title are set before the push. A failed QVERIFY in this helper
    // records the failure but returns from the helper alone, so the calling test runs on.
    void open(Editor &e, int thisId, const QString &title)
    {
        e.editor = new RenwuAddViewController;
        e.editor->setThisId(thisId);
        e.editor->setDelegateReload(e.opener());
        e.editor->setTitle(title);
        e.editor->setHidesBottomBarWhenPushed(true);
        e.stage.nav->pushViewControllerAnimated(e.editor, false);
        QVERIFY(e.editor->titleField());
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
    }
    void cleanup()
    {
        // Alerts are closed first, while the server is still there, and the services are reset
        // last.
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Quotes, a backslash and a line break in a task's name would break JSON put together by hand.
    // The text is parsed back and compared as an object, so the order of its keys does not matter.
    void clockDetailsRoundTripAnyName()
    {
        const QString name = "说\"早安\"\\ 第二行\n结束";
        const QJsonArray details
            = QJsonDocument::fromJson(DefineTask::clockDetailsText("07:45", name).toUtf8()).array();
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.at(0).toObject(), (QJsonObject{{"Title", "时间"}, {"Time", "07:45"}, {"Content", name}}));
    }

    void newTaskPostsTheFormThenRefreshesReminders()
    {
        QJsonObject state = basescreen::userStateContent();
        // This state differs from the form on purpose: the form posts every day, the state names
        // Monday and Wednesday. The reminders checked at the end must therefore come from the
        // refreshed state and not from what was typed.
        state["Clocks"] = QJsonArray{clock(true, 1, "周一,周三", R"([{"Time":"07:45","Title":"时间","Content":"x"}])")};
        m_server->json("GET", kStatePath, basescreen::ok(state));
        m_server->json("POST", kDefinePath, basescreen::ok(QJsonObject{}));
        Editor e;
        open(e, 0, "自定义任务");
        // The defaults of a new task: every day, 09:30, reminder on.
        QCOMPARE(e.editor->repeatLabel()->text(), QString("每天"));
        QCOMPARE(e.editor->timeLabel()->text(), QString("09:30"));
        QVERIFY(e.editor->clockEnable()->isOn());
        zt::shoot(&e.stage.window, "own_task_new");

        // Nothing is sent until name, summary and content are there.
        e.editor->handleButtonEvent();
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("名称不能为空。"));
        dismissAlerts();
        const QString name = "说\"早安\"\n再睡";
        // The name contains quotes and a line break, so the posted ClockDetails also show that the
        // editor escapes it.
        e.editor->titleField()->setText(name);
        e.editor->summaryBox()->setText("简短");
        e.editor->handleButtonEvent();
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("内容不能为空。"));
        dismissAlerts();
        // A single blank is enough as content and is posted as it is, without trimming.
        e.editor->contentBox()->setText(" ");
        e.editor->setTime("07:45");
        e.editor->handleButtonEvent();

        QTRY_COMPARE(m_server->requestCount(kDefinePath), 1);
        const zt::RecordedRequest post = m_server->requests(kDefinePath).first();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.formValue("Title"), name);
        QCOMPARE(post.formValue("Summary"), QString("简短"));
        QCOMPARE(post.formValue("Content"), QString(" "));
        QCOMPARE(post.formValue("ClockEnable"), QString("true"));
        QCOMPARE(post.formValue("ClockWeeks"), kEveryDay);
        // Parsed before comparing, because the same array can be written in more than one way. The
        // name appears here again as the reminder's content.
        QCOMPARE(QJsonDocument::fromJson(post.formValue("ClockDetails").toUtf8()).array(),
                 (QJsonArray{QJsonObject{{"Title", "时间"}, {"Time", "07:45"}, {"Content", name}}}));

        // The waits follow the order of the save: state read, reminders written, opener told,
        // editor popped. The two rows are the 07:45 clock of the state, once for Monday and once
        // for Wednesday.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        QTRY_COMPARE(reminderRows(), (QStringList{"1|07:45:00", "3|07:45:00"}));
        QCOMPARE(e.opener()->reloads, QList<bool>{true});
        QTRY_COMPARE(e.stage.nav->topViewController(), static_cast<ui::ViewController *>(e.opener()));
    }

    void editedTaskIsPutWithItsDays()
    {
        // The weeks contain a blank before "周二", and the clock is off although it has days and a
        // time. Both must survive the load as they are read, not be replaced by the defaults of a
        // new task.
        m_server->json(
            "GET", kTaskPath,
            basescreen::ok(QJsonObject{
                {"Task", task(401, "复查", true,
                              clock(false, 1, "周一, 周二,周三", R"([{"Time":"21:10","Content":"复查"}])"), true)},
                {"ExecuteTasks", QJsonArray()}}));
        m_server->json("PUT", kDefinePath, basescreen::ok(QJsonObject{}));
        Editor e;
        open(e, 401, "复查");
        // The title given to open belongs to the navigation bar. The field is filled by the reply,
        // so it marks the end of the load.
        QTRY_COMPARE(e.editor->titleField()->text(), QString("复查"));
        QCOMPARE(m_server->lastRequest().queryItems, (Pairs{{"taskId", "401"}}));
        // " 周二" is no weekday name.
        QCOMPARE(e.editor->repeatLabel()->text(), QString("每周一,三"));
        QCOMPARE(e.editor->timeLabel()->text(), QString("21:10"));
        QVERIFY(!e.editor->clockEnable()->isOn());
        zt::shoot(&e.stage.window, "own_task_edit");

        // The weekday picker edits the days in place.
        e.editor->handleHang2ButtonEvent();
        auto *repeat = qobject_cast<RenwuClockRepeatViewController *>(e.stage.nav->topViewController());
        QVERIFY(repeat);
        // Row 0 is Sunday; it was off, so choosing it switches it on.
        repeat->tableViewDidSelectRowAtIndexPath(repeat->dataTable(), {0, 0});
        e.stage.nav->popViewControllerAnimated(false);
        // Sunday appears before Monday and Wednesday: the days are shown in weekday order, not in
        // the order they were chosen.
        QCOMPARE(e.editor->repeatLabel()->text(), QString("每周日,一,三"));

        e.editor->handleButtonEvent();
        QTRY_COMPARE(m_server->requestCount(kDefinePath), 1);
        const zt::RecordedRequest put = m_server->requests(kDefinePath).first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryItems, (Pairs{{"defineTaskId", "401"}}));
        // The form sends the days as the editor understood them. The unknown " 周二" is gone, and
        // Sunday has been added by the picker.
        QCOMPARE(put.formValue("ClockWeeks"), QString("周日,周一,周三"));
        QCOMPARE(put.formValue("ClockEnable"), QString("false"));
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
    }

    // Her own task opens with its summary and content from their first
    // line: a content that fits is shown whole in its grown box, a longer one
    // from its top.
    void editedTaskOpensAtTheTopOfItsTexts_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("whole");
        QTest::newRow("two lines") << "空腹去社区医院抽血，复查血脂四项，带上上次的化验单。" << true;
        QTest::newRow("longer than the box") << QString("空腹去社区医院抽血，复查血脂四项。").repeated(8) << false;
    }
    void editedTaskOpensAtTheTopOfItsTexts()
    {
        QFETCH(QString, content);
        QFETCH(bool, whole);
        QJsonObject own = task(402, "复查血脂", true, QJsonValue::Null, true);
        own["Summary"] = "每三个月复查一次，记下各项指标和医生的建议。";
        own["Content"] = content;
        m_server->json("GET", kTaskPath, basescreen::ok(QJsonObject{{"Task", own}}));
        Editor e;
        open(e, 402, "复查血脂");
        // The content is awaited because filling it in is what could leave the box scrolled to its
        // end.
        QTRY_COMPARE(e.editor->contentBox()->text(), content);
        zt::shoot(&e.stage.window, "own_task_long_content");
        for (ui::TextView *box : {e.editor->summaryBox(), e.editor->contentBox()}) {
            QTextEdit *edit = box->textEdit();
            // A scroll value of 0 means that the box stands at its top. The position is checked
            // for both boxes, whether or not their text fits.
            QCOMPARE(edit->verticalScrollBar()->value(), 0);
            // A fresh cursor on the document stands before its first character. cursorRect gives
            // its place in viewport coordinates, so a negative top would mean that the first line
            // is cut off above.
            const QRect firstLine = edit->cursorRect(QTextCursor(edit->document()));
            QVERIFY2(firstLine.top() >= 0 && firstLine.bottom() < edit->viewport()->height(),
                     qPrintable(QStringLiteral("%1: first line at %2..%3 of %4")
                                    .arg(box->text())
                                    .arg(firstLine.top())
                                    .arg(firstLine.bottom())
                                    .arg(edit->viewport()->height())));
        }
        // A scroll bar with maximum 0 has nothing to scroll. The summary must fit completely, the
        // content just in the case marked as whole.
        QCOMPARE(e.editor->summaryBox()->textEdit()->verticalScrollBar()->maximum(), 0);
        QCOMPARE(e.editor->contentBox()->textEdit()->verticalScrollBar()->maximum() == 0, whole);
        if (!whole)
            QCOMPARE(e.editor->contentBox()->frame().height(), RenwuAddViewController::kContentMaxHeight);
        // The blocks below moved down with the grown boxes.
        QCOMPARE(e.editor->clockView()->frame().y(), e.editor->contentView()->frame().bottom() + ui::View::hairline());
    }

    // Goes through the same question twice: the first DELETE is refused, the second accepted.
    // After the refusal the editor must stay open with its text, so that the user can try again.
    void deletionAsksThenDeletesAndRefreshes()
    {
        m_server->json("GET", kTaskPath,
                       basescreen::ok(QJsonObject{{"Task", task(401, "复查", true, QJsonValue::Null, true)}}));
        m_server->json("DELETE", kDefinePath, basescreen::refused({{"ErrorMessage", "不能删除"}}));
        Editor e;
        open(e, 401, "复查");
        QTRY_COMPARE(e.editor->titleField()->text(), QString("复查"));
        e.editor->handleRightItemClickEvent();
        ui::AlertView *ask = ui::AlertView::visibleAlerts().first();
        QCOMPARE(ask->title(), QString("确定要删除此任务吗？"));
        // Button 1 confirms and closes the question, so the one alert awaited next is the server's
        // refusal.
        ask->pressButtonAtIndex(1);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(ui::AlertView::visibleAlerts().first()->message(), QString("不能删除"));
        dismissAlerts();
        QCOMPARE(e.stage.nav->topViewController(), static_cast<ui::ViewController *>(e.editor.data()));
        QCOMPARE(e.editor->titleField()->text(), QString("复查"));

        m_server->json("DELETE", kDefinePath, basescreen::ok(QJsonObject{}));
        e.editor->handleRightItemClickEvent();
        ui::AlertView::visibleAlerts().first()->pressButtonAtIndex(1);
        // The refused attempt counts as well, which is why 2 is expected and the last request is
        // examined.
        QTRY_COMPARE(m_server->requestCount(kDefinePath), 2);
        const zt::RecordedRequest del = m_server->requests(kDefinePath).last();
        QCOMPARE(del.method, QByteArray("DELETE"));
        QCOMPARE(del.queryItems, (Pairs{{"defineTaskId", "401"}}));
        // The id travels in the query alone; the DELETE has no body.
        QVERIFY(del.body.isEmpty());
        // Its reminders stop at once: the user state is refreshed.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        QCOMPARE(e.opener()->reloads, QList<bool>{true});
    }

    // Going back tells the opener false, so it knows that there is nothing to reload. Nothing has
    // been typed or sent here.
    void backWithoutSavingTellsNoChange()
    {
        Editor e;
        open(e, 0, "自定义任务");
        e.editor->handleLeftItemClickEvent(nullptr);
        QCOMPARE(e.opener()->reloads, QList<bool>{false});
    }

    void typingAndPastingStopAtTheLimit()
    {
        Editor e;
        open(e, 0, "自定义任务");
        ui::TextField *field = e.editor->titleField();
        // The field takes the focus first, as it would after a tap, and then gets thirty single
        // keys, each of which has to pass the limit on its own.
        field->becomeFirstResponder();
        QTest::keyClicks(field, QString("abcdefghij").repeated(3));
        QCOMPARE(field->text(), QString("abcdefghij").repeated(3).left(RenwuAddViewController::kTitleLimit));
        // A paste past the limit goes in cut to it: the name she pasted, not nothing.
        field->setText("短");
        // Puts the cursor behind the one character, with nothing selected, so the paste adds to
        // the text and replaces nothing.
        field->setSelectedRange({1, 0});
        // False means that the text did not go in as given. The field still takes as much as fits:
        // one character is there, so kTitleLimit - 1 of the 44 are added.
        QVERIFY(!field->insertText(QString("长").repeated(44)));
        QCOMPARE(field->text(), "短" + QString("长").repeated(RenwuAddViewController::kTitleLimit - 1));
        // The summary's Done key ends editing and writes no line break.
        QVERIFY(!e.editor->textViewShouldChangeTextInRangeReplacementText(e.editor->summaryBox(), {0, 0}, "\n"));
    }

    // The blocks below must move by exactly the amount the summary grows, while each box stops
    // growing at its own greatest height.
    void summaryGrowsAndPushesTheBlocksBelow()
    {
        Editor e;
        open(e, 0, "自定义任务");
        const qreal contentTop = e.editor->contentView()->frame().y();
        const qreal clockTop = e.editor->clockView()->frame().y();
        e.editor->summaryBox()->setText(QString("很长的简介").repeated(12));
        // The delegate method is called by hand after setText, so that the editor measures the new
        // text and lays out its blocks.
        e.editor->textViewDidChange(e.editor->summaryBox());
        // The summary block starts at a height of 44, so the rest is growth. At a height of 90 the
        // growth is 46, and both blocks below must sit 46 lower than before.
        const qreal grown = e.editor->summaryView()->frame().height() - 44;
        QVERIFY(grown > 0);
        QVERIFY(e.editor->summaryBox()->frame().height() <= 81);
        QCOMPARE(e.editor->contentView()->frame().y(), contentTop + grown);
        QCOMPARE(e.editor->clockView()->frame().y(), clockTop + grown);
        // Four hundred characters are far more than the box can show, so its height has to stop at
        // the limit instead of following the text.
        e.editor->contentBox()->setText(QString("内容").repeated(200));
        e.editor->textViewDidChange(e.editor->contentBox());
        QVERIFY(e.editor->contentBox()->frame().height() <= 101);
        zt::shoot(&e.stage.window, "own_task_grown");
    }

    // Each row gives the weekdays, the details as JSON text and the expected summary. Sets of days
    // with a name of their own are shortened, others are listed after "每周" without repeating the
    // prefix.
    void reminderSummaries_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("text");
        const QString two = R"([{"Time":"07:00"},{"Time":"21:00"}])";
        QTest::newRow("every day, two times") << kEveryDay << two << "每天 07:00 21:00";
        QTest::newRow("Monday and Wednesday") << "周一,周三"
                                              << R"([{"Time":"12:30"}])"
                                              << "每周一,三 12:30";
        // An empty list of times leaves the day part alone, with no blank behind it.
        QTest::newRow("workdays") << "周一,周二,周三,周四,周五"
                                  << "[]"
                                  << "工作日";
        // Details that cannot be parsed count as no times; the days are still shown.
        QTest::newRow("weekend") << "周日,周六"
                                 << "not json"
                                 << "双休日";
        QTest::newRow("Sunday alone") << "周日"
                                      << "[]"
                                      << "每周日";
        // Without a known day nothing is announced, even if there are times. The next row comes to
        // the same result because " 周一" with its blank matches no weekday.
        QTest::newRow("no days") << "" << two << "不提醒";
        QTest::newRow("a blank before the name") << " 周一" << two << "不提醒";
    }
    void reminderSummaries()
    {
        QFETCH(QString, weeks);
        QFETCH(QString, details);
        QFETCH(QString, text);
        QCOMPARE(RenwuManageViewController::getTaskClockToString(weeks, details), text);
    }

    // The server stays the authority over a switch: the row changes at once, and a refusal takes
    // the change back in the data, the switch and the summary.
    void managementListSwitchesAndReverts()
    {
        const QString times = R"([{"Time":"07:00"}])";
        // The four tasks differ in what their rows must show: one with videos and a daily clock,
        // one not selected, an own task whose clock is enabled but has ClockNumber 0, and one with
        // no clock at all.
        m_server->json("GET", kTaskPath,
                       basescreen::ok(QJsonObject{
                           {"Tasks", QJsonArray{task(1, "晨跑", true, clock(true, 1, kEveryDay, times), false, 2),
                                                task(2, "喝水", false, clock(true, 1, kEveryDay, times)),
                                                task(3, "复查", true, clock(true, 0, kEveryDay, times), true),
                                                task(4, "早睡", true, QJsonValue::Null)}}}));
        basescreen::Stage stage(new Opener);
        auto *screen = new RenwuManageViewController;
        screen->setTitle("全部任务");
        stage.nav->pushViewControllerAnimated(screen, false);
        QTRY_COMPARE(screen->dataList().size(), 4);
        QVERIFY(m_server->lastRequest().queryItems.isEmpty());
        ui::TableView *table = screen->tableView();
        // Four tasks and one more row at the end for the button that adds a task; that row has a
        // height of its own, 64.
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        QCOMPARE(screen->tableViewHeightForRowAtIndexPath(table, {0, 4}), 64.0);
        ui::TableViewCell *first = table->cellForRowAtIndexPath({0, 0});
        QCOMPARE(labelText(first, RenwuManageViewController::TitleTag), QString("晨跑 🎬"));
        QCOMPARE(labelText(first, RenwuManageViewController::ClockTag), QString("每天 07:00"));
        // A task that is not selected shows this notice in place of its summary.
        QCOMPARE(labelText(table->cellForRowAtIndexPath({0, 1}), RenwuManageViewController::SummaryTag),
                 RenwuManageViewController::kNotSelected);
        // An enabled clock with number 0 reads the same as a missing one: no reminder.
        QCOMPARE(labelText(table->cellForRowAtIndexPath({0, 2}), RenwuManageViewController::ClockTag),
                 RenwuManageViewController::kNoClock);
        QCOMPARE(labelText(table->cellForRowAtIndexPath({0, 3}), RenwuManageViewController::ClockTag),
                 RenwuManageViewController::kNoClock);
        zt::shoot(&stage.window, "task_manage");

        // Switching on: the PUT, the refresh.
        m_server->json("PUT", kTaskPath, basescreen::ok(QJsonObject{}));
        auto *second = qobject_cast<ui::Switch *>(
            table->cellForRowAtIndexPath({0, 1})->viewWithTag(RenwuManageViewController::SwitchTag));
        second->setOnAnimated(true, false); // as a tap does: the switch reports its change
        // The state is read after the PUT has been accepted. Once that read is counted, the PUT is
        // therefore the last request on the task path.
        QTRY_COMPARE(m_server->requestCount(kStatePath), 1);
        const zt::RecordedRequest put = m_server->requests(kTaskPath).last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.queryItems, (Pairs{{"taskId", "2"}, {"SelectedTask", "true"}}));
        QVERIFY(screen->dataList().at(1).selectedTask());
        QVERIFY(screen->backRefresh());

        // A refusal flips the switch back, with its summary.
        m_server->json("PUT", kTaskPath, basescreen::refused({{"ErrorMessage", "稍后再试"}}));
        auto *firstSwitch = qobject_cast<ui::Switch *>(
            table->cellForRowAtIndexPath({0, 0})->viewWithTag(RenwuManageViewController::SwitchTag));
        firstSwitch->setOnAnimated(false, false);
        // The summary already changes before the server has answered, so this is checked without a
        // wait.
        QCOMPARE(labelText(table->cellForRowAtIndexPath({0, 0}), RenwuManageViewController::SummaryTag),
                 RenwuManageViewController::kNotSelected);
        QTRY_COMPARE(ui::AlertView::visibleAlerts().size(), 1);
        QCOMPARE(m_server->requests(kTaskPath).last().queryValue("SelectedTask"), QString("false"));
        // The refused value was "false", so the stored task must be selected again.
        QVERIFY(screen->dataList().at(0).selectedTask());
        // The switch is looked up anew through the table, since the row may have been given
        // another cell in the meantime.
        auto *reverted = qobject_cast<ui::Switch *>(
            table->cellForRowAtIndexPath({0, 0})->viewWithTag(RenwuManageViewController::SwitchTag));
        QVERIFY(reverted->isOn());
        QCOMPARE(labelText(table->cellForRowAtIndexPath({0, 0}), RenwuManageViewController::SummaryTag),
                 QString("每天一次"));
        dismissAlerts();

        // Own tasks open the editor, others their page; the button a new task.
        screen->tableViewDidSelectRowAtIndexPath(table, {0, 2});
        auto *editor = qobject_cast<RenwuAddViewController *>(stage.nav->topViewController());
        QVERIFY(editor);
        QCOMPARE(editor->thisId(), 3);
        QCOMPARE(editor->title(), QString("复查"));
        // Coming back after a change reloads the list.
        auto listReads = [this] {
            int n = 0;
            // The condition adds 1 for a GET without a query and 0 for the rest.
            for (const zt::RecordedRequest &r : m_server->requests(kTaskPath))
                n += r.method == "GET" && r.queryItems.isEmpty();
            return n;
        };
        // The four requests so far: the list, the accepted PUT, the refused PUT and the editor's
        // read of task 3. Waiting for the last one keeps it from arriving during the next steps.
        QTRY_COMPARE(m_server->requestCount(kTaskPath), 4); // the editor's read
        stage.nav->popViewControllerAnimated(false);
        // The pop goes around the editor's own back handling, so the notice of a change is given
        // by hand. The list must then be read a second time.
        screen->reloadTheData(true);
        QTRY_COMPARE(listReads(), 2);
        screen->tableViewDidSelectRowAtIndexPath(table, {0, 0});
        QVERIFY(qobject_cast<RenwuDetailViewController *>(stage.nav->topViewController()));
        stage.nav->popViewControllerAnimated(false);
        // The button's handler opens an empty editor; the id 0 marks a task that does not exist on
        // the server yet.
        screen->handleButtonEvent();
        auto *fresh = qobject_cast<RenwuAddViewController *>(stage.nav->topViewController());
        QVERIFY(fresh);
        QCOMPARE(fresh->title(), QString("自定义任务"));
        QCOMPARE(fresh->thisId(), 0);
    }
};

ZELVARA_TEST(OwnTasksTest)
#include "tst_OwnTasks.moc"
