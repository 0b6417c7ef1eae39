/*
 * Drives the landscape chart screens, and the menu that leads to them, against a fake server and
 * checks what is drawn, which way the app is turned and what is shared. Every test starts from
 * init(), which resets the stage, logs in and sets canned answers for three chart paths. A chart
 * is then pushed without animation and asks for its data, and the test waits for the reply before
 * it looks at the graph. Orientation is kept in static flags that outlast a screen, so cleanup()
 * restores them even when a failed check has ended a test early.
 */
#include "TestRegistry.h"
#include "tst_BodyScreenHelpers.h"

#include "body/MySanweiViewController.h"
#include "body/MyTuiweiViewController.h"
#include "body/MyWeightGraphViewController.h"
#include "body/QuxianViewController.h"

#include "app/util/Function.h"

#include "platform/ui/TabBarController.h"

#include <QTest>

namespace {

const QString kWeightPath = QStringLiteral("/api/Mobile_WeightChart");
const QString kSanweiPath = QStringLiteral("/api/Mobile_SanWeiChart");
const QString kTuiweiPath = QStringLiteral("/api/Mobile_SiZhiChart");

// Value i gets day 1 + i of June 2015, so {2, 9, 5} falls on 06-01, 06-02 and 06-03, the days the
// axis labels are compared with. Keep lists to 30 values: a later day is not a valid date and its
// text would be empty.
QJsonArray points(const QList<double> &values)
{
    QJsonArray out;
    for (int i = 0; i < values.size(); ++i)
        out.append(QJsonObject{{"Datetime", QDate(2015, 6, 1 + i).toString("yyyy-MM-dd") + "T00:00:00"},
                               {"Value", values.at(i)}});
    return out;
}

// Three separate states have to agree: the window's orientation and the static flag of each
// controller class. Looking at the window alone would miss a flag that was not turned with it.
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

// The landscape body charts and the curves hub as the user meets them.
class BodyChartsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // The title and the bottom-bar flag are set first, so they already hold when the navigation
    // controller takes the screen in. Without animation the push is complete on return, which lets
    // a test check the orientation straight away.
    template <class Screen> Screen *push(basescreen::Stage &stage)
    {
        auto *screen = new Screen;
        screen->setTitle(Screen::kTitle);
        screen->setHidesBottomBarWhenPushed(true);
        stage.nav->pushViewControllerAnimated(screen, false);
        return screen;
    }

private slots:
    // The answers are set before any screen exists, because a chart sends its request as a result
    // of being pushed.
    void init()
    {
        basescreen::resetStage();
        ui::TabBarController::setIsPortrait(true);
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        m_server->json("GET", kWeightPath, basescreen::ok(QJsonObject{{"Weight", points({60.0, 67.0})}}));
        m_server->json("GET", kSanweiPath,
                       basescreen::ok(QJsonObject{
                           {"XiongWei", points({2, 9, 5})}, {"YaoWei", points({4, 6})}, {"TunWei", points({3})}}));
        // Only XiaotuiWei is given, which leaves the first series of the legs chart empty;
        // chartKindsAndTheirRanges() relies on that.
        m_server->json("GET", kTuiweiPath, basescreen::ok(QJsonObject{{"XiaotuiWei", points({34, 35})}}));
    }
    void cleanup()
    {
        bodyscreen::closeAlerts();
        m_server.reset();
        zt::FakeServices::reset();
        ui::TabBarController::setIsPortrait(true);
        ui::NavigationController::setIsPortrait(true);
    }

    void girthChartDrawsInLandscapeAndGivesPortraitBack()
    {
        basescreen::Stage stage(new RootViewController);
        auto *screen = push<MySanweiViewController>(stage);
        QVERIFY(inLandscape());
        QTRY_VERIFY(screen->graphView());
        ui::LineGraphView *graph = screen->graphView();
        const qreal width = screen->view()->frame().width();
        QVERIFY(width > screen->view()->frame().height());

        // The range runs from one below the lowest value to one above the highest: 2 - 1 and 9 +
        // 1.
        QCOMPARE(graph->yRange(), (ui::LineGraphRange{1, 10}));
        QCOMPARE(graph->yAxisSuffix(), QStringLiteral("cm"));
        QCOMPARE(graph->xAxisLabels(), (QStringList{"06.01", "06.02", "06.03"}));
        // Series 3 first, series 1 last (on top), each over its own length.
        QCOMPARE(graph->series().size(), 3);
        // The lengths tell the series apart: only TunWei has a single value, so it was drawn
        // first, and XiongWei with three comes last.
        QCOMPARE(graph->series().at(0).values.size(), 1);
        QCOMPARE(graph->series().last().values, (QList<qreal>{2, 9, 5}));
        QCOMPARE(graph->series().last().pointLabels.at(1), QStringLiteral("9.0cm"));
        QCOMPARE(graph->series().last().lineColor, Function::getColorForChartGreen());
        // The legend ends 5 short of the right edge: width - 360 + 355 = width - 5.
        QCOMPARE(screen->legendView()->frame(), QRectF(width - 360, 15, 355, 30));
        QVERIFY(!screen->noDataView());
        zt::shoot(&stage.window, "girth_chart_landscape");

        screen->handleLeftItemClickEvent(nullptr);
        QTRY_COMPARE(stage.nav->topViewController(), stage.nav->viewControllers().first());
        QVERIFY(inPortrait());
    }

    void chartKindsAndTheirRanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("bottom");
        QTest::addColumn<float>("top");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("weight 60 and 67") << 0 << 59.0f << 68.0f << "kg";
        // The empty suffix marks a row where no graph is expected, so its two zeros are never
        // compared.
        QTest::newRow("legs: series 1 empty") << 2 << 0.0f << 0.0f << "";
    }
    void chartKindsAndTheirRanges()
    {
        QFETCH(int, kind);
        QFETCH(float, bottom);
        QFETCH(float, top);
        QFETCH(QString, suffix);
        basescreen::Stage stage(new RootViewController);
        // The two pushes return unrelated pointer types to the conditional operator, so one side
        // is cast to the shared base and the other converts to it.
        BodyChartViewController *screen
            = kind == 0 ? static_cast<BodyChartViewController *>(push<MyWeightGraphViewController>(stage))
                        : push<MyTuiweiViewController>(stage);
        // The wait is on chart(), not graphView(): the legs row never gets a graph view and would
        // time out.
        QTRY_VERIFY(screen->chart());
        if (suffix.isEmpty()) {
            // Series 1 empty: the no-data view, even with series 2 drawn.
            QVERIFY(screen->noDataView());
            QVERIFY(!screen->graphView());
            return;
        }
        QCOMPARE(screen->graphView()->yRange(), (ui::LineGraphRange{bottom, top}));
        QCOMPARE(screen->graphView()->yAxisSuffix(), suffix);
        QCOMPARE(screen->graphView()->series().first().pointLabels.first(), QStringLiteral("60.0kg"));
    }

    void aQuickPopOrALateTimerLeavesPortrait()
    {
        basescreen::Stage stage(new RootViewController);
        // Holding the replies keeps the request open while the chart is popped, which is the
        // moment this test is about.
        m_server->hold();
        // A guarded pointer, since the screen may be destroyed at some point after the pop; it
        // then reads as null instead of dangling.
        QPointer<MySanweiViewController> screen = push<MySanweiViewController>(stage);
        QVERIFY(m_server->waitForRequests(1));
        QVERIFY(inLandscape());
        // The foreground hook is pending when the chart is left.
        QVERIFY(screen->appWillEnterForegroundNotificationMethod());
        stage.nav->popViewControllerAnimated(false);
        QVERIFY(inPortrait());
        // The screen waits for its reply; its timer must not turn the app.
        QVERIFY(screen);
        // Called directly in place of waiting for the timer, so the late firing happens at a known
        // moment, after the pop and before the reply.
        screen->timeoutEvent();
        QVERIFY(inPortrait());
        m_server->release();
        // Either outcome is accepted once the reply is out: the screen is gone, or it has handled
        // the data. The null test must come first, as it guards the call after it.
        QTRY_VERIFY(!screen || screen->chart());
        QVERIFY(inPortrait());
    }

    void failedChartShowsTheErrorAndShareTakesTheScreen()
    {
        auto social = zt::FakeServices::installSocial();
        // Takes the place of the weight answer from init(), and has to do so before the push sends
        // the request.
        m_server->json("GET", kWeightPath, basescreen::refused({{"ErrorMessage", "暂无数据"}, {"ErrorType", 0}}));
        basescreen::Stage stage(new RootViewController);
        auto *screen = push<MyWeightGraphViewController>(stage);
        QTRY_COMPARE(bodyscreen::alertMessages(), QStringList{QStringLiteral("暂无数据")});
        QVERIFY(!screen->graphView() && !screen->noDataView());

        screen->handleRightItemClickEvent();
        QCOMPARE(social->shares.size(), 1);
        QCOMPARE(social->shares.first().text, QString());
        QCOMPARE(social->shares.first().channels, (QStringList{"sina", "wxtimeline", "wxsession", "qq"}));
        const QSizeF viewSize = screen->view()->frame().size();
        // The image is measured in device pixels and the view in logical units, so the size is
        // divided by the ratio first: at a ratio of 2, 1600 pixels stand for 800 units.
        QCOMPARE(social->shares.first().image.size() / social->shares.first().image.devicePixelRatio(),
                 viewSize.toSize());
    }

    void hubOpensEachChart_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("title");
        QTest::newRow("weight") << "体重曲线"
                                << "MyWeightGraphViewController"
                                << "体重曲线";
        QTest::newRow("food") << "饮食曲线"
                              << "FoodChartViewController"
                              << "饮食曲线";
        QTest::newRow("sport") << "运动曲线"
                               << "SportChartViewController"
                               << "运动曲线";
        QTest::newRow("bust") << "三围曲线"
                              << "MySanweiViewController"
                              << "三围曲线";
        QTest::newRow("legs") << "大腿、小腿、手臂围"
                              << "MyTuiweiViewController"
                              << "腿和手臂围";
    }
    void hubOpensEachChart()
    {
        QFETCH(QString, row);
        QFETCH(QString, screenClass);
        QFETCH(QString, title);
        basescreen::Stage stage(new RootViewController);
        auto *hub = push<QuxianViewController>(stage);
        QCOMPARE(hub->dataList().size(), 11);
        // With 11 rows, index 10 is the last one; selecting it must leave the hub on top.
        hub->tableViewDidSelectRowAtIndexPath(hub->tableView(), ui::IndexPath{0, 10});
        QCOMPARE(stage.nav->topViewController(), hub);
        hub->tableViewDidSelectRowAtIndexPath(hub->tableView(), ui::IndexPath{0, hub->rowWithTitle(row)});
        ui::ViewController *opened = stage.nav->topViewController();
        // Comparing the class name from the meta-object finds the exact class, and lets the food
        // and sport screens be checked without their headers.
        QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), screenClass);
        QCOMPARE(opened->title(), title);
    }
};

ZELVARA_TEST(BodyChartsTest)
#include "tst_BodyCharts.moc"
