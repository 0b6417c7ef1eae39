// The paged list every list screen of the app shares: it holds the list and
// its paging state, feeds the screen's table and its pull-to-refresh header,
// and asks the screen only for a page and for a row's cell.
//
// Pages are numbered from 1 with no page size: page 1 replaces the list,
// later pages extend it, and a page that adds nothing ends paging (an empty
// first page also shows the screen's empty-list tip). Every record type has
// an identity: its server id (thisId()) or, for records without one, an
// identity() of its own (a body record's day, a follow row's user). A record
// whose identity is already in the list is dropped, so a server that repeats
// records, or answers every page with the first, neither doubles rows nor
// pages forever; 0 means none, and such a record is always kept. The next
// page is asked for when
// the table is scrolled 20 points past its end and nothing is loading;
// pulling the table down reloads page 1. One page is under way at a time;
// a reply that is not the page the list waits for (older than the newest
// page-1 request, or a page already shown) is dropped. A failed page goes to
// the screen's handleError() and is asked for again on the next scroll past
// the end (or by a pull-down).
//
//     m_list(this, [this](int page, PagedList<Period>::PageBlock block) {
//                Period::getListWithParameters({{"page", page}}, this, std::move(block));
//            },
//            [this](ui::TableView *table, const Period &item, const ui::IndexPath &path) {
//                return cellFor(table, item, path);
//            })
//     ...in viewDidLoad: m_list.attach(table); m_list.reloadData();
//
// The helper is the table's data source and delegate; a screen that needs
// more (row heights, taps) hands it the functions below. It lives as a
// member of the screen, so a reply (whose context is the screen) never
// outlives it.
#pragma once

#include "app/screens/ListLanding.h"
#include "app/screens/ListTop.h"
#include "app/server/ApiRequest.h"
#include "app/util/RowAt.h"

#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class RootViewController;

// Telling records apart, for every list that pages.
namespace paging {

template <class U, class = void> struct HasThisId : std::false_type
{ };
template <class U> struct HasThisId<U, std::void_t<decltype(std::declval<const U &>().thisId())>> : std::true_type
{ };
template <class U, class = void> struct HasIdentity : std::false_type
{ };
template <class U> struct HasIdentity<U, std::void_t<decltype(std::declval<const U &>().identity())>> : std::true_type
{ };

// The identity that makes a record the same as another: its thisId(), or its
// identity() when it has no server id; 0 for none.
template <class T> qint64 identityOf(const T &item)
{
    static_assert(HasThisId<T>::value || HasIdentity<T>::value,
                  "a paged record needs thisId() or identity(), or repeats from the server double its rows");
    if constexpr (HasThisId<T>::value)
        return qint64(item.thisId());
    else
        return qint64(item.identity());
}

// The records of a page that are neither held already nor earlier in the
// page, in page order; one without identity (0) is always new. A page of
// nothing but new records comes back shared, with no record copied.
template <class T> QList<T> unseen(const QList<T> &held, const QList<T> &page)
{
    QSet<qint64> seen;
    seen.reserve(held.size() + page.size());
    for (const T &item : held)
        seen.insert(identityOf(item));
    std::vector<qsizetype> kept;
    kept.reserve(size_t(page.size()));
    for (qsizetype i = 0; i < page.size(); ++i) {
        const qint64 id = identityOf(page.at(i));
        if (id != 0 && seen.contains(id))
            continue;
        seen.insert(id);
        kept.push_back(i);
    }
    if (qsizetype(kept.size()) == page.size())
        return page;
    QList<T> fresh;
    fresh.reserve(qsizetype(kept.size()));
    for (const qsizetype i : kept)
        fresh.append(page.at(i));
    return fresh;
}

} // namespace paging

// What does not depend on the record type: paging state, the table and
// header wiring, the HUD, the empty-list tip and the error display.
class PagedListCore : public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ui::RefreshHeaderDelegate
{
public:
    // How far past the end of the list a scroll asks for the next page.
    static constexpr qreal kLoadMoreDistance = 20;
    // Whether the list is scrolled further than that past its end: what
    // every list that pages on at its end asks.
    static bool isPulledPastEnd(const ui::ScrollView *scrollView);

    explicit PagedListCore(RootViewController *screen);
    ~PagedListCore() override;

    PagedListCore(const PagedListCore &) = delete;
    PagedListCore &operator=(const PagedListCore &) = delete;

    // Becomes the table's data source and delegate and puts the
    // pull-to-refresh header above its content.
    void attach(ui::TableView *table);
    ui::TableView *tableView() const { return m_table.data(); }
    ui::RefreshHeader *refreshHeader() const { return m_header.data(); }

    // The last page shown (0 before the first answer).
    int currentPage() const { return m_currentPage; }
    // A page is under way.
    bool isLoading() const { return m_loading; }
    // A page added nothing: no more pages until page 1 is loaded again.
    bool isPageOver() const { return m_pageOver; }
    // A pull-down reload is under way (the header is held open).
    bool isReloading() const { return m_reloading; }
    // Goes up with every request of page 1; replies of older ones are dropped.
    int generation() const { return m_generation; }

    // Page 1, whatever is under way (its reply replaces the list). A list
    // that comes back shorter is never left scrolled past its end.
    void reloadData();
    // Page 1 of other content (a tab, an order, a search), shown from its top
    // when it arrives.
    void reloadFromTop();
    // Page 1 (and the pages after it with `walkPages`) until `finder` finds
    // the row of what the user wrote (a composer she opened from here
    // returned), which is then scrolled into view at `position`.
    void reloadToShow(ListLanding::Finder finder, bool walkPages,
                      ui::TableViewScrollPosition position = ui::TableViewScrollPosition::None);
    // The page after the last one shown, unless one is loading or paging ended.
    void loadMoreData();

    // ---- The table's calls ------------------------------------------------
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;

    // ---- The header's calls -----------------------------------------------
    void refreshHeaderDidTriggerRefresh(ui::RefreshHeader *header) override;
    bool refreshHeaderDataSourceIsLoading(ui::RefreshHeader *header) override;
    QDateTime refreshHeaderDataSourceLastUpdated(ui::RefreshHeader *header) override;

protected:
    // Sends the request of a page; the answer comes back through answered().
    virtual void requestPage(int page, int generation) = 0;
    virtual int itemCount() const = 0;
    virtual ui::TableViewCell *cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath) = 0;
    virtual std::optional<qreal> heightAt(const ui::IndexPath &indexPath) const = 0;
    virtual void selectAt(const ui::IndexPath &indexPath) = 0;

    // Whether a reply of this page and generation is the one the list waits for.
    bool isExpected(int page, int generation) const;
    // The end of an expected reply, after the items took the page; `added`
    // is how many records were new.
    void pageArrived(int page, int added);
    void pageFailed(const net::Error &error);

private:
    void send(int page);
    void hideHud();
    void endReloading();

    RootViewController *m_screen;
    QPointer<ui::TableView> m_table;
    QPointer<ui::RefreshHeader> m_header;
    int m_currentPage = 0;
    int m_requestedPage = 0;
    bool m_loading = false;
    bool m_pageOver = false;
    bool m_reloading = false;
    int m_generation = 0;
    ListLanding m_landing;
    ListTop m_top;
};

// The paged list of records of type T (built by T::initWithAttributes).
template <class T> class PagedList : public PagedListCore
{
    static_assert(paging::HasThisId<T>::value || paging::HasIdentity<T>::value,
                  "a paged record needs thisId() or identity(), or repeats from the server double its rows");

public:
    using PageBlock = ApiRequest::ListBlock<T>;
    // Sends page n with the screen as context and hands the block on.
    using PageLoader = std::function<void(int page, PageBlock block)>;
    // The cell of a row: dequeued and filled again, or made.
    using CellMaker = std::function<ui::TableViewCell *(ui::TableView *, const T &item, const ui::IndexPath &)>;
    using RowHeight = std::function<qreal(const T &item, const ui::IndexPath &)>;
    using Selection = std::function<void(const T &item, const ui::IndexPath &)>;
    PagedList(RootViewController *screen, PageLoader loader, CellMaker cellMaker)
        : PagedListCore(screen), m_loader(std::move(loader)), m_cellMaker(std::move(cellMaker))
    { }

    // Without one the table's rowHeight applies.
    void setRowHeight(RowHeight rowHeight) { m_rowHeight = std::move(rowHeight); }
    void setSelection(Selection selection) { m_selection = std::move(selection); }

    // The records shown, in server order.
    const QList<T> &dataList() const { return m_dataList; }
    // The same, for changes made in place (a like, a deleted row); the
    // caller redraws the table.
    QList<T> &mutableDataList() { return m_dataList; }
    // Replaces the first record `matches` accepts (an edit written back in
    // place, without a request); false when the list holds none.
    bool replaceFirst(const std::function<bool(const T &)> &matches, const T &item)
    {
        for (T &held : m_dataList) {
            if (matches(held)) {
                held = item;
                return true;
            }
        }
        return false;
    }

protected:
    void requestPage(int page, int generation) override
    {
        m_loader(page, [this, page, generation](const std::optional<QList<T>> &list, const net::Error &error) {
            if (!isExpected(page, generation))
                return;
            if (error) {
                pageFailed(error);
                return;
            }
            if (page == 1)
                m_dataList.clear();
            pageArrived(page, take(list.value_or(QList<T>())));
        });
    }
    int itemCount() const override { return int(m_dataList.size()); }
    ui::TableViewCell *cellAt(ui::TableView *tableView, const ui::IndexPath &indexPath) override
    {
        const T *item = rowAt(m_dataList, indexPath.row);
        return item ? m_cellMaker(tableView, *item, indexPath) : nullptr;
    }
    std::optional<qreal> heightAt(const ui::IndexPath &indexPath) const override
    {
        const T *item = rowAt(m_dataList, indexPath.row);
        if (!m_rowHeight || !item)
            return std::nullopt;
        return m_rowHeight(*item, indexPath);
    }
    void selectAt(const ui::IndexPath &indexPath) override
    {
        if (const T *item = rowAt(m_dataList, indexPath.row); item && m_selection)
            m_selection(*item, indexPath);
    }

private:
    // Appends the records not shown yet; returns how many that was.
    int take(const QList<T> &items)
    {
        const QList<T> fresh = paging::unseen(m_dataList, items);
        // A first page is taken as it came, shared: a long one costs no copies.
        if (m_dataList.isEmpty())
            m_dataList = fresh;
        else
            m_dataList.append(fresh);
        return int(fresh.size());
    }

    PageLoader m_loader;
    CellMaker m_cellMaker;
    RowHeight m_rowHeight;
    Selection m_selection;
    QList<T> m_dataList;
};
