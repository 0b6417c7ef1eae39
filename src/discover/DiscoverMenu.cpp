/*
 * Builds the menu table and draws entries and spacers into its cells. withSpacers makes the row
 * list, and heightFor and cellFor then both choose by isSpacer, so they agree on each row's kind.
 * One reuse identifier serves both kinds, so a cell can turn from entry to spacer and back; each
 * drawing function therefore sets frame, colour and visibility again instead of relying on what
 * the cell held. The badge is the exception: it is deleted and made anew.
 */
#include "discover/DiscoverMenu.h"

#include "app/util/Function.h"

#include "platform/ui/Badge.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace DiscoverMenu {

namespace {

constexpr qreal kIconSide = 38;
constexpr qreal kTextX = 56;

// BadgeTag is not listed because cellFor has already deleted the badge, nor RowTag because the
// spacer is drawn with the row view itself.
void hideEntryParts(QWidget *row)
{
    for (int tag : {BadgeHolderTag, IconTag, TitleTag, SummaryTag, ArrowTag, LineTag})
        if (ui::View *part = Function::viewFindWithView(row, tag))
            part->setHidden(true);
}

void drawSpacer(ui::TableViewCell *cell, bool isLast)
{
    ui::View *row = Function::viewFindWithView(cell->contentView(), RowTag);
    hideEntryParts(row);
    const qreal line = ui::View::hairline();
    // The row view itself becomes the line: with a hairline of 0.5 it starts at 14.5 in the
    // 15-point cell. An entry drawn into the cell later has to restore its frame and colour.
    row->setFrame(QRectF(0, kSectionHeight - line, Function::getScreenWidth(), line));
    row->setBackgroundColor(Function::getColorForLine());
    row->setHidden(isLast);
}

ui::Label *label(QWidget *row, int tag, const QRectF &frame, qreal fontSize, const QColor &color)
{
    ui::Label *l = Function::labelFindWithView(row, tag);
    l->setFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(fontSize));
    l->setTextColor(color);
    l->setBackgroundColor(Qt::transparent);
    l->setHidden(false);
    return l;
}

void drawBadge(ui::View *holder, bool notice)
{
    if (!notice)
        return;
    auto *badge = new ui::Badge;
    badge->setTag(BadgeTag);
    badge->setBadgeText(QStringLiteral("0"));
    // The size is taken once the text is set. In the 50-point holder a badge of 20 by 20 lands at
    // (30, 20): flush right and centred in the height of 60.
    const QSizeF size = badge->sizeThatFits(QSizeF());
    badge->setFrame(QRectF(QPointF(holder->frame().width() - size.width(), (kCellHeight - size.height()) / 2), size));
    holder->addSubview(badge);
}

void drawEntry(ui::TableViewCell *cell, const MenuEntry &entry)
{
    const qreal width = Function::getScreenWidth();
    ui::View *row = Function::viewFindWithView(cell->contentView(), RowTag);
    // Undoes what drawSpacer may have left on a reused cell: the hairline frame, the line colour
    // and the hidden state.
    row->setFrame(QRectF(0, 0, width, kCellHeight));
    row->setBackgroundColor(Qt::white);
    row->setHidden(false);

    ui::View *holder = Function::viewFindWithView(row, BadgeHolderTag);
    // The holder ends 30 points before the right edge, which keeps the badge clear of the arrow;
    // at width 320 it spans 240 to 290.
    holder->setFrame(QRectF(width - 80, 0, 50, kCellHeight));
    holder->setHidden(false);
    drawBadge(holder, entry.notice);

    ui::ImageView *icon = Function::imageViewFindWithView(row, IconTag);
    icon->setFrame(QRectF(12, (kCellHeight - kIconSide) / 2, kIconSide, kIconSide));
    // Half the side as radius makes the icon a circle, and the clipping below cuts the image to
    // it.
    icon->setCornerRadius(kIconSide / 2);
    icon->setClipsToBounds(true);
    icon->setImage(ui::Image::named(entry.image));
    icon->setHidden(false);

    label(row, TitleTag, QRectF(kTextX, 12, 200, 20), 16, Function::getColorForTitle3())->setText(entry.title);
    label(row, SummaryTag, QRectF(kTextX, 31, width - 76, 20), 13, Function::getColorForMemo2())
        ->setText(entry.summary);

    ui::ImageView *arrow = Function::imageViewFindWithView(row, ArrowTag);
    const ui::Image chevron = ui::Image::named(QStringLiteral("icon_right"));
    arrow->setImage(chevron);
    arrow->setFrame(QRectF(QPointF(width - 10 - chevron.size().width(), (kCellHeight - chevron.size().height()) / 2),
                           chevron.size()));
    arrow->setHidden(false);

    ui::View *line = Function::viewFindWithView(row, LineTag);
    line->setFrame(QRectF(0, kCellHeight - ui::View::hairline(), width, ui::View::hairline()));
    line->setBackgroundColor(Function::getColorForLine());
    line->setHidden(false);
}

} // namespace

QList<MenuEntry> withSpacers(const QList<MenuEntry> &entries)
{
    // Two entries A and B become five rows: spacer, A, spacer, B, spacer. Entry i, counted from 0,
    // thus sits at row 2i + 1, and an empty list still gives one spacer.
    QList<MenuEntry> rows{MenuEntry::spacer()};
    for (const MenuEntry &entry : entries)
        rows << entry << MenuEntry::spacer();
    return rows;
}

ui::TableView *makeTable(qreal height)
{
    // The table is made without a parent, so the caller has to put it into a view.
    auto *table = new ui::TableView(QRectF(0, 0, Function::getScreenWidth(), height), ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    return table;
}

qreal heightFor(const MenuEntry &entry)
{
    return entry.isSpacer() ? kSectionHeight : kCellHeight;
}

ui::TableViewCell *cellFor(ui::TableView *table, const MenuEntry &entry, int row, bool isLast)
{
    ui::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(kReuseIdentifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier);
    // The row number may equal a part's tag, as row 10 does RowTag. Parts are looked up from the
    // contentView down, so the cell's own tag does not get in the way.
    cell->setTag(row);
    cell->setBackgroundColor(Qt::transparent);
    cell->contentView()->setBackgroundColor(Qt::transparent);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Has to come before drawing: drawBadge adds a new badge without looking for an old one, and a
    // row without notice would keep the previous row's dot.
    dropBadge(cell);
    if (entry.isSpacer())
        drawSpacer(cell, isLast);
    else
        drawEntry(cell, entry);
    return cell;
}

void dropBadge(ui::TableViewCell *cell)
{
    // Deleting a widget takes it out of its parent at once, so the next search no longer finds it
    // and the loop ends. With deleteLater the same badge would be found forever.
    while (QWidget *badge = cell->contentView()->viewWithTag(BadgeTag))
        delete badge;
}

} // namespace DiscoverMenu
