// The food library's home: a search field, the tabs "食物" and "菜肴" over
// the categories of each belonging, and "收藏" for the favourite foods. A
// category opens its food list, a search the search results.
#pragma once

#include "diary/FoodCategory.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <QPointer>

class FindFoodViewController : public RootViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SearchBarDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 50;
    enum RowTag { ContainerTag = 10 }; // the name is 12 in a food row, 11 in a dish row

    explicit FindFoodViewController(QObject *parent = nullptr);
    ~FindFoodViewController() override;

    void viewDidLoad() override;

    void handleMenu1ButtonClickEvent();
    void handleMenu2ButtonClickEvent();
    void handleMenu3ButtonClickEvent();

    bool isFood() const { return m_isFood; }
    const QList<FoodCategory> &dataListFood() const { return m_dataListFood; }
    const QList<FoodCategory> &dataListDish() const { return m_dataListDish; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    ui::SearchBar *searchBar() const { return m_searchBar.data(); }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

    void searchBarTextDidBeginEditing(ui::SearchBar *searchBar) override;
    void searchBarSearchButtonClicked(ui::SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar *searchBar) override;

private:
    void createDataList();
    void createMenu(qreal width);
    void showTab(bool food);
    const QList<FoodCategory> &shown() const { return m_isFood ? m_dataListFood : m_dataListDish; }

    bool m_isFood = true;
    QList<FoodCategory> m_dataListFood;
    QList<FoodCategory> m_dataListDish;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::SearchBar> m_searchBar;
    QPointer<ui::Button> m_menu1Button, m_menu2Button;
    QPointer<ui::View> m_menu1, m_menu2;
};
