/*
 * Shows a menu as a table of titled rows with spacer rows between groups. The rows come from
 * createDataList() once, when the view loads, and the table callbacks read them by position from
 * m_dataList. A tap on a titled row ends in openRowWithTitle(); spacers take no highlight and open
 * nothing.
 */
#include "body/BodyMenuViewController.h"

#include "app/util/RowAt.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace {

const QString kArrowImage = QStringLiteral("icon_right");
constexpr qreal kIconSize = 30;
constexpr qreal kTitleGap = 10;
constexpr qreal kArrowInset = 10;

// One device pixel: half a point on screens of scale 2 and more.
qreal hairline()
{
    return ui::Screen::mainScreen()->scale() >= 2 ? 0.5 : 1;
}

} // namespace

BodyMenuViewController::BodyMenuViewController(QObject *parent) : RootViewController(parent) { }

BodyMenuViewController::~BodyMenuViewController() = default;

void BodyMenuViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    auto *table = addScreenTable();
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    // The list must be filled before reloadData(), since the row count and the cells are read from
    // it.
    m_dataList = createDataList();
    table->reloadData();
}

// The position counts spacers too, so it can be used as a table row: in a list of a spacer, A and
// B, "A" is at 1. With equal titles the first one wins, and -1 means there is none.
int BodyMenuViewController::rowWithTitle(const QString &title) const
{
    for (int i = 0; i < m_dataList.size(); ++i) {
        // Spacers are passed over, so searching for an empty title cannot land on one.
        if (!m_dataList.at(i).isSpacer() && m_dataList.at(i).title == title)
            return i;
    }
    return -1;
}

void BodyMenuViewController::installRightItem(const QString &title, std::function<void()> action)
{
    CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(navigationItem(), title, Qt::white, 14,
                                                                     CustomBarItem::ItemTypeRight);
    item->setOffset(5);
    item->addTarget(this, std::move(action));
}

int BodyMenuViewController::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return int(m_dataList.size());
}

ui::TableViewCell *BodyMenuViewController::tableViewCellForRowAtIndexPath(ui::TableView *,
                                                                          const ui::IndexPath &indexPath)
{
    // A new cell for every row: the menu is a handful of rows drawn once.
    auto *cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, QStringLiteral("cellIdentifier"));
    cell->setTag(indexPath.row);
    cell->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Points into m_dataList, so the list must not change while the cell is drawn. A position
    // outside the list gets the bare transparent cell.
    const Row *held = rowAt(m_dataList, indexPath.row);
    if (!held)
        return cell;
    const Row &row = *held;
    if (row.isSpacer())
        drawSpacer(cell, indexPath.row);
    else
        drawItem(cell, row);
    return cell;
}

void BodyMenuViewController::drawSpacer(ui::TableViewCell *cell, int row)
{
    const qreal h = hairline();
    // The line uses the tag that drawItem() gives its band. This works because no cell is reused;
    // in a reused cell one could be found in place of the other.
    ui::View *line = Function::viewFindWithView(cell->contentView(), BandTag);
    line->setFrame(QRectF(0, kSectionHeight - h, Function::getScreenWidth(), h));
    line->setBackgroundColor(Function::getColorForLine());
    // The line closes the gap along the top of the row below; a spacer at the very end has no such
    // row.
    line->setHidden(row == m_dataList.size() - 1);
}

void BodyMenuViewController::drawItem(ui::TableViewCell *cell, const Row &row)
{
    const qreal width = Function::getScreenWidth();
    const qreal h = hairline();
    ui::View *band = Function::viewFindWithView(cell->contentView(), BandTag);
    band->setFrame(QRectF(0, 0, width, kCellHeight));
    band->setBackgroundColor(Qt::white);

    ui::ImageView *icon = Function::imageViewFindWithView(band, ImageTag);
    // Centred in the row's height, and cut to a circle below by a radius of half its size, 15.
    icon->setFrame(QRectF(kCellPaddingLeft, (kCellHeight - kIconSize) / 2, kIconSize, kIconSize));
    icon->setImage(ui::Image::named(row.image));
    icon->setCornerRadius(kIconSize / 2);
    icon->setClipsToBounds(true);

    // The title starts 30 + 10 = 40 after the left padding and runs to the right edge of the row.
    const qreal titleX = kCellPaddingLeft + kIconSize + kTitleGap;
    ui::Label *title = Function::labelFindWithView(band, TitleTag);
    title->setFrame(QRectF(titleX, 0, width - titleX, kCellHeight));
    title->setText(row.title);
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(Function::getColorForContent3());
    title->setBackgroundColor(Qt::transparent);
    title->setTextAlignment(ui::TextAlignment::Left);

    const ui::Image arrowImage = ui::Image::named(kArrowImage);
    const QSizeF arrowSize = arrowImage.size();
    ui::ImageView *arrow = Function::imageViewFindWithView(band, ArrowTag);
    arrow->setImage(arrowImage);
    // The arrow keeps its picture's own size, so its place is worked out from that: one 8 wide
    // starts 18 before the right edge and ends 10 before it.
    arrow->setFrame(
        QRectF(QPointF(width - kArrowInset - arrowSize.width(), (kCellHeight - arrowSize.height()) / 2), arrowSize));

    ui::View *line = Function::viewFindWithView(band, LineTag);
    // Kept within the band's height, so it adds nothing to the row height reported to the table.
    line->setFrame(QRectF(0, kCellHeight - h, width, h));
    line->setBackgroundColor(Function::getColorForLine());
}

qreal BodyMenuViewController::tableViewHeightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // value() returns a default row for a position outside the list, where at() would be out of
    // bounds.
    return m_dataList.value(indexPath.row).isSpacer() ? kSectionHeight : kCellHeight;
}

bool BodyMenuViewController::tableViewShouldHighlightRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    return !m_dataList.value(indexPath.row).isSpacer();
}

void BodyMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // Done before the row opens, so the selection is already being cleared when openRowWithTitle()
    // runs.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    // A copy, so the title passed on stays valid even if opening the row changes m_dataList.
    const Row row = m_dataList.value(indexPath.row);
    if (!row.isSpacer())
        openRowWithTitle(row.title);
}
