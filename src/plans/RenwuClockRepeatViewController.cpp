/*
 * Lists the weekdays from a map shared with the opener and flips a day's flag when its row is
 * tapped. Row number, day name and map key all come from the same position, 0 for Sunday. The map
 * has to be set before the view loads. A tap writes straight into it, so the opener holds the new
 * flags at once and there is no step to save or cancel.
 */
#include "plans/RenwuClockRepeatViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const QString kReuseIdentifier = QStringLiteral("cellIdentifier");
constexpr int kDays = 7;

// Builds the map key for a row: 3 gives "day3", which is Wednesday.
QString dayKey(int position)
{
    return QStringLiteral("day%1").arg(position);
}

} // namespace

RenwuClockRepeatViewController::RenwuClockRepeatViewController(QObject *parent) : RootViewController(parent) { }

RenwuClockRepeatViewController::~RenwuClockRepeatViewController() = default;

QString RenwuClockRepeatViewController::getDayName(int position)
{
    static const QStringList names{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                                   QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                                   QStringLiteral("周六")};
    // value() returns an empty string for a position outside 0 to 6, where at() would fail.
    return names.value(position);
}

bool RenwuClockRepeatViewController::getIsSelectForDay(int position) const
{
    // Without a map, or for a key that is not in it, the day counts as off; value() on the map
    // adds no entry.
    return m_daysState && m_daysState->value(dayKey(position));
}

void RenwuClockRepeatViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    Q_ASSERT(m_daysState);
    m_dataTable = addScreenTable();
    m_dataTable->setDataSource(this);
    m_dataTable->setDelegate(this);
}

int RenwuClockRepeatViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    // The rows follow the size of the map, not a fixed seven, so a map with missing keys would
    // show too few days.
    return m_daysState ? int(m_daysState->size()) : 0;
}

qreal RenwuClockRepeatViewController::tableViewHeightForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    const int last = tableViewNumberOfRowsInSection(tableView, 0) - 1;
    // The first and last rows carry the outer margins: with seven days they are 54 high and the
    // five between them 44. A single row would get both margins and be 64.
    return kCellRowHeight + (indexPath.row == 0 ? kSpacing : 0) + (indexPath.row == last ? kSpacing : 0);
}

ui::TableViewCell *RenwuClockRepeatViewController::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                                  const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
    }
    cell->setTag(indexPath.row);
    const qreal width = Function::getScreenWidth();
    // In the first row the margin lies above the white band, so the band moves down by it; in the
    // last row it is left free below the band.
    const qreal top = indexPath.row == 0 ? kSpacing : 0;
    ui::View *band = Function::viewFindWithView(cell->contentView(), BandTag);
    band->setFrame(QRectF(0, top, width, kCellRowHeight));
    band->setBackgroundColor(Qt::white);

    ui::Label *name = Function::labelFindWithView(band, NameTag);
    name->setFrame(QRectF(kCellPaddingLeft, 0, 40, kCellRowHeight));
    name->setFont(ui::Font::systemFontOfSize(16));
    name->setTextColor(Function::getColorForTitle2());
    name->setText(getDayName(indexPath.row));

    const ui::Image tick = ui::Image::named(getIsSelectForDay(indexPath.row) ? QStringLiteral("icon_select_yes")
                                                                             : QStringLiteral("icon_select_no"));
    ui::ImageView *tickView = Function::imageViewFindWithView(band, TickTag);
    tickView->setImage(tick);
    tickView->setFrame(
        QRectF(QPointF(width - 12 - tick.size().width(), (kCellRowHeight - tick.size().height()) / 2), tick.size()));

    ui::View *topLine = Function::viewFindWithView(band, TopLineTag);
    topLine->setFrame(QRectF(0, 0, width, ui::View::hairline()));
    topLine->setBackgroundColor(Function::getColorForLine());
    ui::View *bottomLine = Function::viewFindWithView(band, BottomLineTag);
    bottomLine->setFrame(QRectF(0, kCellRowHeight - ui::View::hairline(), width, ui::View::hairline()));
    bottomLine->setBackgroundColor(Function::getColorForLine());
    // Each row draws its top line, so only the last needs a bottom one. This is set on every fill
    // because a reused cell may have been the last row before.
    bottomLine->setHidden(indexPath.row != tableViewNumberOfRowsInSection(tableView, 0) - 1);
    return cell;
}

void RenwuClockRepeatViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView,
                                                                      const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (!m_daysState || indexPath.row < 0 || indexPath.row >= kDays)
        return;
    const QString key = dayKey(indexPath.row);
    // insert() replaces the value stored under the key, so the number of rows stays the same.
    m_daysState->insert(key, !m_daysState->value(key));
    // The tick is chosen while a cell is filled, so the table has to reload to show the new state.
    tableView->reloadData();
}
