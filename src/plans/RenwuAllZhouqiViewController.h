// The plan history: the plans the user has run, page by page in the
// server's order, each a card with the method's picture and title, the
// plan's dates and the weight lost. Tapping a plan opens its page of days,
// which reloads this list after deleting the plan.
#pragma once

#include "plans/Period.h"

#include "app/screens/PagedList.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

class RenwuAllZhouqiViewController : public RootViewController,
                                     public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("执行过的减肥计划");

    explicit RenwuAllZhouqiViewController(QObject *parent = nullptr);
    ~RenwuAllZhouqiViewController() override;

    void viewDidLoad() override;

    // A plan was deleted on its page: the list starts again from page 1, so
    // the deleted plan leaves it whatever page was shown.
    bool reloadTheData(bool flag) override;

    const PagedList<Period> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const Period &period, const ui::IndexPath &indexPath);
    qreal heightFor(const ui::IndexPath &indexPath) const;
    void openPeriod(const Period &period, const ui::IndexPath &indexPath);

    PagedList<Period> m_list;
};
