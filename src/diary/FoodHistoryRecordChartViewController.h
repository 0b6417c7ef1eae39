// The menu of the diary charts: the intake chart and the sport chart.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

// Declares a table screen that serves as its own data source and delegate; the table is created in
// viewDidLoad, so tableView() gives null before that.
class FoodHistoryRecordChartViewController : public RootViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate
{
    Q_OBJECT
public:
    // Height of the spacer rows, which are ordinary rows of the table and not section headers.
    static constexpr qreal kSectionHeight = 15;
    static constexpr qreal kCellHeight = 44;
    static constexpr qreal kCellPaddingLeft = 12;

    explicit FoodHistoryRecordChartViewController(QObject *parent = nullptr);
    ~FoodHistoryRecordChartViewController() override;

    void viewDidLoad() override;
    ui::TableView *tableView() const { return m_tableView.data(); }

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    // Guarded, so it turns null by itself when the table is destroyed, which the destructor relies
    // on.
    QPointer<ui::TableView> m_tableView;
};
