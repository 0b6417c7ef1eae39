/*
 * Runs the food and sport calorie charts on a navigation stack against a fake server and checks
 * what they draw. init() resets the stage, logs in and installs default replies; a test may
 * replace a reply, but has to do so before it pushes the chart, as the push is what triggers the
 * request. Graphs, alerts and empty views appear only once a reply has been handled, so the tests
 * wait for them with the QTRY macros. Orientation lives partly in static flags shared across
 * tests, which cleanup() returns to portrait.
 */
#include "Shots.h"
#include "TestRegistry.h"
#include "tst_DiaryScreenHelpers.h"

#include "diary/FoodChartViewController.h"
#include "diary/FoodHistoryRecordChartViewController.h"
#include "diary/SportChartViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QTest>

using namespace diarytest;

namespace {

const QString kFoodPath = QStringLiteral("/api/Mobile_FoodChart");
const QString kSportPath = QStringLiteral("/api/Mobile_SportChart");

// Builds one entry per value on consecutive days from 2 March 2015, so {0, 350, 0} spans 2 to 4
// March. QDate turns invalid past 31 March, so a list may hold at most 30 values.
QJsonArray points(const QList<double> &values)
{
    QJsonArray out;
    for (int i = 0; i < values.size(); ++i)
        out.append(QJsonObject{{"Datetime", QDate(2015, 3, 2 + i).toString("yyyy-MM-dd") + "T00:00:00"},
                               {"Value", values.at(i)}});
    return out;
}

// Orientation is kept in three places, the window and two static flags, and a chart must change
// them together. All three are compared, so a half-done turn counts as neither landscape nor
// portrait.
bool inLandscape()
{
    return ui::isLandscape(ui::Window::keyWindow()->interfaceOrientation()) && !ui::NavigationController::isPortrait()
           && !ui::TabBarController::isPortrait();
}

bool inPortrait()
{
    return ui::Window::keyWindow()->interfaceOrientation() == ui::Orientation::Portrait
           && ui::NavigationController::isPortrait() && ui::TabBarController::isPortrait();
}

} // namespace

// The diary charts: the menu, the range and labels drawn, the empty state,
// landscape while shown, and the share.
class DiaryChartsTest : public QObject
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
        m_server->json("GET", kFoodPath, basescreen::ok(QJsonObject{{"Foods", points({1200, 1234.6, 1900})}}));
        m_server->json("GET", kSportPath, basescreen::ok(QJsonObject{{"Sports", points({0, 350, 0})}}));
    }
    void cleanup()
    {
        dismissAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        // These flags are static and outlive the controllers, so a test that fails while a chart
        // is shown would otherwise hand landscape to the next test.
        ui::NavigationController::setIsPortrait(true);
        ui::TabBarController::setIsPortrait(true);
    }

    void menuOpensTheFoodChartInLandscape()
    {
        auto social = zt::FakeServices::installSocial();
        basescreen::Stage stage(new RootViewController);
        auto *menu = new FoodHistoryRecordChartViewController;
        menu->setTitle(QStringLiteral("曲线"));
        stage.nav->pushViewControllerAnimated(menu, false);
        ui::TableView *table = menu->tableView();
        QCOMPARE(table->numberOfRowsInSection(0), 5);
        QCOMPARE(table->delegate()->tableViewHeightForRowAtIndexPath(table, {0, 0}), 15.0);
        QCOMPARE(table->delegate()->tableViewHeightForRowAtIndexPath(table, {0, 1}), 44.0);
        table->delegate()->tableViewDidSelectRowAtIndexPath(table, {0, 2}); // a spacer
        QCOMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(menu));

        table->delegate()->tableViewDidSelectRowAtIndexPath(table, {0, 1});
        auto *chart = qobject_cast<FoodChartViewController *>(stage.nav->topViewController());
        QVERIFY(chart);
        QCOMPARE(chart->title(), QString("饮食曲线"));
        QTRY_VERIFY(chart->graphView());
        QVERIFY(inLandscape());
        ui::LineGraphView *graph = chart->graphView();
        // 1200 to 1900 widened by a seventh of the spread.
        QCOMPARE(graph->yRange(), (ui::LineGraphRange{1100, 2000}));
        QCOMPARE(graph->xAxisLabels(), (QStringList{"03.02", "03.03", "03.04"}));
        // The middle value is sent as 1234.6 and must be rounded in the plotted series as well as
        // in its label, so that point and text agree.
        QCOMPARE(graph->series().first().values.at(1), 1235.0);
        QCOMPARE(graph->series().first().pointLabels.at(1), QString("1235大卡"));
        QCOMPARE(graph->yAxisSuffix(), QString("大卡"));
        zt::shoot(&stage.window, "food_chart");

        chart->share();
        QCOMPARE(social->shares.size(), 1);
        QVERIFY(!social->shares.first().image.isNull());

        chart->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), static_cast<ui::ViewController *>(menu));
        QVERIFY(inPortrait());
    }

    // Both calorie charts keep their axis at 0 and above, whatever the days.
    void calorieAxesNeverGoBelowZero_data()
    {
        QTest::addColumn<bool>("food");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<float>("top");
        // A flat list has no spread to take a seventh of, so the margin is 1 and the range becomes
        // 0 to 1 rather than empty.
        QTest::newRow("food, one day of 0 kcal") << true << QList<double>{0} << 1.0f;
        QTest::newRow("sport, one day of 0 kcal") << false << QList<double>{0} << 1.0f;
        QTest::newRow("food, three days of 0 kcal") << true << QList<double>{0, 0, 0} << 1.0f;
        // The spread is 350 and a seventh of it is 50, so the top is 350 + 50 = 400; the bottom
        // would be -50 and is held at 0.
        QTest::newRow("sport, days of 0 kcal around a burn") << false << QList<double>{0, 350, 0} << 400.0f;
        QTest::newRow("food, a light day") << true << QList<double>{100, 1500} << 1700.0f;
    }
    void calorieAxesNeverGoBelowZero()
    {
        QFETCH(bool, food);
        QFETCH(QList<double>, values);
        QFETCH(float, top);
        m_server->json("GET", food ? kFoodPath : kSportPath,
                       basescreen::ok(QJsonObject{{food ? "Foods" : "Sports", points(values)}}));
        basescreen::Stage stage(new RootViewController);
        // The cast gives both branches of the conditional the common base type; two different
        // derived pointers would not compile here.
        DiaryChartViewController *chart = food ? static_cast<DiaryChartViewController *>(new FoodChartViewController)
                                               : new SportChartViewController;
        stage.nav->pushViewControllerAnimated(chart, false);
        QTRY_VERIFY(chart->graphView());
        ui::LineGraphView *graph = chart->graphView();
        QCOMPARE(graph->yRange(), (ui::LineGraphRange{0, top}));
        // The text is tested apart from the value because a tick of -0.0 passes the >= 0 test yet
        // may print with a minus sign.
        for (const ui::LineGraphTick &tick : ui::LineGraphView::yAxisTicks(graph->yRange(), graph->yAxisSuffix()))
            QVERIFY2(tick.value >= 0 && !tick.text.startsWith('-'), qPrintable(tick.text));
        QCOMPARE(graph->series().first().values, QList<qreal>(values.begin(), values.end()));
        // Every point is drawn inside the plot, a day of 0 kcal on its floor.
        for (int i = 0; i < values.size(); ++i)
            QVERIFY(graph->plotRect().adjusted(0, -0.5, 0, 0.5).contains(graph->pointPosition(0, i)));
        zt::shoot(&stage.window, "calorie_axis_" + QString(QTest::currentDataTag()).replace(' ', '_').remove(','));
    }

    void anEmptyListShowsTheEmptyStateAndAFailureNothing()
    {
        m_server->json("GET", kFoodPath, basescreen::ok(QJsonObject{{"Foods", QJsonArray()}}));
        m_server->json("GET", kSportPath, basescreen::refused({{"ErrorMessage", "稍后再试"}, {"ErrorType", 0}}));
        basescreen::Stage stage(new RootViewController);
        auto *food = new FoodChartViewController;
        stage.nav->pushViewControllerAnimated(food, false);
        QTRY_VERIFY(food->noDataView());
        QVERIFY(!food->graphView());

        auto *sport = new SportChartViewController;
        stage.nav->pushViewControllerAnimated(sport, false);
        // Waiting for the alert proves the refusal has been handled; without it the two checks
        // below could pass simply because no reply had arrived.
        QTRY_COMPARE(alertMessage(), QString("稍后再试"));
        QVERIFY(!sport->graphView());
        QVERIFY(!sport->noDataView());
    }

    void theForegroundTurnsALeftChartNoMore()
    {
        basescreen::Stage stage(new RootViewController);
        auto *chart = new SportChartViewController;
        stage.nav->pushViewControllerAnimated(chart, false);
        QVERIFY(inLandscape());
        // While shown, the delayed turn sets landscape again ...
        ui::NavigationController::setIsPortrait(true);
        // Only the navigation flag was set back to portrait, which is enough to make inLandscape()
        // false, so the next check shows that this handler turns it again.
        chart->timeoutEvent();
        QVERIFY(inLandscape());
        // ... and once left, it no longer does.
        QPointer<SportChartViewController> left(chart);
        stage.nav->popViewControllerAnimated(false);
        QVERIFY(inPortrait());
        // Popping may have deleted the controller, which clears the QPointer; the late call is
        // made only if the object still exists.
        if (left)
            left->timeoutEvent();
        QVERIFY(inPortrait());
    }
};

ZELVARA_TEST(DiaryChartsTest)

#include "tst_DiaryCharts.moc"
