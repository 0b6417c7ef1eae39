/*
 * Gives the shared follow list its fans behaviour: what a row's button does, how a row looks after
 * an unfollow, and a refresh of the user state after a page.
 */
#include "circles/MyFansViewController.h"

#include "platform/ui/Image.h"

#include <QPointer>

MyFansViewController::MyFansViewController(QObject *parent)
    : FansAndFollowListViewController(QStringLiteral("fans"), parent)
{ }

void MyFansViewController::pageLoaded()
{
    if (!m_updateUserState)
        return;
    // The flag falls only on success, so a failed refresh is tried again after the next page.
    updateLatestUserStateWithBlock([this](bool ok) {
        if (ok)
            m_updateUserState = false;
    });
}

void MyFansViewController::fansAndFollowFansButtonClickEventCell(ui::Button *button, FansAndFollowTableViewCell *cell)
{
    const int row = cell->tag();
    if (row < 0 || row >= rows().size())
        return;
    const int state = rows().at(row).state();
    // Only a mutual fan is asked about unfollowing; the follow below is for state kNotFollowed
    // alone, and any other state does nothing.
    if (state == FansAndFollow::kMutual) {
        askToUnfollow(cell);
        return;
    }
    const int userId = rows().at(row).userId();
    if (state != FansAndFollow::kNotFollowed || !following().begin(userId))
        return;
    showHud();
    FansAndFollow::addWithParameters(
        FansAndFollow::parametersWithFriendUserId(userId), this,
        [this, row, userId, button = QPointer<ui::Button>(button)](const QJsonObject &content,
                                                                   const net::Error &error) {
            following().end(userId);
            hideHud();
            if (error) {
                handleError(error);
                return;
            }
            // The list may have changed during the request, so the row must still exist and hold
            // the same user.
            if (row >= rows().size() || rows().at(row).userId() != userId)
                return;
            rows()[row].setState(FansAndFollow::stateInReply(content));
            if (button)
                button->setImageForState(
                    ui::Image::named(FansAndFollowTableViewCell::imageNameForState(rows().at(row).state())));
        });
}

void MyFansViewController::didUnfollow(int row)
{
    // The row stays in the list, as a user no longer followed is still a fan.
    rows()[row].setState(FansAndFollow::kNotFollowed);
    reloadTable();
}
