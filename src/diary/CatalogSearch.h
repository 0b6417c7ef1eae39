// The search bar of the food and sport pickers: a bar in the navigation
// colour over the list. Tapping into it blanks the list while the user
// types; the search key asks for page 1 of the keyword; cancel clears the
// text and asks for page 1 of the default list again, so the list never
// mixes pages of two modes nor keeps an end flag of the other mode.
#pragma once

#include "platform/ui/SearchBar.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QString>

class PagedListCore;
namespace ui {
class TableView;
} // namespace ui

class CatalogSearch : public ui::SearchBarDelegate
{
public:
    static constexpr qreal kBarHeight = 44;

    // `emptyAlert` is shown when the search key is pressed on an empty text.
    CatalogSearch(PagedListCore *list, QString placeholder, QString emptyAlert);
    ~CatalogSearch() override;
    CatalogSearch(const CatalogSearch &) = delete;
    CatalogSearch &operator=(const CatalogSearch &) = delete;

    // The bar (0, 0, width, 44) with its search bar, in `view`.
    void buildInView(ui::View *view, qreal width);
    // The bar and, below it down to `height`, the plain table the list is
    // attached to.
    ui::TableView *buildWithTableInView(ui::View *view, qreal width, qreal height);

    // Page `page` of T's favourites while no keyword is asked, else of the
    // keyword's search.
    template <class T, class Block> void loadPage(int page, QObject *context, Block block) const
    {
        const QString word = keyword();
        if (word.isEmpty())
            T::getFavListWithParameters({{QStringLiteral("page"), page}}, context, std::move(block));
        else
            T::getListWithParameters({{QStringLiteral("page"), page}, {QStringLiteral("keyword"), word}}, context,
                                     std::move(block));
    }
    ui::SearchBar *searchBar() const { return m_searchBar.data(); }

    // The keyword a page is asked with: the word of the last search, kept
    // while the field is edited, so later pages continue the list shown;
    // empty before the first search and after a cancel (the default list).
    QString keyword() const { return m_keyword; }

    void searchBarTextDidBeginEditing(ui::SearchBar *searchBar) override;
    void searchBarTextDidEndEditing(ui::SearchBar *searchBar) override;
    void searchBarSearchButtonClicked(ui::SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar *searchBar) override;

private:
    void showList(bool shown);

    PagedListCore *m_list;
    QString m_placeholder;
    QString m_emptyAlert;
    QPointer<ui::SearchBar> m_searchBar;
    QString m_keyword;
};
