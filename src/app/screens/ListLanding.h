// What a list does after a composer it opened returns: it walks its pages
// until what the user wrote is among its rows and scrolls that row into
// view. Whatever happens on the way, the table is never left scrolled past
// the end of its rows (a reload that shortens the list would otherwise show
// nothing between the bars).
//
//     m_landing.expect([this](bool listEnded) { return rowOfHerFloor(listEnded); }, true);
//     reload page 1; then after every page the table shows:
//     if (m_landing.pageShown(table, pageOver)) load the next page;
#pragma once

#include "platform/ui/TableView.h"

#include <functional>
#include <optional>

class ListLanding
{
public:
    // The row of what she wrote among the rows shown, or none yet;
    // `listEnded`: no page is left to load, so none means it is not there.
    using Finder = std::function<std::optional<ui::IndexPath>(bool listEnded)>;

    // Arms the landing before the list reloads. `walkPages`: what she wrote
    // may lie past page 1 (at the end of an oldest-first list, or under an
    // item further down), so pages are loaded until it is found or the list
    // ends; without it page 1 is all that is looked at (a newest-first list).
    // `position` is where the row goes (None: as little scrolling as shows
    // it whole).
    void expect(Finder finder, bool walkPages,
                ui::TableViewScrollPosition position = ui::TableViewScrollPosition::None);
    bool isExpecting() const { return bool(m_finder); }
    // A page failed: no more walking.
    void cancel();

    // After a page went into the table; true when the next page is to be
    // loaded because what she wrote is not among the rows yet.
    bool pageShown(ui::TableView *table, bool listEnded);

    // Brings an offset past the end of the rows back to the last screenful.
    static void keepInsideRows(ui::TableView *table);

    // Where the newest of her items is among `count` items shown, newest or
    // oldest first (`isOwn(i)`: item i is hers): the first of hers, or in
    // the oldest-first order the last of hers once the list has ended.
    static std::optional<int> newestOwnIndex(int count, bool newestFirst, bool listEnded,
                                             const std::function<bool(int)> &isOwn);

private:
    static void scrollIntoView(ui::TableView *table, const ui::IndexPath &row, ui::TableViewScrollPosition position);

    Finder m_finder;
    bool m_walkPages = false;
    ui::TableViewScrollPosition m_position = ui::TableViewScrollPosition::None;
};
