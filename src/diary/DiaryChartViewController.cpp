/*
 * Requests the points of one diary chart when the view loads and draws them as a line with a
 * heading. The reply leads to one of three ends: an error, the empty state, or the chart page. The
 * drawing reads the stored points, so they must be kept before it starts.
 */
#include "diary/DiaryChartViewController.h"

#include "diary/DiaryViews.h"

#include "app/screens/SnapshotShare.h"
#include "app/util/Function.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

DiaryChartViewController::DiaryChartViewController(DiaryChart::Kind kind, QObject *parent)
    : LandscapeViewController(parent), m_kind(kind)
{ }

DiaryChartViewController::~DiaryChartViewController() = default;

void DiaryChartViewController::viewDidLoad()
{
    LandscapeViewController::viewDidLoad();
    installShareItem([this] { share(); });
    loadData();
}

void DiaryChartViewController::loadData()
{
    showHud();
    DiaryChart::getWithKind(m_kind, this,
                            [this](const std::optional<QList<WeightChart>> &points, const net::Error &error) {
                                hideHud();
                                // A reply without a list counts as a failure too, and the stored
                                // points then stay as they were.
                                if (error || !points) {
                                    handleError(error);
                                    return;
                                }
                                m_dataList = points;
                                // An empty list is a valid reply with nothing to plot, so no graph
                                // is made for it.
                                if (points->isEmpty())
                                    noData();
                                else
                                    createPageContent();
                            });
}

void DiaryChartViewController::createPageContent()
{
    const qreal width = view()->frame().width();
    const ChartPage page = makeChartPage();
    ui::LineGraphView *graph = page.graph;
    graph->setYRange(DiaryChart::yRangeForPoints(*m_dataList));
    graph->setYAxisSuffix(QStringLiteral("大卡"));
    graph->setXAxisLabels(DiaryChart::xLabelsForPoints(*m_dataList));

    ui::LineGraphSeries plot = chartSeries(Function::getColorForTitle1());
    // Goes through the same format as the point labels, so the drawn height matches the text:
    // 249.6 is plotted at 250 and labelled 250大卡.
    for (const WeightChart &point : *m_dataList)
        plot.values << Function::stringWithFormat("%.0f", double(point.value())).toDouble();
    plot.pointLabels = DiaryChart::pointLabelsForPoints(*m_dataList);
    graph->addSeries(plot);
    m_graphView = graph;

    diaryview::label(QRectF(0, 10, width, 20), 14, Function::getColorForTitle3(), ui::TextAlignment::Center,
                     page.content)
        ->setText(DiaryChart::headingForKind(m_kind));
    // Comes last, once the graph has its series and the heading is in the page.
    showChartPage(page);
}

void DiaryChartViewController::noData()
{
    m_noDataView = showNoData(QStringLiteral("亲，没发现任何内容哦～"));
}

void DiaryChartViewController::share()
{
    SnapshotShare::shareSnapshotOfScreen(this);
}
