/*
 * Loads the list of past days page by page from a fake server, then opens a day and the chart menu
 * from it. Scrolling past the end asks for the next page, and an empty page ends the list. The
 * layout depends on the row count, since the last row is taller, so heights are checked before and
 * after a second page arrives. The same address serves both the list and a single day, and the
 * route in init() tells them apart by their query.
 */
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/CalorieCalculatorViewController.h"
#include "diary/DayMenu.h"
#include "diary/FoodHistoryRecordChartViewController.h"
#include "diary/FoodHistoryRecordViewController.h"

#include "platform/ui/NavigationController.h"

#include <QTest>

using namespace diarytest;

namespace {

const QString kPath = QStringLiteral("/api/Mobile_CalRecord");

// Page n holds `count` days of March 2015 counting down from the 30th.
QJsonObject page(int first, int count)
{
    QJsonArray days;
    // n is the Id and also sets the date: page(13, 3) gives Ids 13 to 15 on 18, 17 and 16 March.
    // It must not exceed 30, or the day of the month falls to 0. A count of 0 gives a well-formed
    // reply with an empty list.
    for (int n = first; n < first + count; ++n)
        days.append(QJsonObject{{"Id", n},
                                {"Bmr", 1300},
                                {"AllShowFoodHeat", "1800"},
                                {"SportHeat", 200},
                                {"Datetime", QStringLiteral("2015-03-%1T00:00:00").arg(31 - n, 2, 10, QChar('0'))}});
    return basescreen::ok(QJsonObject{{"CalRecords", days}});
}

} // namespace

// The history of past days: rows, paging, the taller last row, opening a
// day and the charts.
class DiaryHistoryTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->route("GET", kPath, [](const zt::RecordedRequest &r) {
            // A single day is asked for by dateTime and has no page, so this must be tested first;
            // such a request would otherwise get an empty list.
            if (r.hasQueryItem("dateTime"))
                return zt::Reply::json(basescreen::ok(QJsonObject{{"CalRecord", QJsonObject{{"Bmr", 1}}}}));
            const int n = r.queryValue("page").toInt();
            return zt::Reply::json(n == 1 ? page(1, 12) : n == 2 ? page(13, 3) : page(0, 0));
        });
    }
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
    }

    void rowsShowTheDayAndItsDeficitAndPage()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = new FoodHistoryRecordViewController;
        stage.nav->pushViewControllerAnimated(screen, false);
        ui::TableView *table = screen->tableView();
        QTRY_COMPARE(screen->list().dataList().size(), 12);
        QCOMPARE(m_server->lastRequest().queryItems, (QList<QPair<QString, QString>>{{"page", "1"}}));
        QCOMPARE(labelText(table, 0, FoodHistoryRecordViewController::DateTag), QString("03-30"));
        QStringList values;
        for (int tag : {FoodHistoryRecordViewController::BudgetTag, FoodHistoryRecordViewController::FoodTag,
                        FoodHistoryRecordViewController::SportTag, FoodHistoryRecordViewController::DeficitTag})
            values << labelText(table, 1, tag);
        // Row 1 is 29 March, and its last text is 1300 + 200 - 1800 = -300.
        QCOMPARE(values, (QStringList{"1300", "1800", "200", "-300"}));
        QCOMPARE(table->delegate()->tableViewHeightForRowAtIndexPath(table, {0, 0}), 54.0);
        QCOMPARE(table->delegate()->tableViewHeightForRowAtIndexPath(table, {0, 11}), 64.0);
        zt::shoot(&stage.window, "diary_history");

        scrollPastEnd(table);
        QTRY_COMPARE(screen->list().dataList().size(), 15);
        // Row 11 was the last of 12 and is now followed by three more, so its height falls back
        // from 64 to 54.
        QCOMPARE(table->delegate()->tableViewHeightForRowAtIndexPath(table, {0, 11}), 54.0);
        scrollPastEnd(table);
        // Pages after the second hold no days, so the list has to stop here.
        QTRY_VERIFY(screen->list().isPageOver());

        // A row opens its day in past-day mode.
        table->delegate()->tableViewDidSelectRowAtIndexPath(table, {0, 1});
        auto *day = qobject_cast<CalorieCalculatorViewController *>(stage.nav->topViewController());
        QVERIFY(day);
        QCOMPARE(day->title(), QString("2015-03-29"));
        QCOMPARE(day->dateTime(), QString("2015-03-29"));
        // No opener is set from here, so the day screen has nobody to report its changes to.
        QVERIFY(!day->delegateReload());
        QTRY_COMPARE(m_server->lastRequest().queryValue("dateTime"), QString("2015-03-29"));
        stage.nav->popViewControllerAnimated(false);

        screen->foodHistoryRecordChart();
        auto *charts = qobject_cast<FoodHistoryRecordChartViewController *>(stage.nav->topViewController());
        QVERIFY(charts);
        QCOMPARE(charts->title(), QString("曲线"));
    }

    void anEmptyHistoryShowsTheTip()
    {
        // Replaces the paged route before the screen is pushed, so the first page is already
        // empty.
        m_server->json("GET", kPath, page(0, 0));
        basescreen::Stage stage(new RootViewController);
        auto *screen = new FoodHistoryRecordViewController;
        stage.nav->pushViewControllerAnimated(screen, false);
        QTRY_VERIFY(screen->noDataTipsView());
        QVERIFY(screen->list().isPageOver());
    }
};

ZELVARA_TEST(DiaryHistoryTest)

#include "tst_DiaryHistory.moc"
