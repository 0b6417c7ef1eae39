// The paged list of past diary days, one row per day with its budget,
// intake, burn and deficit. A row opens that day; "曲线" opens the charts.
#pragma once

#include "diary/CalRecord.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

#include <memory>

class FoodHistoryRecordViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr qreal kCellMarginTop = 10;
    static constexpr qreal kCellHeight = 44;
    static constexpr qreal kHeaderHeight = 44;
    enum RowTag {
        BandTag = 10,
        DateTag = 11,
        BudgetTag = 12,
        FoodTag = 13,
        SportTag = 14,
        DeficitTag = 15,
        ArrowTag = 16,
        TopLineTag = 17,
        BottomLineTag = 18,
    };

    explicit FoodHistoryRecordViewController(QObject *parent = nullptr);
    ~FoodHistoryRecordViewController() override;

    void viewDidLoad() override;
    void foodHistoryRecordChart();

    const PagedList<CalRecord> &list() const;
    ui::TableView *tableView() const;

private:
    class List;
    ui::TableViewCell *cellFor(ui::TableView *table, const CalRecord &record, const ui::IndexPath &indexPath);
    void openDay(const CalRecord &record, const ui::IndexPath &indexPath);

    std::unique_ptr<List> m_list;
};
