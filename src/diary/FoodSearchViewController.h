// The food picker of one meal of a diary day: the user's favourite foods,
// or the foods matching a keyword, page by page. Tapping a food opens its
// adder; the day is told to reload when the picker is left after a save.
#pragma once

#include "diary/CatalogSearch.h"
#include "diary/DiaryChildScreen.h"
#include "diary/Food.h"

#include "app/screens/PagedList.h"

class FoodSearchViewController : public DiaryChildScreen
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 60;

    explicit FoodSearchViewController(QObject *parent = nullptr);
    ~FoodSearchViewController() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }

    void viewDidLoad() override;

    const PagedList<Food> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    CatalogSearch &search() { return m_search; }

private:
    void loadPage(int page, PagedList<Food>::PageBlock block);
    ui::TableViewCell *cellFor(ui::TableView *table, const Food &food, const ui::IndexPath &indexPath);
    void openFood(const Food &food, const ui::IndexPath &indexPath);

    int m_type = 0;
    QString m_dateTime;
    PagedList<Food> m_list;
    CatalogSearch m_search;
};
