/*
 * Ties a search bar to a paged list, with the stored keyword as the link between them. Search and
 * cancel change the keyword and then reload the list from its top, and the page requests built by
 * loadPage read it to choose between favourites and a keyword search. Typing alone hides the table
 * and leaves the keyword as it was.
 */
#include "diary/CatalogSearch.h"

#include "app/screens/PagedList.h"
#include "app/util/Function.h"
#include "app/widgets/SearchStrip.h"

#include "platform/ui/TableView.h"

CatalogSearch::CatalogSearch(PagedListCore *list, QString placeholder, QString emptyAlert)
    : m_list(list), m_placeholder(std::move(placeholder)), m_emptyAlert(std::move(emptyAlert))
{
    Q_ASSERT(list);
}

CatalogSearch::~CatalogSearch()
{
    // The bar may be gone already, which the QPointer shows as null; if it still lives, it must
    // not keep a pointer to this destroyed delegate.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
}

void CatalogSearch::buildInView(ui::View *view, qreal width)
{
    m_searchBar = SearchStrip::add(view, QRectF(0, 0, width, kBarHeight), m_placeholder, this);
}

void CatalogSearch::showList(bool shown)
{
    if (ui::TableView *table = m_list->tableView())
        table->setHidden(!shown);
}

void CatalogSearch::searchBarTextDidBeginEditing(ui::SearchBar *searchBar)
{
    searchBar->setShowsCancelButtonAnimated(true, true);
    // No suggestions while typing: the list is blank until a search or a cancel.
    showList(false);
}

void CatalogSearch::searchBarTextDidEndEditing(ui::SearchBar *)
{
    showList(true);
}

void CatalogSearch::searchBarSearchButtonClicked(ui::SearchBar *searchBar)
{
    if (searchBar->text().isEmpty()) {
        Function::alert(m_emptyAlert);
        return;
    }
    searchBar->resignFirstResponder();
    showList(true);
    // Set before the reload, since loadPage reads the keyword when it asks for page 1.
    m_keyword = searchBar->text();
    m_list->reloadFromTop();
}

void CatalogSearch::searchBarCancelButtonClicked(ui::SearchBar *searchBar)
{
    searchBar->resignFirstResponder();
    searchBar->setShowsCancelButtonAnimated(false, true);
    searchBar->setText(QString());
    m_keyword.clear();
    showList(true);
    // Page 1 of the default list, from its top: no pages of the search stay
    // behind it.
    m_list->reloadFromTop();
}

ui::TableView *CatalogSearch::buildWithTableInView(ui::View *view, qreal width, qreal height)
{
    buildInView(view, width);
    // The table takes what the bar leaves: for a height of 500 it starts at 44 and is 456 high.
    auto *table = new ui::TableView(QRectF(0, kBarHeight, width, height - kBarHeight), ui::TableViewStyle::Plain);
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(true);
    table->setAlwaysBounceVertical(true);
    view->addSubview(table);
    return table;
}
