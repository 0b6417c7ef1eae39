// The sport picker of a diary day: the default sports, or those matching a
// keyword, page by page, each with what this user burns per minute. Tapping
// a sport opens its adder; the day is told to reload when the picker is
// left after a save.
#pragma once

#include "diary/CatalogSearch.h"
#include "diary/DiaryChildScreen.h"
#include "diary/Sport.h"

#include "app/screens/PagedList.h"

class SportSearchViewController : public DiaryChildScreen
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 60;

    explicit SportSearchViewController(QObject *parent = nullptr);
    ~SportSearchViewController() override;

    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }

    void viewDidLoad() override;

    const PagedList<Sport> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }
    CatalogSearch &search() { return m_search; }

private:
    void loadPage(int page, PagedList<Sport>::PageBlock block);
    ui::TableViewCell *cellFor(ui::TableView *table, const Sport &sport, const ui::IndexPath &indexPath);
    void openSport(const Sport &sport, const ui::IndexPath &indexPath);
    float bodyWeight() const;

    QString m_dateTime;
    PagedList<Sport> m_list;
    CatalogSearch m_search;
};
