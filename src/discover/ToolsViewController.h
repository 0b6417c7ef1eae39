// The tools hub (减肥工具): a fixed menu of four tools of other subsystems,
// the calorie diary (after the log-in check), the food library, the body
// self-assessment and the kilograms-to-kilocalories converter.
#pragma once

#include "discover/DiscoverMenu.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

class ToolsViewController : public RootViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate
{
    Q_OBJECT
public:
    enum EntryTag { CalorieTag = 1, FoodTag = 2, AssessmentTag = 3, KgToCalTag = 4 };

    explicit ToolsViewController(QObject *parent = nullptr);
    ~ToolsViewController() override;

    void viewDidLoad() override;

    const QList<MenuEntry> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void open(const MenuEntry &entry);

    QPointer<ui::TableView> m_tableView;
    QList<MenuEntry> m_dataList;
};
