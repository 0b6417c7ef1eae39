/*
 * Runs the weight and girth menus, their paged history lists and the edit forms behind the rows
 * against a fake server that makes its records by formula. A record's number n fixes both its day
 * and its values, so each expected text can be worked out from the row: row r holds record r + 1.
 * Tests scroll to fetch pages, tap a row to open its form, save, and then use the request counts
 * to tell a reload from a change made in place. The clock is pinned in init() and released in
 * cleanup(), so the real date plays no part.
 */
#include "TestRegistry.h"
#include "ListGestures.h"
#include "tst_BodyScreenHelpers.h"

#include "body/MyGirthListViewController.h"
#include "body/MyGirthViewController.h"
#include "body/MyWeightListViewController.h"
#include "body/MyWeightViewController.h"
#include "body/RecordWeiduViewController.h"
#include "body/RenwuRecordWeightViewController.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QTest>

#include <atomic>

namespace {

using zt::scrollPastEnd;

// The lists are read from the first two paths, while the forms save to the third.
const QString kWeightPath = QStringLiteral("/api/Mobile_Weight");
const QString kGirthPath = QStringLiteral("/api/Mobile_WeiDu");
const QString kBodyParamPath = QStringLiteral("/api/Mobile_BodyParam");
constexpr int kPageSize = 10;
// The newest day, not the oldest: higher record numbers go back in time from here.
const QDate kFirstDay(2015, 3, 8);

// Day n of the history (n from 1), newest first.
QString dayText(int n)
{
    return kFirstDay.addDays(1 - n).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T07:30:00");
}

// Pages of ten from a count of records: 10, 10, 3, then empty for 23.
struct HistoryServer
{
    // Atomic, so that a test can change the count while the server is answering; the next answer
    // uses the new number.
    std::atomic<int> records{23};
    // Has to be set before the first request, since answer() calls it without a null check; init()
    // does so.
    QJsonObject (*item)(int n) = nullptr;
    QString key;

    zt::Reply answer(const zt::RecordedRequest &request)
    {
        const int page = request.queryValue("page").toInt();
        QJsonArray items;
        // Pages count from 1. With 23 records, page 3 runs from 21 to min(30, 23) and gives three
        // items; page 4 would run from 31 to 23, so the loop does not start and the list is empty,
        // though the reply is still a success.
        for (int n = (page - 1) * kPageSize + 1; n <= std::min(page * kPageSize, records.load()); ++n)
            items.append(item(n));
        return zt::Reply::json(basescreen::ok(QJsonObject{{key, items}}));
    }
};

QJsonObject weightItem(int n)
{
    // Dividing by 10.0 keeps the tenths, so each record has its own weight: 55.6 for record 1 and
    // 57.7 for record 22.
    return {{"Datetime", dayText(n)}, {"Value", 55.5 + n / 10.0}};
}

QJsonObject girthItem(int n)
{
    // Only Xiongwei changes with n, so it is the value that identifies a row: 89 for record 1, 100
    // for record 12.
    return {{"Datuiwei", 52.0},  {"Xiaotuiwei", 34.0},   {"Yaowei", 68.0},        {"Tunwei", 92.0},
            {"Shoubiwei", 26.0}, {"Xiongwei", 88.0 + n}, {"Datetime", dayText(n)}};
}

// Scrolls to the row first, without animation, so that its cell can be asked for at once. The
// result is null when there is no cell, or when the tagged view is missing or is not a label.
ui::Label *labelOfRow(ui::TableView *table, int row, int tag)
{
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath{0, row}, ui::TableViewScrollPosition::Middle,
                                                          false);
    ui::TableViewCell *cell = table->cellForRowAtIndexPath(ui::IndexPath{0, row});
    return cell ? qobject_cast<ui::Label *>(cell->contentView()->viewWithTag(tag)) : nullptr;
}

// A tap on a row, as the table reports it.
void tapRow(ui::TableView *table, int row)
{
    // Going through the table's delegate also proves that the screen is connected to its table.
    // The row is not scrolled into view first.
    table->delegate()->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, row});
}

// The path serves both GET and PUT, so a plain request count would mix loads with saves.
int putCount(const zt::FakeServer &server)
{
    int n = 0;
    for (const zt::RecordedRequest &r : server.requests(kBodyParamPath))
        n += r.method == "PUT";
    return n;
}

} // namespace

// The weight and girth menus and histories as the user meets them: the
// rows each draws, paging to the end, and what an edit does on return.
class BodyHistoriesTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;
    // Shared with the route handlers, so a test can alter the records after the routes are set.
    std::shared_ptr<HistoryServer> m_weights;
    std::shared_ptr<HistoryServer> m_girths;

    template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen, const QString &title)
    {
        screen->setTitle(title);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        // Set before any screen is made, and later than the newest record, so no day in the
        // history lies in the future.
        sys::Clock::setNow(QDateTime(QDate(2015, 7, 1), QTime(9, 0)));
        basescreen::logIn();
        m_weights = std::make_shared<HistoryServer>();
        m_weights->item = weightItem;
        m_weights->key = QStringLiteral("Weight");
        m_girths = std::make_shared<HistoryServer>();
        m_girths->item = girthItem;
        m_girths->key = QStringLiteral("WeiDus");
        m_server = zt::FakeServices::serve();
        // The handlers capture these copies rather than the test object, so each keeps its record
        // source alive for as long as the route exists.
        auto weights = m_weights;
        auto girths = m_girths;
        m_server->route("GET", kWeightPath, [weights](const zt::RecordedRequest &r) { return weights->answer(r); });
        m_server->route("GET", kGirthPath, [girths](const zt::RecordedRequest &r) { return girths->answer(r); });
        // The null weight means that no current value is offered to a form that asks for one.
        m_server->json("GET", kBodyParamPath, basescreen::ok(QJsonObject{{"Weight", QJsonValue::Null}}));
        m_server->json("PUT", kBodyParamPath, basescreen::ok(QJsonValue::Null));
    }
    void cleanup()
    {
        bodyscreen::closeAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        sys::Clock::reset();
    }

    void menusOpenTheirScreens_data()
    {
        QTest::addColumn<bool>("girth");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("title");
        QTest::newRow("weight list") << false << "体重列表"
                                     << "MyWeightListViewController"
                                     << "体重";
        QTest::newRow("weight curve") << false << "近期体重曲线"
                                      << "MyWeightGraphViewController"
                                      << "体重曲线";
        QTest::newRow("girth list") << true << "围度列表"
                                    << "MyGirthListViewController"
                                    << "围度";
        QTest::newRow("bust curves") << true << "三围曲线"
                                     << "MySanweiViewController"
                                     << "三围曲线";
        QTest::newRow("leg curves") << true << "大腿、小腿、手臂围曲线"
                                    << "MyTuiweiViewController"
                                    << "腿和手臂围";
    }
    void menusOpenTheirScreens()
    {
        QFETCH(bool, girth);
        QFETCH(QString, row);
        QFETCH(QString, screenClass);
        QFETCH(QString, title);
        basescreen::Stage stage(new RootViewController);
        BodyMenuViewController *menu = girth ? static_cast<BodyMenuViewController *>(
                                           push(stage, new MyGirthViewController, MyGirthViewController::kTitle))
                                             : push(stage, new MyWeightViewController, MyWeightViewController::kTitle);
        // Opening a menu must not contact the server; only the screens behind its rows may.
        QCOMPARE(m_server->requestCount(), 0);
        const int n = int(menu->dataList().size());
        // The counts fit the rows listed in the data function with a gap before, between and after
        // them: 3 + 4 = 7 for girths and 2 + 3 = 5 for weights.
        QCOMPARE(n, girth ? 7 : 5);

        // Gaps open nothing and only the last gap hides its line.
        menu->tableViewDidSelectRowAtIndexPath(menu->tableView(), ui::IndexPath{0, 0});
        QCOMPARE(stage.nav->topViewController(), menu);
        ui::TableViewCell *last = menu->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, n - 1});
        ui::TableViewCell *first = menu->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0});
        QVERIFY(last->contentView()->viewWithTag(BodyMenuViewController::BandTag)->isHidden());
        QVERIFY(!first->contentView()->viewWithTag(BodyMenuViewController::BandTag)->isHidden());
        // Limits the picture to one data row, taken while the menu is still on top.
        if (row == MyWeightViewController::kListRow)
            zt::shoot(&stage.window, "weight_menu");

        // The position is looked up by text, so the data rows need not know where the gaps are.
        menu->tableViewDidSelectRowAtIndexPath(menu->tableView(), ui::IndexPath{0, menu->rowWithTitle(row)});
        ui::ViewController *opened = stage.nav->topViewController();
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screenClass);
        QCOMPARE(opened->title(), title);
        QVERIFY(opened->hidesBottomBarWhenPushed());
    }

    void weightHistoryPagesShowsRowsAndReloadsAfterASave()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new MyWeightListViewController, MyWeightListViewController::kTitle);
        ui::TableView *table = screen->tableView();
        QTRY_COMPARE(screen->list().dataList().size(), 10);

        // A row: its day, its weight and the unit just after the weight.
        ui::Label *date = labelOfRow(table, 0, MyWeightListViewController::DateTag);
        QVERIFY(date);
        // The time part of the record, T07:30:00, must not appear.
        QCOMPARE(date->text(), QStringLiteral("2015-03-08"));
        ui::View *band = date->superview();
        auto *weight = qobject_cast<ui::Label *>(band->viewWithTag(MyWeightListViewController::WeightTag));
        auto *unit = qobject_cast<ui::Label *>(band->viewWithTag(MyWeightListViewController::UnitTag));
        QCOMPARE(weight->text(), QStringLiteral("55.6"));
        QCOMPARE(unit->text(), QStringLiteral("kg"));
        // The unit has to start inside the right half of the weight label's frame. That holds when
        // it follows the drawn digits, and fails when it is put at the frame's edge.
        QVERIFY(unit->frame().left() > weight->frame().center().x());
        QVERIFY(unit->frame().left() < weight->frame().right());
        zt::shoot(&stage.window, "weight_history");

        // Pages 2 and 3, then an empty page; nothing further is asked.
        for (int pages = 2; pages <= 4; ++pages) {
            scrollPastEnd(table);
            QTRY_COMPARE(m_server->requestCount(kWeightPath), pages);
            QTRY_VERIFY(!screen->list().isLoading());
        }
        // All of 10 + 10 + 3. The short page 3 did not end the paging, as a fourth request
        // followed; the empty page 4 did.
        QCOMPARE(screen->list().dataList().size(), 23);
        QVERIFY(screen->list().isPageOver());
        scrollPastEnd(table);
        QCOMPARE(m_server->requestCount(kWeightPath), 4);
        // The last of the 23 rows is 10 taller than the one before it.
        QCOMPARE(table->rectForRowAtIndexPath(ui::IndexPath{0, 22}).height(), 64.0);
        QCOMPARE(table->rectForRowAtIndexPath(ui::IndexPath{0, 21}).height(), 54.0);

        // A row of page 3 opens its day; back without a save asks nothing.
        tapRow(table, 21);
        auto *edit = qobject_cast<RenwuRecordWeightViewController *>(stage.nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->title(), RenwuRecordWeightViewController::kEditTitle);
        QCOMPARE(edit->dateField()->text(), kFirstDay.addDays(-21).toString("yyyy-MM-dd"));
        QCOMPARE(edit->weightLabel()->text(), QStringLiteral("57.7"));
        edit->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), screen);
        QCOMPARE(m_server->requestCount(kWeightPath), 4);

        // A save there reloads page 1 only on the way back.
        tapRow(table, 21);
        // Fetched again because the second tap opens a form of its own; the earlier pointer
        // belongs to a screen that has been left.
        edit = qobject_cast<RenwuRecordWeightViewController *>(stage.nav->topViewController());
        edit->handleButtonClickEvent();
        QTRY_COMPARE(putCount(*m_server), 1);
        // The flag is what makes the list reload, and it is awaited separately from the PUT, which
        // is counted as soon as it reaches the server. Going back too early would leave the list
        // as it was.
        QTRY_VERIFY(edit->backRefreshPage());
        edit->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(m_server->requestCount(kWeightPath), 5);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QStringLiteral("1"));
        // Falling from 23 rows to 10 shows that the reply replaced the old rows and was not added
        // to them.
        QTRY_COMPARE(screen->list().dataList().size(), 10);
    }

    void girthHistoryShowsRowsAndTakesEditsInPlace()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new MyGirthListViewController, MyGirthListViewController::kTitle);
        ui::TableView *table = screen->tableView();
        QTRY_COMPARE(screen->list().dataList().size(), 10);
        ui::Label *date = labelOfRow(table, 0, MyGirthListViewController::DateTag);
        // This list leaves out the year, unlike the weight history.
        QCOMPARE(date->text(), QStringLiteral("03-08"));
        auto *bust
            = qobject_cast<ui::Label *>(date->superview()->viewWithTag(MyGirthListViewController::FirstGirthTag));
        QCOMPARE(bust->text(), QStringLiteral("89.0"));
        QCOMPARE(bust->frame().left(), date->frame().right());
        zt::shoot(&stage.window, "girth_history");

        // A row of page 2 opens the form titled with its day; the saved
        // girths come back into that row with no request.
        scrollPastEnd(table);
        QTRY_COMPARE(screen->list().dataList().size(), 20);
        // Row 12 is record 13, of 2015-02-24, with a stored Xiongwei of 101 that the edit changes
        // to 90.5.
        tapRow(table, 12);
        auto *form = qobject_cast<RecordWeiduViewController *>(stage.nav->topViewController());
        QVERIFY(form);
        QCOMPARE(form->title(), kFirstDay.addDays(-12).toString("yyyy-MM-dd"));
        form->field(Weidu::Xiongwei)->setText("90.5");
        form->handleSaveButtonClickEvent();
        // Unlike the weight form, this one goes back by itself after a successful save.
        QTRY_COMPARE(stage.nav->topViewController(), screen);
        QCOMPARE(m_server->requests(kBodyParamPath).last().queryValue("Datetime"),
                 kFirstDay.addDays(-12).toString("yyyy-MM-dd"));
        // Still the two page loads, so the new value in the row came from the form and not from
        // the server.
        QCOMPARE(m_server->requestCount(kGirthPath), 2);
        QCOMPARE(screen->list().dataList().at(12).xiongwei(), 90.5f);
        // The row above is record 12, 88 + 12, and must keep its value. This catches an edit
        // written one row off.
        QCOMPARE(screen->list().dataList().at(11).xiongwei(), 100.0f);
        QCOMPARE(labelOfRow(table, 12, MyGirthListViewController::FirstGirthTag)->text(), QStringLiteral("90.5"));

        // A new record from the history reloads page 1 only.
        screen->handleRightItemClickEvent();
        form = qobject_cast<RecordWeiduViewController *>(stage.nav->topViewController());
        // A form without a record is a new entry, so there is no row to write back to and the list
        // has to be loaded again.
        QVERIFY(form && !form->weidu());
        // Fills every girth, relying on the enum running without gaps from 0 to kGirthCount - 1.
        for (int i = 0; i < Weidu::kGirthCount; ++i)
            form->field(Weidu::Girth(i))->setText("60");
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(m_server->requestCount(kGirthPath), 3);
        QCOMPARE(m_server->lastRequest().queryValue("page"), QStringLiteral("1"));
        QTRY_COMPARE(screen->list().dataList().size(), 10);
    }

    void anEditWhoseDayLeftTheListChangesNothing()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = push(stage, new MyGirthListViewController, MyGirthListViewController::kTitle);
        QTRY_COMPARE(screen->list().dataList().size(), 10);
        // Row 9 is record 10, the last on page 1, so any shorter list loses it.
        tapRow(screen->tableView(), 9);
        auto *form = qobject_cast<RecordWeiduViewController *>(stage.nav->topViewController());

        // The list is reloaded shorter while the form is open (a pull-down).
        m_girths->records = 3;
        screen->reloadTheData(true);
        QTRY_COMPARE(screen->list().dataList().size(), 3);
        form->field(Weidu::Xiongwei)->setText("70");
        form->handleSaveButtonClickEvent();
        QTRY_COMPARE(stage.nav->topViewController(), screen);
        // The rows left hold 89, 90 and 91, so a 70 could only come from the edit landing on the
        // wrong day. The value is exact as a float, which makes the direct comparison sound.
        for (const Weidu &held : screen->list().dataList())
            QVERIFY(held.xiongwei() != 70.0f);
    }
};

ZELVARA_TEST(BodyHistoriesTest)
#include "tst_BodyHistories.moc"
