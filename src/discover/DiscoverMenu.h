// The menu rows that the discover tab and the tools hub share: entries
// (icon, title, summary, an optional red dot) framed by thin spacer rows,
// drawn into reused cells whose parts are found again by tag.
#pragma once

#include <QList>
#include <QString>

namespace ui {
class TableView;
class TableViewCell;
} // namespace ui

// One row of a menu; an entry with an empty title is a spacer.
struct MenuEntry
{
    QString image;
    QString title;
    QString summary;
    int tag = 0;         // what a tap opens; 0 on spacers
    bool notice = false; // a red dot while a red point is pending
    QString url;         // the partner page's address

    bool isSpacer() const { return title.isEmpty(); }
    static MenuEntry spacer() { return {}; }
};

namespace DiscoverMenu {

static constexpr qreal kSectionHeight = 15; // a spacer row
static constexpr qreal kCellHeight = 60;    // an entry row
static inline const QString kReuseIdentifier = QStringLiteral("cellIdentifier");

// Parts of a row, by tag.
enum Tag {
    RowTag = 10,
    BadgeHolderTag = 11,
    IconTag = 12,
    TitleTag = 13,
    SummaryTag = 14,
    ArrowTag = 15,
    LineTag = 16,
    BadgeTag = 1000
};

// Spacer before the first entry, after every entry.
QList<MenuEntry> withSpacers(const QList<MenuEntry> &entries);

// The table every menu sits in: under the navigation bar, `height` high,
// transparent, without separators, bouncing.
ui::TableView *makeTable(qreal height);

qreal heightFor(const MenuEntry &entry);
// Dequeues or makes the row's cell and draws the entry into it; the last
// spacer draws no hairline.
ui::TableViewCell *cellFor(ui::TableView *table, const MenuEntry &entry, int row, bool isLast);
// Removes the row's red dot at once (the entry's notice is the caller's).
void dropBadge(ui::TableViewCell *cell);

} // namespace DiscoverMenu
