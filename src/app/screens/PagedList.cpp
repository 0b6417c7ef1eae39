/*
 * Carries a list's paging from request to rows on screen. Reloads and scrolls past the end meet in
 * send(), which records the awaited page and calls the subclass's requestPage(). A reply that
 * isExpected() accepts ends in pageArrived() or pageFailed(), and both clear the loading state,
 * hide the HUD and close the header. Table and header are held by QPointer and checked before use,
 * as either may be gone while the paging state lives on.
 */
#include "app/screens/PagedList.h"

#include "app/screens/RootViewController.h"

#include "platform/net/Error.h"
#include "platform/ui/ProgressHud.h"
#include "platform/sys/Clock.h"

#include <algorithm>

PagedListCore::PagedListCore(RootViewController *screen) : m_screen(screen)
{
    Q_ASSERT(screen);
}

PagedListCore::~PagedListCore()
{
    // The table and header may outlive this member of the screen by a moment.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    if (m_header)
        m_header->setDelegate(nullptr);
}

void PagedListCore::attach(ui::TableView *table)
{
    // One table per list: the destructor unhooks only the one in m_table.
    Q_ASSERT(table && !m_table);
    m_table = table;
    table->setDataSource(this);
    table->setDelegate(this);
    const QRectF bounds = table->bounds();
    m_header = new ui::RefreshHeader(QRectF(0, -bounds.height(), bounds.width(), bounds.height()));
    m_header->setDelegate(this);
    table->addSubview(m_header);
}

// ---- Paging -----------------------------------------------------------------

void PagedListCore::reloadData()
{
    // Raised even while a page is under way: a page 3 sent under generation 4 no longer matches 5,
    // so it cannot extend the new list.
    ++m_generation;
    m_pageOver = false;
    send(1);
}

void PagedListCore::reloadFromTop()
{
    m_top.expect();
    reloadData();
}

void PagedListCore::reloadToShow(ListLanding::Finder finder, bool walkPages, ui::TableViewScrollPosition position)
{
    m_landing.expect(std::move(finder), walkPages, position);
    reloadData();
}

void PagedListCore::loadMoreData()
{
    if (m_loading || m_pageOver)
        return;
    // Counted from the last page shown, not the last one asked for: if page 3 fails, m_currentPage
    // is still 2 and 3 is sent again.
    send(m_currentPage + 1);
}

void PagedListCore::send(int page)
{
    // Set before requestPage(), so that a reply arriving within that call already passes
    // isExpected().
    m_loading = true;
    m_requestedPage = page;
    if (ui::ProgressHud *hud = m_screen->HUD())
        hud->show(true);
    requestPage(page, m_generation);
    if (m_header)
        m_header->refreshLastUpdatedDate();
}

bool PagedListCore::isExpected(int page, int generation) const
{
    // The page number matters too: a second reply to page 2 while page 3 loads has the right
    // generation and finds m_loading set.
    return m_loading && generation == m_generation && page == m_requestedPage;
}

void PagedListCore::pageArrived(int page, int added)
{
    m_loading = false;
    m_currentPage = page;
    m_pageOver = added == 0;
    // The table first: closing the header moves the content, and the table
    // lays out the rows it then shows, which must be the new list's.
    if (m_table)
        m_table->reloadData();
    hideHud();
    endReloading();
    if (page == 1 && added == 0)
        m_screen->showNoDataTips();
    else if (page == 1)
        m_screen->clearNoDataTips();
    // The top comes before the landing, so when both are due the found row decides the final
    // offset.
    if (page == 1)
        m_top.contentShown(m_table);
    // Page 1 may have replaced a longer list; a landing walks on from here.
    if ((page == 1 || m_landing.isExpecting()) && m_landing.pageShown(m_table, m_pageOver))
        loadMoreData();
}

void PagedListCore::pageFailed(const net::Error &error)
{
    // The page shown stays; the failed one is asked for again next time.
    m_loading = false;
    // Otherwise a page loaded later by ordinary scrolling would resume the search and move the
    // list under the user.
    m_landing.cancel();
    hideHud();
    endReloading();
    m_screen->handleError(error);
}

void PagedListCore::hideHud()
{
    if (ui::ProgressHud *hud = m_screen->HUD())
        hud->hide(true);
}

void PagedListCore::endReloading()
{
    if (!m_reloading)
        return;
    m_reloading = false;
    if (m_header && m_table)
        m_header->refreshScrollViewDataSourceDidFinishedLoading(m_table);
}

// ---- The table's calls ------------------------------------------------------

int PagedListCore::tableViewNumberOfRowsInSection(ui::TableView *, int)
{
    return itemCount();
}

ui::TableViewCell *PagedListCore::tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                                 const ui::IndexPath &indexPath)
{
    return cellAt(tableView, indexPath);
}

qreal PagedListCore::tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    return heightAt(indexPath).value_or(tableView->rowHeight());
}

void PagedListCore::tableViewDidSelectRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    selectAt(indexPath);
}

void PagedListCore::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (m_header)
        m_header->refreshScrollViewDidScroll(scrollView);
    // Before the first answer there is no page to follow, and during a pull-down page 1 is about
    // to replace the list.
    if (isPulledPastEnd(scrollView) && !m_reloading && m_currentPage > 0)
        loadMoreData();
}

bool PagedListCore::isPulledPastEnd(const ui::ScrollView *scrollView)
{
    const qreal bottom
        = scrollView->contentOffset().y() + scrollView->bounds().height() - scrollView->contentInset().bottom;
    // A list shorter than its frame ends at the frame's bottom, so it too needs a real pull. With
    // an offset of 620, a height of 480 and a bottom inset of 50, `bottom` is 1050, which passes a
    // content of 1000 by more than 20.
    const qreal end = std::max(scrollView->frame().height(), scrollView->contentSize().height());
    return bottom > end + kLoadMoreDistance;
}

void PagedListCore::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool)
{
    if (m_header)
        m_header->refreshScrollViewDidEndDragging(scrollView);
}

// ---- The header's calls -----------------------------------------------------

void PagedListCore::refreshHeaderDidTriggerRefresh(ui::RefreshHeader *)
{
    // Set before the request, because endReloading() closes the header only while this is set.
    m_reloading = true;
    reloadData();
}

bool PagedListCore::refreshHeaderDataSourceIsLoading(ui::RefreshHeader *)
{
    return m_reloading;
}

QDateTime PagedListCore::refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *)
{
    return sys::Clock::now();
}
