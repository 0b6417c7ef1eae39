#include "diary/DiaryChartViewController.h"

#include "diary/DiaryShare.h"
#include "diary/DiaryViews.h"

#include "app/util/Function.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace {

const QString kChartFont = QStringLiteral("TrebuchetMS");

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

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
                                if (error || !points) {
                                    handleError(error);
                                    return;
                                }
                                m_dataList = points;
                                if (points->isEmpty())
                                    noData();
                                else
                                    createPageContent();
                            });
}

void DiaryChartViewController::createPageContent()
{
    const qreal width = view()->frame().width();
    const qreal height = view()->frame().height();
    auto *scroll = new ui::ScrollView(QRectF(0, 0, width, height));
    scroll->setBackgroundColor(Qt::transparent);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setAlwaysBounceVertical(true);
    scroll->setContentSize(QSizeF(width, height));
    // Built whole before it goes on screen, so every part shows with it.
    auto *content = new ui::View(QRectF(0, 0, width, height));

    auto *graph = new ui::LineGraphView(QRectF(0, 10, width, height - 20), content);
    graph->setBackgroundColor(Qt::white);
    graph->setXAxisLabelColor(Function::getColorForContent3());
    graph->setXAxisLabelFont(ui::Font::fontWithNameSize(kChartFont, 8));
    graph->setYAxisLabelColor(Function::getColorForTitle1());
    graph->setYAxisLabelFont(ui::Font::fontWithNameSize(kChartFont, 8));
    graph->setYAxisLabelMargin(6);
    graph->setGridLineColor(Function::getColorForChartGrid());
    graph->setYRange(DiaryChart::yRangeForPoints(*m_dataList));
    graph->setYAxisSuffix(QStringLiteral("大卡"));
    graph->setXAxisLabels(DiaryChart::xLabelsForPoints(*m_dataList));

    ui::LineGraphSeries plot;
    for (const WeightChart &point : *m_dataList)
        plot.values << Function::stringWithFormat("%.0f", double(point.value())).toDouble();
    plot.pointLabels = DiaryChart::pointLabelsForPoints(*m_dataList);
    const QColor colour = Function::getColorForTitle1();
    plot.lineColor = colour;
    plot.pointColor = colour;
    plot.fillColor = withAlpha(colour, 0.3);
    plot.lineWidth = 2;
    plot.pointLabelFont = ui::Font::fontWithNameSize(kChartFont, 14);
    graph->addSeries(plot);
    m_graphView = graph;

    diaryview::label(QRectF(0, 10, width, 20), 14, Function::getColorForTitle3(), ui::TextAlignment::Center, content)
        ->setText(DiaryChart::headingForKind(m_kind));
    scroll->addSubview(content);
    view()->addSubview(scroll);
}

void DiaryChartViewController::noData()
{
    const qreal width = view()->frame().width();
    const qreal height = view()->frame().height();
    const ui::Image image = ui::Image::named(QStringLiteral("nodata"));
    const QSizeF size = image.size();
    auto *box = new ui::View(QRectF(0, (height - (size.height() + 100)) / 2, width, size.height() + 100));
    box->setUserInteractionEnabled(false);
    auto *picture = new ui::ImageView(QRectF((width - size.width()) / 2, 0, size.width(), size.height()), box);
    picture->setImage(image);
    diaryview::label(QRectF(0, size.height() + 15, width, 20), 14, Function::getColorForMemo2(),
                     ui::TextAlignment::Center, box)
        ->setText(QStringLiteral("亲，没发现任何内容哦～"));
    m_noDataView = box;
    view()->addSubview(box);
}

void DiaryChartViewController::share()
{
    DiaryShare::shareSnapshotOfScreen(this);
}
