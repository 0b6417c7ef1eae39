/*
 * Shows the weight history as a two-column paged table and leads from it to the weight form. The
 * constructor gives m_list its page loader, cell builder, header builder and selection handler;
 * viewDidLoad then attaches a table and asks for the first load. Both ways into the form register
 * this screen as the delegate, so the form reports back through reloadThePage when it is left.
 * Header and cells share columnWidth, which keeps the titles above their values.
 */
#include "body/MyWeightListViewController.h"

#include "body/BodyMenuViewController.h"
#include "body/RenwuRecordWeightViewController.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/Label.h"

#include <QFontMetricsF>

namespace {

constexpr qreal kSideMargin = 10;
constexpr qreal kUnitGap = 3;
constexpr qreal kUnitWidth = 40;

// Half of what the two side margins leave: on a screen 320 wide, (320 - 20) / 2 = 150, so the
// weight column starts at 10 + 150 = 160.
qreal columnWidth()
{
    return (Function::getScreenWidth() - 2 * kSideMargin) / 2;
}

// Looks the label up by tag and sets frame, font and colours anew on each call, so these don't
// hang on what the band showed before.
ui::Label *centredLabel(ui::View *band, int tag, qreal x, qreal width, qreal fontSize, const QColor &color)
{
    ui::Label *label = Function::labelFindWithView(band, tag);
    label->setFrame(QRectF(x, 0, width, bodyhistory::kCellHeight));
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

MyWeightListViewController::MyWeightListViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<WeightChart>::PageBlock block) {
              WeightChart::getWeightListWithPage(page, this, std::move(block));
          },
          [this](ui::TableView *table, const WeightChart &item, const ui::IndexPath &indexPath) {
              return cellFor(table, item, indexPath);
          },
          [] {
              const qreal c = columnWidth();
              return bodyhistory::headerView({QStringLiteral("日期"), QStringLiteral("体重")},
                                             {kSideMargin, kSideMargin + c}, c, 16, true);
          })
{
    m_list.setSelection([this](const WeightChart &item, const ui::IndexPath &indexPath) { openItem(item, indexPath); });
}

MyWeightListViewController::~MyWeightListViewController() = default;

void MyWeightListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(
        navigationItem(), RenwuRecordWeightViewController::kTitle, Qt::white, 14, CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, [this] { handleRightItemClickEvent(); });

    auto *table = addScreenTable(true);
    m_list.attach(table);
    m_list.reloadData();
}

bool MyWeightListViewController::reloadThePage(bool flag)
{
    // The form passes false when nothing was saved on it, and the list then keeps what it has
    // loaded.
    if (flag)
        m_list.reloadData();
    return true;
}

void MyWeightListViewController::handleRightItemClickEvent()
{
    auto *screen = new RenwuRecordWeightViewController;
    screen->setDelegateReload(this);
    pushScreen(screen, RenwuRecordWeightViewController::kTitle);
}

void MyWeightListViewController::openItem(const WeightChart &item, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto *screen = new RenwuRecordWeightViewController;
    // Day and weight belong together: the form ignores the default weight unless a valid default
    // day is set as well.
    screen->setDefaultDatetime(item.date().date());
    screen->setDefaultWeight(item.value());
    screen->setDelegateReload(this);
    pushScreen(screen, RenwuRecordWeightViewController::kEditTitle);
}

ui::TableViewCell *MyWeightListViewController::cellFor(ui::TableView *table, const WeightChart &item,
                                                       const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = nullptr;
    ui::View *band = bodyhistory::bandOfCell(table, indexPath, TopLineTag, &cell);
    const qreal c = columnWidth();
    centredLabel(band, DateTag, kSideMargin, c, 14, Function::getColorForContent3())
        ->setText(item.dateTextWithFormat(QStringLiteral("yyyy-MM-dd")));

    const QString weight = WeightChart::weightText(item.value());
    centredLabel(band, WeightTag, kSideMargin + c, c, 16, Function::getColorForTitle1())->setText(weight);

    // The unit sits just after the centred weight, measured in its font.
    const qreal weightWidth = QFontMetricsF(ui::Font::systemFontOfSize(16).qfont()).horizontalAdvance(weight);
    ui::Label *unit = Function::labelFindWithView(band, UnitTag);
    // Half the column plus half the text width finds the right end of the centred weight. On a
    // screen 320 wide with a weight 40 wide that is 160 + 75 + 20 = 255, and the gap of 3 puts the
    // unit at 258. The font measured above must stay the size given to the weight label, or the
    // unit drifts.
    unit->setFrame(
        QRectF(kSideMargin + c + c / 2 + weightWidth / 2 + kUnitGap, 1, kUnitWidth, bodyhistory::kCellHeight - 1));
    unit->setText(QStringLiteral("kg"));
    unit->setFont(ui::Font::systemFontOfSize(12));
    unit->setTextColor(Function::getColorForMemo2());
    unit->setTextAlignment(ui::TextAlignment::Left);
    unit->setBackgroundColor(Qt::transparent);
    return cell;
}
