// The base of the food library's lists (a category, a search, the
// favourites): a paged table of food rows; a row opens the food's page.
// A subclass says only how a page is asked for.
#pragma once

#include "diary/Food.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

class FoodListScreen : public RootViewController
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 60;

    explicit FoodListScreen(QObject *parent = nullptr);
    ~FoodListScreen() override;

    void viewDidLoad() override;

    const PagedList<Food> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

protected:
    virtual void loadPage(int page, PagedList<Food>::PageBlock block) = 0;

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const Food &food, const ui::IndexPath &indexPath);
    void openFood(const Food &food, const ui::IndexPath &indexPath);

    PagedList<Food> m_list;
};
