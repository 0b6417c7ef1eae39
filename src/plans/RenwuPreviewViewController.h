// The running plan's method day by day ("任务预览"): a fixed header with the
// method's picture and name, then one section per day in the server's order
// and one row per task; a row opens the task's read-only page.
#pragma once

#include "plans/TaskPreview.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

#include <optional>

class RenwuPreviewViewController : public RootViewController,
                                   public ReloadTheDataDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kCellHeight = 58;
    static constexpr qreal kSectionHeight = 30;
    static constexpr qreal kHeaderHeight = 44;
    enum Tag { PanelTag = 10, PictureTag, TitleTag, SummaryTag, ArrowTag, LineTag };

    explicit RenwuPreviewViewController(QObject *parent = nullptr);
    ~RenwuPreviewViewController() override;

    // The method to preview ("fitnesswayId").
    int fitnessWayId() const { return m_fitnessWayId; }
    void setFitnessWayId(int id) { m_fitnessWayId = id; }

    void viewDidLoad() override;
    // A task page coming back changes nothing here.
    bool reloadTheData(bool flag) override;

    const std::optional<TaskPreview> &taskPreview() const { return m_taskPreview; }
    ui::TableView *tableView() const { return m_tableView.data(); }
    // The day header texts, in table order.
    QString headerTextForSection(int section) const;

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void loadData();
    void creagePageContent();
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);

    int m_fitnessWayId = 0;
    std::optional<TaskPreview> m_taskPreview;
    QPointer<ui::TableView> m_tableView;
};
