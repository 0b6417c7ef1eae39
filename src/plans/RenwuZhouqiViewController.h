// The page of one past plan: a card with the method's picture, title, dates
// and weight lost, then one row per day with that day's weight and how many
// tasks went perfectly, normally and badly. A day opens its past-day page;
// "删除计划" deletes the plan and sends the history back to reload.
#pragma once

#include "plans/Period.h"
#include "plans/PeriodDayCount.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TableView.h"

#include <QPointer>

class RenwuZhouqiViewController : public RootViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 70;
    static constexpr qreal kHeaderHeight = 70;
    static constexpr int kDeleteAlertTag = 1000;
    enum Tag {
        CardTag = 10,
        DateTag,
        PercentTag,
        WeightTag,
        UnitTag,
        GoodTag,
        NormalTag,
        BadTag,
        DisclosureTag,
        TopLineTag,
        BottomLineTag
    };
    static inline const QString kDeleteQuestion = QStringLiteral("确定要删除此计划吗？");

    explicit RenwuZhouqiViewController(QObject *parent = nullptr);
    ~RenwuZhouqiViewController() override;

    const Period &period() const { return m_period; }
    void setPeriod(const Period &period) { m_period = period; }

    // Told to reload after the plan was deleted; the opener, held strongly
    // (it is below this page on the navigation stack).
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;

    const QList<PeriodDayCount> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }

    // The "删除计划" item: asks first.
    void handleRightItemClickEvent();
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void loadData();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void deleteFitnessWay();
    void finishDeletion();

    Period m_period;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QList<PeriodDayCount> m_dataList;
    QPointer<ui::TableView> m_tableView;
};
