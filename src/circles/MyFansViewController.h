// The user's fans (粉丝): a fan not followed back can be followed from the
// row, a mutual one unfollowed after a confirmation; asked to, the list
// refreshes the user state once after a page (the new-fans count).
#pragma once

#include "circles/FansAndFollowListViewController.h"

class MyFansViewController : public FansAndFollowListViewController
{
    Q_OBJECT
public:
    explicit MyFansViewController(QObject *parent = nullptr);

    // Refresh the user state once shown (the new-fans badge was showing).
    bool updateUserState() const { return m_updateUserState; }
    void setUpdateUserState(bool update) { m_updateUserState = update; }

    void fansAndFollowFansButtonClickEventCell(ui::Button *button, FansAndFollowTableViewCell *cell) override;

protected:
    void pageLoaded() override;
    void didUnfollow(int row) override;

private:
    bool m_updateUserState = false;
};
