/*
 * Holds the app in landscape while a chart screen is shown, and builds the views such a screen
 * draws with. Appearing and disappearing both set m_shown and go through setLandscape(); a return
 * to the foreground reaches it by a timer, and only while m_shown holds. For a chart, a subclass
 * takes a page from makeChartPage(), gives its graph series that start from chartSeries(), and
 * passes the page to showChartPage(), which attaches it to the view. showNoData() attaches its own
 * box.
 */
#include "app/screens/LandscapeViewController.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"

#include <QTimer>

namespace {

const QString kChartFont = QStringLiteral("TrebuchetMS");
constexpr qreal kAxisFontSize = 8;
constexpr qreal kPointLabelFontSize = 14;
constexpr qreal kFillAlpha = 0.3;

} // namespace

LandscapeViewController::LandscapeViewController(QObject *parent) : RootViewController(parent) { }

// The scroll view and the content come back without a parent, with only the graph already inside
// the content. showChartPage() joins them, and until then they are the caller's.
LandscapeViewController::ChartPage LandscapeViewController::makeChartPage()
{
    // The page is laid out once, from the frame the view has now, so call this when the view has
    // the size the chart is to fill.
    const qreal width = view()->frame().width();
    const qreal height = view()->frame().height();
    ChartPage page;
    page.scroll = new ui::ScrollView(QRectF(0, 0, width, height));
    page.scroll->setBackgroundColor(Qt::transparent);
    page.scroll->setShowsHorizontalScrollIndicator(false);
    page.scroll->setShowsVerticalScrollIndicator(false);
    page.scroll->setAlwaysBounceVertical(true);
    page.scroll->setContentSize(QSizeF(width, height));
    // Built whole before it goes on screen, so every part shows with it.
    page.content = new ui::View(QRectF(0, 0, width, height));

    // Ten points stay free above and below: in a view 320 high the graph runs from 10 to 310.
    auto *graph = new ui::LineGraphView(QRectF(0, 10, width, height - 20), page.content);
    graph->setBackgroundColor(Qt::white);
    graph->setXAxisLabelColor(Function::getColorForContent3());
    graph->setXAxisLabelFont(ui::Font::fontWithNameSize(kChartFont, kAxisFontSize));
    graph->setYAxisLabelColor(Function::getColorForTitle1());
    graph->setYAxisLabelFont(ui::Font::fontWithNameSize(kChartFont, kAxisFontSize));
    graph->setYAxisLabelMargin(6);
    graph->setGridLineColor(Function::getColorForChartGrid());
    page.graph = graph;
    return page;
}

void LandscapeViewController::showChartPage(const ChartPage &page)
{
    page.scroll->addSubview(page.content);
    view()->addSubview(page.scroll);
}

ui::LineGraphSeries LandscapeViewController::chartSeries(const QColor &colour)
{
    ui::LineGraphSeries plot;
    plot.lineColor = colour;
    plot.pointColor = colour;
    plot.fillColor = colour;
    // Only the fill's own copy of the colour turns translucent; line and points keep the alpha
    // passed in.
    plot.fillColor.setAlphaF(float(kFillAlpha));
    plot.lineWidth = 2;
    plot.pointLabelFont = ui::Font::fontWithNameSize(kChartFont, kPointLabelFontSize);
    return plot;
}

// Each call adds another box and removes none, so a caller that may show it again keeps the
// returned view to take the old one away.
ui::View *LandscapeViewController::showNoData(const QString &text)
{
    const qreal width = view()->frame().width();
    const qreal height = view()->frame().height();
    const ui::Image image = ui::Image::named(QStringLiteral("nodata"));
    const QSizeF size = image.size();
    // The extra 100 points hold the label, and picture and label are centred as one block. With a
    // view 320 high and a picture 120 high, the box is 220 high and starts at 50, and the label
    // starts at 135 inside it.
    auto *box = new ui::View(QRectF(0, (height - (size.height() + 100)) / 2, width, size.height() + 100));
    box->setUserInteractionEnabled(false);
    auto *picture = new ui::ImageView(QRectF((width - size.width()) / 2, 0, size.width(), size.height()), box);
    picture->setImage(image);
    auto *label = new ui::Label(QRectF(0, size.height() + 15, width, 20), box);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(Function::getColorForMemo2());
    label->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(box);
    return box;
}

void LandscapeViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
}

void LandscapeViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    m_shown = true;
    setLandscape(true);
}

// The portrait flags are shared by every container of the app, so leaving
// must always give them back.
void LandscapeViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    m_shown = false;
    setLandscape(false);
}

bool LandscapeViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}

bool LandscapeViewController::appWillEnterForegroundNotificationMethod()
{
    // With `this` as context the timer is dropped if the screen is destroyed first, so the lambda
    // cannot run on a dead object.
    QTimer::singleShot(kForegroundDelayMs, this, [this] { timeoutEvent(); });
    return true;
}

// A screen left before the delay ran out keeps the app in portrait.
void LandscapeViewController::timeoutEvent()
{
    if (m_shown)
        setLandscape(true);
}

void LandscapeViewController::setLandscape(bool landscape)
{
    // Both flags change before the orientation does, so whatever reads them during the turn sees
    // the new value.
    ui::TabBarController::setIsPortrait(!landscape);
    ui::NavigationController::setIsPortrait(!landscape);
    ui::Application::sharedApplication()->setDeviceOrientation(landscape ? ui::Orientation::LandscapeLeft
                                                                         : ui::Orientation::Portrait);
}

void LandscapeViewController::installShareItem(std::function<void()> share)
{
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("分享"),
                                                                     Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, std::move(share));
}
