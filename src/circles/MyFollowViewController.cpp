/*
 * Turns a tap on a followed person's button into a confirmation, and drops the row once the
 * unfollow is reported.
 */
#include "circles/MyFollowViewController.h"

MyFollowViewController::MyFollowViewController(QObject *parent)
    : FansAndFollowListViewController(QStringLiteral("follow"), parent)
{ }

void MyFollowViewController::fansAndFollowFansButtonClickEventCell(ui::Button *, FansAndFollowTableViewCell *cell)
{
    // A tag outside the list is ignored.
    const int row = cell->tag();
    if (row >= 0 && row < rows().size() && rows().at(row).state() > 0)
        askToUnfollow(cell);
}

void MyFollowViewController::didUnfollow(int row)
{
    rows().removeAt(row);
    reloadTable();
}
