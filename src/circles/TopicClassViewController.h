// The recommended topics in their groups, each with a switch that
// subscribes to the topic or unsubscribes from it at once. Leaving after a
// change makes the opener reload the user's topic circle.
#pragma once

#include "circles/WeiBoTopicClass.h"

#include "app/screens/ReportingScreen.h"

#include "platform/ui/TableView.h"

namespace ui {
class Switch;
}

class TopicClassViewController : public ReportingScreen,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kSectionHeight = 36;
    static constexpr qreal kCellHeight = 70;
    static constexpr int kSwitchTag = 14;

    explicit TopicClassViewController(QObject *parent = nullptr);
    ~TopicClassViewController() override;

    const QList<WeiBoTopicClass> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView; }
    // The switch of a row while it is on screen.
    ui::Switch *switchAt(const ui::IndexPath &indexPath) const;

    void viewDidLoad() override;
    void loadData();
    // The switch moved: the opposite of what the topic's flag says is sent.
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
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    // The subscription flag of a topic shown here (false when not found).
    bool isSelected(int topicId) const;
    void setSelected(int topicId, bool selected);

    QList<WeiBoTopicClass> m_dataList;
    QPointer<ui::TableView> m_tableView;
};
