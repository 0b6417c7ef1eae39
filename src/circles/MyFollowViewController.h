// The people the user follows (关注): each row unfollows after a
// confirmation and leaves the list.
#pragma once

#include "circles/FansAndFollowListViewController.h"

class MyFollowViewController : public FansAndFollowListViewController
{
    Q_OBJECT
public:
    explicit MyFollowViewController(QObject *parent = nullptr);

    void fansAndFollowFansButtonClickEventCell(ui::Button *button, FansAndFollowTableViewCell *cell) override;

protected:
    void didUnfollow(int row) override;
};
