// The forum home: the circle entry (with a dot when a newer circle post
// exists) and the user's boards in their groups; a board opens its subject
// list, the bar button the board management, and a first-use tip points at it.
#pragma once

#include "forum/UserBBSCategory.h"

#include "app/screens/RootViewController.h"

#include "platform/ui/TableView.h"

class BBSViewController : public RootViewController,
                          public RootViewDelegate,
                          public ReloadTheDataDelegate,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kDotTag = 1000;

    explicit BBSViewController(QObject *parent = nullptr);
    ~BBSViewController() override;

    // The groups shown under the circle entry (empty before the first load).
    const QList<UserBBSCategory> &groups() const { return m_groups; }
    bool isLoaded() const { return m_loaded; }
    // The circle entry shows its dot.
    bool showsNotice() const { return m_notice; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::View *rookieTipsRootView() const { return m_rookieTipsRootView.data(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool appWillEnterForegroundNotificationMethod() override;
    bool reloadTheData(bool flag) override;
    void loadData();
    void handleRightItemClickEvent();
    void handleTips1ClickEvent();

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *tableViewCellForRowAtIndexPath(ui::TableView *tableView,
                                                      const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal tableViewHeightForHeaderInSection(ui::TableView *tableView, int section) override;
    QWidget *tableViewViewForHeaderInSection(ui::TableView *tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

private:
    bool noticeIsDue() const;
    void cellFansContent(ui::TableViewCell *cell);
    void rookieTips1();

    QList<UserBBSCategory> m_groups;
    bool m_loaded = false;
    bool m_notice = false;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_rookieTipsRootView;
};
