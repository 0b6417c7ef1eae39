/*
 * Loads one kind of body chart and builds its page from the reply. viewDidLoad() starts the
 * request; its answer ends in the error handler, the no-data view or createPageContent(), which
 * fills the graph and puts a caption or a legend with it. The kind decides the units, colours and
 * legend through lookForKind(), and the views made are remembered for the getters.
 */
#include "body/BodyChartViewController.h"

#include "app/screens/SnapshotShare.h"
#include "app/util/Function.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineGraphView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"

#include <QLoggingCategory>

#include <cstdio>

Q_LOGGING_CATEGORY(lcBodyChart, "zelvara.body.chart")

namespace {

// What one chart looks like: its units, colours and legend.
struct ChartLook
{
    QString suffix;
    QList<QColor> colours;   // series 1 first
    QStringList legendTexts; // empty: the weight chart's caption instead
    qreal legendRight = 0;   // the legend box from the right edge ...
    qreal legendWidth = 0;   // ... and its width
    qreal legendLabelWidth = 0;
    qreal legendDotX = 0; // the dot's x within an entry
};

// Colours and legend texts are matched to the series by position, so they must keep the order of
// BodyChart::seriesKeysForKind(). Swapping two entries in one place alone would label a curve with
// another one's name.
ChartLook lookForKind(BodyChart::Kind kind)
{
    const QList<QColor> girthColours{Function::getColorForChartGreen(), Function::getColorForChartCoral(),
                                     Function::getColorForChartAmber()};
    switch (kind) {
    case BodyChart::Kind::Weight:
        return {QStringLiteral("kg"), {Function::getColorForTitle1()}, {}, 0, 0, 0, 0};
    case BodyChart::Kind::Sanwei:
        // The first two numbers place the box: it starts 360 from the right edge and is 355 wide,
        // which leaves a gap of 5. The last two centre the dot on its sample line: the line runs
        // from 42 to 92 with its middle at 67, and a dot 12 wide starting at 61 has its middle
        // there too.
        return {QStringLiteral("cm"),
                girthColours,
                {QStringLiteral("胸围："), QStringLiteral("腰围："), QStringLiteral("臀围：")},
                360,
                355,
                42,
                61};
    case BodyChart::Kind::Tuiwei:
        // Longer captions need wider labels, so the box and the dot move with them: the line's
        // middle is 52 + 25 = 77, and so is the dot's, 71 + 6.
        return {QStringLiteral("cm"),
                girthColours,
                {QStringLiteral("大腿围："), QStringLiteral("小腿围："), QStringLiteral("手臂围：")},
                365,
                360,
                52,
                71};
    }
    return {};
}

QString valueText(float value, const QString &suffix = QString())
{
    char buffer[32];
    // Rounds to one decimal, 61.27 becoming "61.3"; snprintf never writes past the buffer, however
    // large the value.
    std::snprintf(buffer, sizeof buffer, "%.1f", double(value));
    return QString::fromLatin1(buffer) + suffix;
}

} // namespace

// The kind has no setter, so the path requested and the look drawn stay in step for the screen's
// whole life.
BodyChartViewController::BodyChartViewController(BodyChart::Kind kind, QObject *parent)
    : LandscapeViewController(parent), m_kind(kind)
{ }

BodyChartViewController::~BodyChartViewController() = default;

void BodyChartViewController::viewDidLoad()
{
    LandscapeViewController::viewDidLoad();
    installShareItem([this] { handleRightItemClickEvent(); });
    loadData();
}

void BodyChartViewController::loadData()
{
    showHud();
    BodyChart::getWithKind(m_kind, this, [this](const std::optional<BodyChart> &chart, const net::Error &error) {
        // Comes before the branches so that the HUD goes away on an error and an empty reply as
        // well.
        hideHud();
        if (error || !chart) {
            handleError(error);
            return;
        }
        // Must be stored before createPageContent(), which reads the range, labels and series from
        // m_chart. A reply without points is kept too, so chart() can be set while graphView() is
        // null.
        m_chart = chart;
        if (chart->hasData())
            createPageContent();
        else
            noData();
    });
}

// Needs m_chart to be set; it is read without a check.
void BodyChartViewController::createPageContent()
{
    const qreal width = view()->frame().width();
    const ChartLook look = lookForKind(m_kind);

    const ChartPage page = makeChartPage();
    m_scrollView = page.scroll;
    ui::View *content = page.content;
    ui::LineGraphView *graph = page.graph;
    const BodyChart::Range range = m_chart->yRange();
    graph->setYRange({range.bottom, range.top});
    graph->setYAxisSuffix(look.suffix);
    graph->setXAxisLabels(m_chart->xLabels());

    // Series 1 is drawn last, on top of the others.
    const QList<QList<WeightChart>> &series = m_chart->series();
    // The index is signed because the loop ends by passing below 0. It counts down for the drawing
    // order but still picks the colour of the series' own position.
    for (int s = int(series.size()) - 1; s >= 0; --s) {
        ui::LineGraphSeries plot = chartSeries(look.colours.value(s, Function::getColorForTitle1()));
        for (const WeightChart &point : series.at(s)) {
            // The number is read back from its rounded text, so a point sits exactly where its
            // label says: 61.27 is plotted at 61.3 and labelled "61.3kg".
            plot.values << valueText(point.value()).toDouble();
            plot.pointLabels << valueText(point.value(), look.suffix);
        }
        graph->addSeries(plot);
    }
    m_graphView = graph;

    if (look.legendTexts.isEmpty())
        addCaption(content, width);
    else
        addLegend(content, width);
    showChartPage(page);
}

void BodyChartViewController::addCaption(ui::View *content, qreal width)
{
    auto *caption = new ui::Label(QRectF(0, 10, width, 20), content);
    caption->setText(QStringLiteral("近期体重变化曲线图"));
    caption->setTextColor(Function::getColorForTitle3());
    caption->setFont(ui::Font::systemFontOfSize(14));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setBackgroundColor(Qt::transparent);
    // The caption takes the legend's place, so legendView() answers with whichever of the two the
    // kind has.
    m_legendView = caption;
}

void BodyChartViewController::addLegend(ui::View *content, qreal width)
{
    const ChartLook look = lookForKind(m_kind);
    auto *box = new ui::View(QRectF(width - look.legendRight, 15, look.legendWidth, 30), content);
    box->setBackgroundColor(Function::getColorForChartGrid());
    box->setCornerRadius(5);
    box->setClipsToBounds(true);
    // Starts 10 in and is 10 narrower than the box, so it ends at the box's right edge.
    auto *entries = new ui::View(QRectF(10, 5, look.legendWidth - 10, 20), box);
    for (int k = 0; k < look.legendTexts.size(); ++k) {
        // The step must exceed an entry's width, label plus sample line: 42 + 50 = 92 or 52 + 50 =
        // 102, which leaves 28 or 18 between entries.
        const qreal x = 120.0 * k;
        const QColor colour = look.colours.value(k);
        auto *label = new ui::Label(QRectF(x, 0, look.legendLabelWidth, 20), entries);
        label->setText(look.legendTexts.at(k));
        label->setBackgroundColor(Qt::transparent);
        label->setTextColor(Function::getColorForContent2());
        label->setFont(ui::Font::systemFontOfSize(13));
        label->setTextAlignment(ui::TextAlignment::Left);
        auto *sample = new ui::View(QRectF(x + look.legendLabelWidth, 9, 50, 2), entries);
        sample->setBackgroundColor(colour);
        // Centred on the line in height as well: 4 + 6 and 9 + 1 both give 10.
        auto *dot = new ui::View(QRectF(x + look.legendDotX, 4, 12, 12), entries);
        dot->setBackgroundColor(colour);
        dot->setCornerRadius(6);
        dot->setClipsToBounds(true);
    }
    m_legendView = box;
}

void BodyChartViewController::noData()
{
    m_noDataView = showNoData(kNoDataText);
}

void BodyChartViewController::handleRightItemClickEvent()
{
    share();
}

// What is on screen is shared, whatever it shows (the chart, the no-data
// view or nothing after an error).
void BodyChartViewController::share()
{
    SnapshotShare::shareSnapshotOfScreen(this);
    qCDebug(lcBodyChart) << "chart shared" << int(m_kind);
}
