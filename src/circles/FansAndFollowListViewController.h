// What the fans and follows lists share: the paged rows of one list type,
// a row opening the user's space, and the unfollow behind a confirmation.
#pragma once

#include "circles/FansAndFollowTableViewCell.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"
#include "app/widgets/ToggleGuard.h"

class FansAndFollowListViewController : public RootViewController,
                                        public FansAndFollowTableViewCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kUnfollowAlertTag = 1000;

    // `type` is "fans" or "follow".
    FansAndFollowListViewController(const QString &type, QObject *parent = nullptr);
    ~FansAndFollowListViewController() override;

    void viewDidLoad() override;
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    const PagedList<FansAndFollow> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

protected:
    // A page arrived (after the list took it).
    virtual void pageLoaded() { }
    // The row was unfollowed.
    virtual void didUnfollow(int row) = 0;
    // Asks, unless a follow or unfollow of the row's user is out.
    void askToUnfollow(FansAndFollowTableViewCell *cell);
    QList<FansAndFollow> &rows() { return m_list.mutableDataList(); }
    // Follows and unfollows on their way, by user.
    ToggleGuard &following() { return m_following; }
    void reloadTable();

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const FansAndFollow &item, const ui::IndexPath &indexPath);
    void openSpace(const FansAndFollow &item, const ui::IndexPath &indexPath);
    void unfollow(int row);

    QString m_type;
    int m_selectRow = -1;
    ToggleGuard m_following;
    PagedList<FansAndFollow> m_list;
};
