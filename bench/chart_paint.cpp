// Drags a finger across a landscape line chart of three series of 365 days
// each and times every frame: the move event (hit-testing, the selection
// reported to a delegate) plus painting the view into an image at the
// screen's scale. Prints the median and the worst frame, on the wall and in
// CPU; the target is every frame under 8.3 ms (120 frames a second).
// `--smoke` drags a few frames only.
#include "BenchSupport.h"

#include "platform/ui/LineGraphView.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kDays = 365;

struct Follower : ui::LineGraphViewDelegate
{
    int reports = 0;
    void lineGraphViewDidSelectPointAtIndex(ui::LineGraphView *, int, int) override { ++reports; }
};

ui::LineGraphSeries makeSeries(qreal base, qreal swing, const QColor &color)
{
    ui::LineGraphSeries series;
    for (int day = 0; day < kDays; ++day) {
        const qreal value = base - day * 0.01 + swing * std::sin(day / 9.0) + (day % 7) * 0.1;
        series.values.append(value);
        series.pointLabels.append(QString::asprintf("%.1fcm", value));
    }
    series.lineColor = color;
    series.pointColor = color;
    QColor fill = color;
    fill.setAlphaF(0.3f);
    series.fillColor = fill;
    return series;
}

void buildChart(ui::LineGraphView &view)
{
    view.setBackgroundColor(Qt::white);
    view.setYAxisLabelFont(ui::Font::fontWithNameSize("TrebuchetMS", 8));
    view.setXAxisLabelFont(ui::Font::fontWithNameSize("TrebuchetMS", 8));
    view.setYAxisSuffix("cm");
    QStringList labels;
    for (int day = 0; day < kDays; ++day)
        labels.append(ui::LineGraphView::xAxisLabelForDate(QDate(2015, 1, 1).addDays(day)));
    view.setXAxisLabels(labels);
    view.addSeries(makeSeries(95, 2, QColor(255, 197, 111)));
    view.addSeries(makeSeries(70, 1.5, QColor(253, 153, 141)));
    view.addSeries(makeSeries(88, 1, QColor(180, 216, 94)));
    QList<QList<qreal>> values;
    for (const auto &series : view.series())
        values.append(series.values);
    view.setYRange(ui::LineGraphView::yRangeForSeries(values, true));
    view.setShowsLegend(true);
}

void send(QWidget *widget, QEvent::Type type, const QPointF &at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

int main(int argc, char **argv)
{
    const bool smoke = bench::isSmoke(argc, argv);
    const auto home = bench::prepareProcess();
    QApplication app(argc, argv);

    ui::LineGraphView view(QRectF(0, 10, 568, 300));
    Follower follower;
    view.setDelegate(&follower);
    buildChart(view);
    view.show();

    const qreal scale = ui::Screen::mainScreen()->scale();
    QImage frame((view.bounds().size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(scale);
    // The first paint loads fonts and paints the chart itself; the screen
    // appearing, not a drag frame.
    QElapsedTimer first;
    first.start();
    view.render(&frame);
    const double firstPaint = first.nsecsElapsed() / 1.0e6;

    // The finger follows the middle series, two points a frame, there and back.
    const int count = smoke ? 10 : 2 * kDays;
    bench::Frames frames;
    send(&view, QEvent::MouseButtonPress, view.pointPosition(1, 0));
    for (int f = 0; f < count; ++f) {
        const int leg = (2 * f) % (2 * kDays);
        const int index = leg < kDays ? leg : 2 * kDays - 1 - leg;
        frames.time([&] {
            send(&view, QEvent::MouseMove, view.pointPosition(1, index) + QPointF(0.5, 1));
            view.render(&frame);
        });
    }
    send(&view, QEvent::MouseButtonRelease, view.pointPosition(1, 0));

    std::printf("chart_paint: 3 series x %d points, %.0fx%.0f points at scale %.0f; first paint %.1f ms; "
                "selections reported %d\n",
                kDays, view.bounds().width(), view.bounds().height(), scale, firstPaint, follower.reports);
    bench::printFrames("  drag frames", frames);
    bench::printPeakMemory("chart_paint");
    return 0;
}
