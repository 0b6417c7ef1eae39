// Board management: every board in its group with a switch that subscribes
// or unsubscribes at once. Leaving after a successful change makes the forum
// home reload.
#pragma once

#include "forum/UserBBSCategory.h"

#include "app/screens/ReportingScreen.h"

#include "platform/ui/TableView.h"

namespace ui {
class Switch;
}

class BBSClassViewController : public ReportingScreen,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSwitchTag = 14;

    explicit BBSClassViewController(QObject *parent = nullptr);
    ~BBSClassViewController() override;

    const QList<UserBBSCategory> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }
    // The switch of a row while it is on screen.
    ui::Switch *switchAt(const ui::IndexPath &indexPath) const;

    void viewDidLoad() override;
    void loadData();
    // The switch moved: the opposite of the board's flag is sent; the switch
    // waits for the answer and turns back when it fails.
    void handleSwitchEvent(ui::Switch *sender);
    bool handleLeftItemClickEvent(QObject *sender) override;

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    void setSelected(int boardId, bool selected);
    bool isSelected(int boardId) const;

    QList<UserBBSCategory> m_dataList;
    // Boards whose request is under way: their switches wait.
    QList<int> m_pending;
    QPointer<ui::TableView> m_tableView;
};
