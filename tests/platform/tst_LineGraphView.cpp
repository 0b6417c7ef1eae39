// The line chart view: its y range and labels from series, where points are
// drawn and which one a tap finds, the delegate's reports, the no-data state
// and the snapshot.
#include "TestRegistry.h"
#include "Shots.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/Screen.h"

#include <QDate>
#include <QTest>

using Series = QList<QList<qreal>>;
// Test data columns keep their values in a QVariant, which needs the type known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(Series)
Q_DECLARE_METATYPE(ui::LineGraphRange)

namespace {

// In logical units; a snapshot's pixel size is this times the screen scale.
const QSizeF kLandscape(568, 320);
// The colours are opaque and differ from each other, so a single sampled pixel tells which series
// was painted there.
const QColor kRed(255, 82, 123);
const QColor kGreen(180, 216, 94);
const QColor kSalmon(253, 153, 141);
const QColor kOrange(255, 197, 111);

// Keeps the selections in the order they came, repeats included, so comparing the whole list also
// catches a point reported twice.
struct Recorder : ui::LineGraphViewDelegate
{
    QList<QPair<int, int>> selected;
    int deselected = 0;
    void lineGraphViewDidSelectPointAtIndex(ui::LineGraphView *, int series, int index) override
    {
        selected.append({series, index});
    }
    void lineGraphViewDidDeselect(ui::LineGraphView *) override { ++deselected; }
};

// Builds one label per value, with one decimal (88 becomes "88.0cm"). The line and the points
// share the opaque colour, which lets the pixel checks compare a mark with the colour passed in;
// just the fill is translucent.
ui::LineGraphSeries makeSeries(const QList<qreal> &values, const QColor &color, const QString &title = {})
{
    ui::LineGraphSeries series;
    series.values = values;
    for (qreal value : values)
        series.pointLabels.append(QString::asprintf("%.1fcm", value));
    series.title = title;
    series.lineColor = color;
    series.pointColor = color;
    QColor fill = color;
    fill.setAlphaF(0.3f);
    series.fillColor = fill;
    return series;
}

// Three girth series over a week, themed as the girth charts are.
void fillGirthChart(ui::LineGraphView &view)
{
    // All three series have seven values, one for each day label added below. No two series share
    // a value on the same day, so no mark lies exactly under another.
    const Series values{
        {88, 87.5, 87.5, 86, 86.5, 85, 84.2}, {70, 69, 69.5, 68, 67.2, 67, 66}, {95, 94, 94.5, 93, 92, 92.4, 91}};
    view.setBackgroundColor(Qt::white);
    view.setXAxisLabelColor(QColor(0x66, 0x66, 0x66));
    view.setXAxisLabelFont(ui::Font::fontWithNameSize("TrebuchetMS", 8));
    view.setYAxisLabelColor(kRed);
    view.setYAxisLabelFont(ui::Font::fontWithNameSize("TrebuchetMS", 8));
    view.setYAxisLabelMargin(6);
    view.setGridLineColor(QColor(0xee, 0xee, 0xee));
    // The range is taken from the same values that are added as series below, so every point falls
    // inside the plot.
    view.setYRange(ui::LineGraphView::yRangeForSeries(values, true));
    view.setYAxisSuffix("cm");
    QStringList labels;
    // Seven days from 27 June run over the month's end: 06.27 to 06.30, then 07.01 to 07.03.
    for (int day = 0; day < 7; ++day)
        labels.append(ui::LineGraphView::xAxisLabelForDate(QDate(2015, 6, 27).addDays(day)));
    view.setXAxisLabels(labels);
    view.addSeries(makeSeries(values[0], kGreen, "胸围"));
    view.addSeries(makeSeries(values[1], kSalmon, "腰围"));
    view.addSeries(makeSeries(values[2], kOrange, "臀围"));
    view.setShowsLegend(true);
}

// Takes a point in the view's logical coordinates and scales it to the image's pixels: at scale 2,
// (20, 20) reads pixel (40, 40).
QColor pixelAt(const ui::Image &image, const QPointF &point)
{
    return image.qimage().pixelColor((point * image.scale()).toPoint());
}

} // namespace

// The range, tick and date label functions are static and are checked without a view. The tests
// that need one ask pointPosition() where a point is, then tap or sample there, so they hold for
// any margins the layout chooses.
class TestLineGraphView : public QObject
{
    Q_OBJECT
private slots:
    void yRangeEnclosesEveryValue_data()
    {
        QTest::addColumn<Series>("series");
        QTest::addColumn<bool>("floorAtZero");
        QTest::addColumn<ui::LineGraphRange>("expected");
        // The pad for the two rows with a zero between: a seventh of the spread from 0 to 50,
        // about 7.14.
        const float third = 50.0f / 7.0f;
        // The pad is a seventh of the spread: 67 - 60 = 7 gives 1, so 59 to 68.
        QTest::newRow("weight, margin 1") << Series{{60.0, 67.0}} << false << ui::LineGraphRange{59, 68};
        // The lowest and highest value are sought over all series together: 2 and 9, pad 1. Taken
        // alone, neither series has any spread.
        QTest::newRow("girths across series") << Series{{2}, {9}} << true << ui::LineGraphRange{1, 10};
        // Spread 14, pad 2: the bottom would be 1 - 2 = -1 and is raised to 0, while the top stays
        // 15 + 2 = 17.
        QTest::newRow("bottom floored at 0") << Series{{1, 15}} << true << ui::LineGraphRange{0, 17};
        QTest::newRow("kcal, pad 100") << Series{{1200, 1500, 1900}} << false << ui::LineGraphRange{1100, 2000};
        // Spread 700, pad 100. Without the floor the bottom may go below zero although no value
        // does.
        QTest::newRow("kcal, bottom below 0") << Series{{50, 750}} << false << ui::LineGraphRange{-50, 850};
        // A single value has no spread to take a seventh of; the pad is then 1 each way, so the
        // range still has a height.
        QTest::newRow("one point") << Series{{1500}} << false << ui::LineGraphRange{1499, 1501};
        // With equal values the floor is not applied, even when asked for: 0.5 - 1 stays at -0.5.
        QTest::newRow("equal values not floored") << Series{{0.5, 0.5}} << true << ui::LineGraphRange{-0.5f, 1.5f};
        // A zero counts as a value like any other and is not skipped as a gap, so the spread is 50
        // and not 2.
        QTest::newRow("a zero between") << Series{{50, 0, 48}} << false << ui::LineGraphRange{-third, 50 + third};
        QTest::newRow("a zero between, floored") << Series{{50, 0, 48}} << true << ui::LineGraphRange{0, 50 + third};
        QTest::newRow("a last zero") << Series{{1500, 0}} << false
                                     << ui::LineGraphRange{-1500.0f / 7, 1500 + 1500.0f / 7};
        // The zero of the second series sets the bottom for both: spread 40, pad about 5.71,
        // bottom floored to 0.
        QTest::newRow("zero in another series")
            << Series{{30, 40}, {0}} << true << ui::LineGraphRange{0, 40 + 40.0f / 7};
        QTest::newRow("all zeros") << Series{{0, 0, 0}} << true << ui::LineGraphRange{-1, 1};
        // Series without values still get a usable range around zero, the same as for all zeros.
        QTest::newRow("no values") << Series{{}, {}} << false << ui::LineGraphRange{-1, 1};
    }
    void yRangeEnclosesEveryValue()
    {
        QFETCH(Series, series);
        QFETCH(bool, floorAtZero);
        QFETCH(ui::LineGraphRange, expected);
        const ui::LineGraphRange range = ui::LineGraphView::yRangeForSeries(series, floorAtZero);
        QCOMPARE(range.bottom, expected.bottom);
        QCOMPARE(range.top, expected.top);
        // Checks the promise in the test's name apart from the expected numbers: the ends are
        // inclusive, and no value of any series may lie outside them.
        for (const QList<qreal> &values : series)
            for (qreal value : values)
                QVERIFY2(range.bottom <= value && value <= range.top, qPrintable(QString::number(value)));
    }

    void yAxisLabels_data()
    {
        QTest::addColumn<ui::LineGraphRange>("range");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QStringList>("expected");
        // Ticks are multiples of the step, not offsets from the bottom: with step 2 the first one
        // at or above 59 is 60. The last, 68, lies on the top edge and still counts.
        QTest::newRow("weight") << ui::LineGraphRange{59, 68} << "kg"
                                << QStringList{"60kg", "62kg", "64kg", "66kg", "68kg"};
        // A step of 0.5 shows a decimal just where one is needed: 1499 next to 1499.5.
        QTest::newRow("one kcal point") << ui::LineGraphRange{1499, 1501} << "大卡"
                                        << QStringList{"1499大卡", "1499.5大卡", "1500大卡", "1500.5大卡", "1501大卡"};
        // With step 200 the first multiple at or above -50 is 0, so the negative part of the range
        // gets no label.
        QTest::newRow("below zero") << ui::LineGraphRange{-50, 850} << "大卡"
                                    << QStringList{"0大卡", "200大卡", "400大卡", "600大卡", "800大卡"};
        QTest::newRow("floored girths") << ui::LineGraphRange{0, 17} << "cm"
                                        << QStringList{"0cm", "5cm", "10cm", "15cm"};
        // Step 5 gives seven labels here, step 10 would give three (70, 80, 90); the denser set is
        // expected.
        QTest::newRow("girths, denser on a tie") << ui::LineGraphRange{63.5f, 98.5f} << "cm"
                                                 << QStringList{"65cm", "70cm", "75cm", "80cm", "85cm", "90cm", "95cm"};
        // The middle tick must read "0": a negative zero would be printed with its sign.
        QTest::newRow("all zeros, no minus zero")
            << ui::LineGraphRange{-1, 1} << "" << QStringList{"-1", "-0.5", "0", "0.5", "1"};
        // A range with no height, or one whose top is under its bottom, yields no ticks at all.
        QTest::newRow("empty range") << ui::LineGraphRange{5, 5} << "kg" << QStringList{};
        QTest::newRow("upside down") << ui::LineGraphRange{5, 1} << "kg" << QStringList{};
    }
    void yAxisLabels()
    {
        QFETCH(ui::LineGraphRange, range);
        QFETCH(QString, suffix);
        QFETCH(QStringList, expected);
        QStringList texts;
        for (const ui::LineGraphTick &tick : ui::LineGraphView::yAxisTicks(range, suffix)) {
            QVERIFY(tick.value >= range.bottom && tick.value <= range.top);
            texts.append(tick.text);
        }
        QCOMPARE(texts, expected);
    }

    void xAxisLabelsAreMonthDotDay()
    {
        // The month comes first and both numbers are padded to two digits: 2 March is 03.02.
        QCOMPARE(ui::LineGraphView::xAxisLabelForDate(QDate(2015, 3, 2)), QString("03.02"));
        QCOMPARE(ui::LineGraphView::xAxisLabelForDate(QDate(2014, 12, 31)), QString("12.31"));
    }

    void pointsSpreadEvenlyAndLinearlyInTheRange()
    {
        // The frame starts at y = 10 in its parent, while the plot and the points are in the
        // view's own coordinates; an offset that leaked in would show in the checks below.
        ui::LineGraphView view(QRectF(QPointF(0, 10), kLandscape));
        // Chosen so that 10, 15 and 20 fall on the bottom, the middle and the top of the plot.
        // Screen y grows downwards, so the largest value has the smallest y.
        view.setYRange({10, 20});
        view.addSeries(makeSeries({10, 15, 20, 12}, kRed));
        view.addSeries(makeSeries({20, 10}, kGreen)); // shorter: its own positions 1 and 2
        const QRectF plot = view.plotRect();
        QVERIFY(plot.width() > 400 && plot.height() > 150);
        QVERIFY(view.bounds().contains(plot));

        // The first gap is the measure for the others, so the spacing is checked without knowing
        // the plot's width.
        const qreal step = view.pointPosition(0, 1).x() - view.pointPosition(0, 0).x();
        QVERIFY(step > 0);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(view.pointPosition(0, i).x() - view.pointPosition(0, i - 1).x(), step);
        QVERIFY(plot.contains(view.pointPosition(0, 0)) && plot.contains(view.pointPosition(0, 3)));
        QCOMPARE(view.pointPosition(0, 0).y(), plot.bottom());
        QCOMPARE(view.pointPosition(0, 2).y(), plot.top());
        QCOMPARE(view.pointPosition(0, 1).y(), plot.center().y());
        QCOMPARE(view.pointPosition(1, 1).x(), view.pointPosition(0, 1).x());

        // One point sits in the middle; a flat range draws it mid-height.
        ui::LineGraphView single(QRectF(QPointF(), kLandscape));
        // A range of height 0 leaves nothing to divide by when a value is turned into a height,
        // hence the fixed place in the middle.
        single.setYRange({5, 5});
        single.addSeries(makeSeries({5}, kRed));
        QCOMPARE(single.pointPosition(0, 0), single.plotRect().center());
    }

    void hitTestingFindsTheNearestPointWithinTheRadius()
    {
        // The two series meet at index 0 (both 2) and are close at index 1 (5 and 6, a tenth of
        // the range apart), which sets up the tie and the near miss tested below.
        ui::LineGraphView view(QRectF(QPointF(), kLandscape));
        view.setYRange({0, 10});
        view.addSeries(makeSeries({2, 5, 8}, kRed));
        view.addSeries(makeSeries({2, 6, 1}, kGreen));
        const QPointF a = view.pointPosition(0, 1);
        const QPointF b = view.pointPosition(1, 1);

        QCOMPARE(view.pointNear(a), std::make_optional(qMakePair(0, 1)));
        // The offset is about 5.8 long and leans down towards a, as the lower value is drawn
        // lower; b is still the nearer.
        QCOMPARE(view.pointNear(b + QPointF(5, 3)), std::make_optional(qMakePair(1, 1)));
        // Between two marks the nearer wins.
        QCOMPARE(view.pointNear(a + (b - a) * 0.4), std::make_optional(qMakePair(0, 1)));
        QCOMPARE(view.pointNear(a + (b - a) * 0.6), std::make_optional(qMakePair(1, 1)));
        // Equal values share a spot: the series drawn on top is found.
        QCOMPARE(view.pointNear(view.pointPosition(0, 0)), std::make_optional(qMakePair(1, 0)));
        // 30 straight below the point is outside the default radius. The same spot is found once
        // the caller passes 31, so it was the radius that ruled it out.
        QCOMPARE(view.pointNear(a + QPointF(0, 30)), std::nullopt);
        QCOMPARE(view.pointNear(a + QPointF(0, 30), 31), std::make_optional(qMakePair(0, 1)));
    }

    void tapsAndDragsReportPointsToTheDelegate()
    {
        ui::LineGraphView view(QRectF(QPointF(), kLandscape));
        Recorder recorder;
        view.setDelegate(&recorder);
        view.setYRange({0, 10});
        view.addSeries(makeSeries({2, 5, 8, 3}, kRed));
        view.show();

        // Off by 4 and 3, so 5 away from the mark: a tap need not hit the point exactly.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.pointPosition(0, 2).toPoint() + QPoint(4, -3));
        QCOMPARE(recorder.selected, (QList<QPair<int, int>>{{0, 2}}));
        QCOMPARE(view.selectedPoint(), std::make_optional(qMakePair(0, 2)));

        // A drag across the chart reports each newly reached point once.
        QTest::mousePress(&view, Qt::LeftButton, {}, view.pointPosition(0, 0).toPoint());
        // The first and third positions stay by a point already reached and must add nothing. The
        // last jumps from point 1 to point 3, and point 2, which no event came near, is not
        // reported.
        for (const QPointF &at : {view.pointPosition(0, 0) + QPointF(3, 0), view.pointPosition(0, 1),
                                  view.pointPosition(0, 1) + QPointF(2, 2), view.pointPosition(0, 3)}) {
            // In a move event no button is the cause, so the button is NoButton and the held left
            // button is passed in the set of pressed ones; that is what makes it a drag.
            QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&view, &move);
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, view.pointPosition(0, 3).toPoint());
        QCOMPARE(recorder.selected, (QList<QPair<int, int>>{{0, 2}, {0, 0}, {0, 1}, {0, 3}}));

        // A tap far from every point clears the selection, once.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
        // The second tap finds nothing selected any more, so it is not reported as another
        // deselection.
        QCOMPARE(recorder.deselected, 1);
        QCOMPARE(view.selectedPoint(), std::nullopt);
        QCOMPARE(recorder.selected.size(), 4);
    }

    void aDelegateThatGoesAwayIsForgotten()
    {
        ui::LineGraphView view(QRectF(QPointF(), kLandscape));
        view.setYRange({0, 10});
        view.addSeries(makeSeries({2, 5}, kRed));
        // The QObject base lets the view learn of the deletion; a Recorder alone could not be
        // watched.
        struct Screen : QObject,
                        Recorder
        { };
        auto *screen = new Screen;
        view.setDelegate(screen);
        delete screen;
        QCOMPARE(view.delegate(), nullptr);
        // With its delegate gone the view still handles the tap and selects the point; there is
        // just nobody to tell.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.pointPosition(0, 1).toPoint());
        QCOMPARE(view.selectedPoint(), std::make_optional(qMakePair(0, 1)));
    }

    void noDataShowsTheCallersTextAndTakesNoTaps()
    {
        ui::LineGraphView view(QRectF(QPointF(), kLandscape));
        Recorder recorder;
        view.setDelegate(&recorder);
        view.setBackgroundColor(Qt::white);
        view.setYRange({0, 10});
        // A series is present but has no values, and that counts as no data.
        view.addSeries(makeSeries({}, kRed));
        QVERIFY(!view.hasData());
        // Taken before the text is set, as the picture to compare with.
        const QImage blank = view.snapshot().qimage();

        view.setNoDataText("亲，没发现任何内容哦～");
        const ui::Image withText = view.snapshot();
        QVERIFY(withText.qimage() != blank);
        // Near the corner the background is untouched, so the text has not displaced or filled it.
        QCOMPARE(pixelAt(withText, QPointF(20, 20)), QColor(Qt::white));
        // The tap lands in the middle of the view, and still nothing may be selected.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.bounds().center().toPoint());
        QVERIFY(recorder.selected.isEmpty());
        zt::shoot(&view, "line_graph_no_data");

        // Data arriving later replaces the text with the plot.
        view.removeAllSeries();
        view.addSeries(makeSeries({3, 7}, kRed));
        QVERIFY(view.hasData());
        // The mark's colour at the place of the value 7 proves the plot is drawn again.
        QCOMPARE(pixelAt(view.snapshot(), view.pointPosition(0, 1)), kRed);
    }

    void snapshotIsTheViewAtScreenScale()
    {
        // The frame's offset of 10 must not shift the picture: the marks are looked up at the
        // view's own coordinates.
        ui::LineGraphView view(QRectF(QPointF(0, 10), kLandscape));
        fillGirthChart(view);
        const ui::Image image = view.snapshot();
        // Read from the screen and not fixed, so the test holds on displays of any scale. At 2 the
        // image would be 1136 by 640 pixels.
        const qreal scale = ui::Screen::mainScreen()->scale();
        QCOMPARE(image.size(), kLandscape);
        QCOMPARE(image.scale(), scale);
        QCOMPARE(image.qimage().size(), (kLandscape * scale).toSize());
        // Each series' marks are painted where the view says its points are.
        const QColor colors[] = {kGreen, kSalmon, kOrange};
        // The colours are listed in the order fillGirthChart() adds the series, so s picks both.
        // The first, middle and last point are sampled.
        for (int s = 0; s < 3; ++s)
            for (int i : {0, 3, 6})
                QCOMPARE(pixelAt(image, view.pointPosition(s, i)), colors[s]);
    }

    void threeSeriesChartShot()
    {
        // The pictures are for looking at and nothing is compared, so the test is skipped unless
        // they are asked for.
        if (!zt::shotsWanted())
            QSKIP("ZELVARA_SHOTS is not set");
        ui::LineGraphView view(QRectF(QPointF(), kLandscape));
        fillGirthChart(view);
        // Selects the waist value 67.2, so the shots include a selected point.
        view.selectPoint(1, 4);
        view.show();
        zt::shoot(&view, "line_graph_three_series");
        // The same chart once more through snapshot(), to be held against the shot of the shown
        // widget.
        zt::shoot(view.snapshot().qimage(), "line_graph_three_series_snapshot");
    }
};

ZELVARA_TEST(TestLineGraphView)
#include "tst_LineGraphView.moc"
