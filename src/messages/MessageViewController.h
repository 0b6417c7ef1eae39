// The message centre, root screen of the third tab (消息): a fixed menu of
// 私信, 提到我的, 赞 and 广播 between spacer rows, each entry with its unread
// count from the user state as a badge. A tap drops the entry's badge and,
// after the log-in check, opens its list, which refreshes the user state
// when the badge was there; the menu is rebuilt from the refreshed state on
// the tab's next appearance after a refresh (its read-once flag).
#pragma once

#include "app/screens/RootViewDelegate.h"
#include "app/screens/TabRootViewController.h"

#include "platform/ui/TableView.h"

#include <QPointer>

class MessageViewController : public TabRootViewController,
                              public RootViewDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 2;
    // Views of an entry row, found by tag.
    enum Tag { RowTag = 10, BadgeHolderTag = 11, IconTag = 12, TitleTag = 13, ArrowTag = 14, LineTag = 15 };
    static constexpr int kBadgeTag = 1000;
    static constexpr qreal kSectionHeight = 15;
    static constexpr qreal kCellHeight = 44;

    // One row of the menu; a spacer has an empty title.
    struct Row
    {
        QString title;
        QString image;
        QString notice; // the badge text; empty: no badge
        bool isSpacer() const { return title.isEmpty(); }
    };

    explicit MessageViewController(QObject *parent = nullptr);
    ~MessageViewController() override;

    void viewDidLoad() override;

    // Rebuilds the rows from the current user state and reloads the table.
    void createDataList();
    const QList<Row> &dataList() const { return m_dataList; }
    ui::TableView *tableView() const { return m_tableView.data(); }

    // After a successful foreground refresh: appear again, so the menu is
    // rebuilt (the refresh marked every tab).
    bool appWillEnterForegroundNotificationMethod() override;
    bool handleLeftItemClickEvent(QObject *sender) override;

    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void createContent() override { createDataList(); }

private:
    void cellContentWithIndexPath(const ui::IndexPath &indexPath, ui::TableViewCell *cell);
    void drawSpacer(QWidget *content, bool isLast);
    void drawEntry(QWidget *content, const Row &row);
    // Removes the badge of a row as the table shows it; whether there was one.
    bool dropBadge(int row);
    void openList(const Row &row, bool hadBadge);

    QPointer<ui::TableView> m_tableView;
    QList<Row> m_dataList;
};
