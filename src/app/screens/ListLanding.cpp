/*
 * Searches a reloaded list page by page for one row and scrolls to it. expect() stores a finder,
 * and pageShown() runs it after each page, returning true to ask for another and dropping the
 * finder once the row is found or the search ends. The table must already hold the page's rows by
 * then, since offsets and row positions are measured on it.
 */
#include "app/screens/ListLanding.h"

#include <algorithm>

void ListLanding::expect(Finder finder, bool walkPages, ui::TableViewScrollPosition position)
{
    m_finder = std::move(finder);
    m_walkPages = walkPages;
    m_position = position;
}

void ListLanding::cancel()
{
    m_finder = nullptr;
}

bool ListLanding::pageShown(ui::TableView *table, bool listEnded)
{
    if (table)
        keepInsideRows(table);
    if (!m_finder)
        return false;
    // Without page walking, page 1 counts as the end, so a finder that waits for the end still
    // answers.
    const std::optional<ui::IndexPath> row = m_finder(listEnded || !m_walkPages);
    if (!row && !listEnded && m_walkPages)
        return true;
    m_finder = nullptr;
    if (row && table)
        scrollIntoView(table, *row, m_position);
    return false;
}

void ListLanding::scrollIntoView(ui::TableView *table, const ui::IndexPath &row, ui::TableViewScrollPosition position)
{
    // Not animated, so contentOffset() below already gives the final place.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(row, position, false);
    // A plain list's section header stays pinned over the rows' top: the
    // row goes below it, not under it.
    if (table->style() != ui::TableViewStyle::Plain)
        return;
    const qreal header = table->rectForHeaderInSection(row.section).height();
    const qreal rowTop = table->rectForRowAtIndexPath(row).top();
    const qreal insetTop = table->contentInset().top;
    const QPointF offset = table->contentOffset();
    // With a row top of 400, an offset of 336, an inset of 64 and a header of 30, 400 is less than
    // 430, so the offset becomes 306 and the row starts right below the header.
    if (header > 0 && rowTop < offset.y() + insetTop + header)
        table->setContentOffset(
            QPointF(offset.x(), std::clamp(rowTop - header - insetTop, table->minimumContentOffset().y(),
                                           table->maximumContentOffset().y())));
}

void ListLanding::keepInsideRows(ui::TableView *table)
{
    const QPointF offset = table->contentOffset();
    const qreal last = table->maximumContentOffset().y();
    if (offset.y() > last)
        table->setContentOffset(QPointF(offset.x(), std::max(last, table->minimumContentOffset().y())));
}

std::optional<int> ListLanding::newestOwnIndex(int count, bool newestFirst, bool listEnded,
                                               const std::function<bool(int)> &isOwn)
{
    if (newestFirst) {
        for (int i = 0; i < count; ++i)
            if (isOwn(i))
                return i;
        return std::nullopt;
    }
    // A later page may hold a newer item of hers, so there is no answer before the end.
    if (!listEnded)
        return std::nullopt;
    for (int i = count - 1; i >= 0; --i)
        if (isOwn(i))
            return i;
    return std::nullopt;
}
