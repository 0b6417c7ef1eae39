/*
 * Opens four kinds of screen against a fake server and measures the line where a title is followed
 * by its count. Each data row names a screen, a title and the count text expected there. The test
 * registers the server's answers first, then pushes the screen, waits until its labels exist and
 * compares their frames and shown text. The server made before each row is shared by setup, test
 * and cleanup, so a screen has to be opened between the registering of its answers and the
 * server's end.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "plans/RenwuClockViewController.h"
#include "plans/RenwuDetailViewController.h"
#include "plans/RenwuFangfaCategoriesViewController.h"
#include "plans/RenwuShowViewController.h"
#include "plans/Task.h"

#include "app/store/SaveData.h"

#include "platform/ui/Label.h"

#include <QTest>

#include <memory>

namespace {

const QString kTaskPath = QStringLiteral("/api/Mobile_Task");
const QString kWayPath = QStringLiteral("/api/Mobile_FitnessWay");
const QString kStatePath = QStringLiteral("/api/Mobile_ReadUserInfo");

// As long as an own task's title may be (the editor stops at 21 characters).
const QString kLongTitle = QStringLiteral("每天晚饭以后沿着小区慢慢散步四十分钟再拉伸");
// Two characters long, exactly the head findLine compares, so for this title the whole text is
// matched.
const QString kShortTitle = QStringLiteral("喝水");

// Passes through the data table as an int, because the column is declared so, and is cast back in
// the test.
enum class Screen { TaskPage, ReminderEditor, CatalogueTaskPage, MethodCategories };

// Serves both as the server's "Task" answer and as the attributes of the Task handed to the
// reminder editor, so these screens show the same data. JoinPersonNumber 0 is the number in the
// expected "（0人参与）"; change one and the other must follow.
QJsonObject taskJson(const QString &title)
{
    return {{"Id", 5},
            {"Title", title},
            {"Summary", "概要"},
            {"Image", QJsonValue::Null},
            {"JoinPersonNumber", 0},
            {"IsDefine", true},
            {"Clock", QJsonValue::Null}};
}

// The labels of one line: the title and the count after it.
struct TitleLine
{
    // Both pointers are borrowed from the screen's view tree and stay null until a match is found.
    // `title` can be null while `count` is set, so a caller checks `title`.
    ui::Label *title = nullptr;
    ui::Label *count = nullptr;
};

// The label showing `countText` and, beside it under the same parent, the
// one showing the head of `title`.
TitleLine findLine(QWidget *root, const QString &title, const QString &countText)
{
    TitleLine line;
    for (ui::Label *label : root->findChildren<ui::Label *>())
        if (label->text() == countText)
            line.count = label;
    // Without the count there is no parent to search for the title, so both pointers go back null.
    if (!line.count)
        return line;
    // Only siblings are searched, which keeps the same title elsewhere on the screen out and puts
    // both frames in one coordinate system. Comparing the first two characters, "每天" for the long
    // title, is enough.
    for (ui::Label *label : line.count->parentWidget()->findChildren<ui::Label *>(Qt::FindDirectChildrenOnly))
        if (label != line.count && label->text().startsWith(title.left(2)))
            line.title = label;
    return line;
}

} // namespace

// The rows that show a title with its count after it ("（0人参与）",
// "（共3个）"): a title of any length gives way, cut with "…", so the count
// stays whole on screen.
class TitleCountsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // Pushes the screen showing `title` and returns it once its line is built.
    ui::ViewController *open(basescreen::Stage &stage, Screen screen, const QString &title)
    {
        ui::ViewController *shown = nullptr;
        switch (screen) {
        case Screen::TaskPage: {
            auto *page = new RenwuShowViewController;
            page->setThisId(5);
            page->setTitle("任务详情");
            shown = page;
            break;
        }
        case Screen::ReminderEditor: {
            auto *editor = new RenwuClockViewController;
            editor->setThisId(5);
            // The editor is handed its task directly, while the two task pages get just the id 5
            // and no title text.
            editor->setTask(std::make_shared<Task>(Task::initWithAttributes(taskJson(title))));
            editor->setTitle("提醒设置");
            shown = editor;
            break;
        }
        case Screen::CatalogueTaskPage: {
            auto *detail = new RenwuDetailViewController;
            detail->setThisId(5);
            detail->setTitle("任务详情");
            shown = detail;
            break;
        }
        // Takes no id: the row's title and count are in the category answer the test registers for
        // kWayPath.
        case Screen::MethodCategories:
            shown = new RenwuFangfaCategoriesViewController;
            shown->setTitle("选择减肥方法");
            break;
        }
        shown->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(shown, false);
        return shown;
    }

private slots:
    // Qt Test runs this before each data row, so a row starts from a reset stage and a new server
    // without the previous row's answers.
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        // The categories' first-visit tip would cover the row.
        SaveData::setValueToSettingWithName(SaveData::kTipsFangfaCategorie1, "ok");
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kStatePath, basescreen::ok(basescreen::userStateContent()));
    }
    void cleanup()
    {
        // The server goes before the services are reset, the reverse of the order in which init
        // set things up.
        m_server.reset();
        zt::FakeServices::reset();
    }

    // Qt Test pairs this slot with the test by its `_data` suffix. Four screens with two titles
    // each make eight rows.
    void titleGivesWayToItsCount_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        const struct
        {
            Screen screen;
            const char *name, *count;
        } screens[] = {
            {Screen::TaskPage, "task page", "（0人参与）"},
            {Screen::ReminderEditor, "reminder editor", "（0人参与）"},
            {Screen::CatalogueTaskPage, "catalogue task page", "（0人参与）"},
            {Screen::MethodCategories, "method categories", "（共3个）"},
        };
        for (const auto &s : screens) {
            // The row's name later becomes part of a picture's file name, so two rows with the
            // same name would share one. The counts are narrow strings holding UTF-8, hence
            // fromUtf8.
            QTest::addRow("%s, long title", s.name) << int(s.screen) << kLongTitle << QString::fromUtf8(s.count);
            QTest::addRow("%s, short title", s.name) << int(s.screen) << kShortTitle << QString::fromUtf8(s.count);
        }
    }
    void titleGivesWayToItsCount()
    {
        QFETCH(int, screen);
        QFETCH(QString, title);
        QFETCH(QString, count);
        // Both answers are registered on every row, whichever screen it opens, and before the
        // screen exists, so that its first request already finds them.
        m_server->json("GET", kTaskPath, basescreen::ok(QJsonObject{{"Task", taskJson(title)}}));
        // FitnessWayCount 3 is the number expected in "（共3个）".
        const QJsonObject categorie{
            {"Id", 11}, {"Title", title}, {"Content", "说明"}, {"Image", QJsonValue::Null}, {"FitnessWayCount", 3}};
        m_server->json(
            "GET", kWayPath,
            basescreen::ok(QJsonObject{
                {"FitnessWayCategories", QJsonArray{QJsonObject{{"FitnessWayCategoryTitle", "饮食调整"},
                                                                {"FitnessWayCategories", QJsonArray{categorie}}}}}}));
        basescreen::Stage stage(new RootViewController);
        ui::ViewController *shown = open(stage, Screen(screen), title);
        // Runs the event loop and looks again until the title label exists or the macro's time-out
        // fails the row. A found title implies a found count, since findLine returns early without
        // one. The macro keeps no result, so the line is looked up once more below.
        QTRY_VERIFY(findLine(shown->view(), title, count).title);
        const TitleLine line = findLine(shown->view(), title, count);
        // Taken before the checks, so a failing row leaves its picture too. "task page, long
        // title" becomes "title_count_task_page_long_title".
        zt::shoot(&stage.window, "title_count_" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));

        // The count is whole and on screen ...
        const QRectF countRect(line.count->mapTo(&stage.window, QPoint(0, 0)), line.count->frame().size());
        QVERIFY2(line.count->isVisibleTo(&stage.window), qPrintable(count));
        QVERIFY2(countRect.left() >= 0 && countRect.right() <= stage.window.width(),
                 qPrintable(QString("count at %1..%2").arg(countRect.left()).arg(countRect.right())));
        // The label must be at least as wide as the whole text, with half a unit allowed for
        // rounding.
        QVERIFY(line.count->font().widthOfText(count) <= line.count->frame().width() + 0.5);
        QVERIFY(!line.count->isTruncated());
        // ... right after the title, which never runs under it.
        QVERIFY(line.title->frame().right() <= line.count->frame().left() + 0.5);
        // Together with the check above, the gap may run from -0.5 to just under 1: a title ending
        // at 200 allows a count starting at 200.4 but not at 201.
        QVERIFY(line.count->frame().left() - line.title->frame().right() < 1);
        const QString shownTitle = line.title->visibleText();
        if (title == kShortTitle) {
            QCOMPARE(shownTitle, title);
        } else {
            // 0x2026 is "…". Taking it off must leave a true beginning of the title, as "每天晚饭…"
            // leaves "每天晚饭", so a text cut in the middle would fail.
            QVERIFY2(shownTitle.endsWith(QChar(0x2026)), qPrintable(shownTitle));
            QVERIFY(title.startsWith(shownTitle.chopped(1)));
        }
    }
};

ZELVARA_TEST(TitleCountsTest)
#include "tst_TitleCounts.moc"
