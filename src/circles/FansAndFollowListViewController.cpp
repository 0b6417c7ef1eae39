/*
 * Drives the paged fans or follows list and the unfollowing of one of its rows. PagedList asks for
 * pages, cells and row heights through the lambdas given to it here, and a tap on a row pushes
 * that user's space. An unfollow goes from askToUnfollow through the alert to unfollow, which
 * sends the request and on success calls the subclass's didUnfollow. m_selectRow carries the row
 * across the alert, while m_following holds the users whose request is still out.
 */
#include "circles/FansAndFollowListViewController.h"

#include "circles/SpaceViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"

FansAndFollowListViewController::FansAndFollowListViewController(const QString &type, QObject *parent)
    : RootViewController(parent), m_type(type),
      m_list(
          this,
          [this](int page, PagedList<FansAndFollow>::PageBlock block) {
              // The user id is read from the settings for each page request, not kept from
              // construction.
              const QVariantMap parameters{
                  {QStringLiteral("userId"), SaveData::getValueFromSettingWithName(SaveData::kUserId)},
                  {QStringLiteral("page"), page},
                  {QStringLiteral("type"), m_type}};
              FansAndFollow::getListWithParameters(
                  parameters, this,
                  [this, block = std::move(block)](const std::optional<QList<FansAndFollow>> &list,
                                                   const net::Error &error) {
                      // The list takes the page before pageLoaded runs, so a subclass that
                      // overrides the hook finds the new rows in rows(). A failed page is passed
                      // to the list as well, but skips the hook.
                      block(list, error);
                      if (!error)
                          pageLoaded();
                  });
          },
          [this](ui::TableView *table, const FansAndFollow &item, const ui::IndexPath &indexPath) {
              return cellFor(table, item, indexPath);
          })
{
    m_list.setRowHeight([](const FansAndFollow &item, const ui::IndexPath &) {
        return FansAndFollowTableViewCell::heightForCellWithPost(item);
    });
    m_list.setSelection(
        [this](const FansAndFollow &item, const ui::IndexPath &indexPath) { openSpace(item, indexPath); });
}

FansAndFollowListViewController::~FansAndFollowListViewController() = default;

void FansAndFollowListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    auto *table = addScreenTable();
    m_list.attach(table);
    m_list.reloadData();
}

ui::TableViewCell *FansAndFollowListViewController::cellFor(ui::TableView *table, const FansAndFollow &item,
                                                            const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<FansAndFollowTableViewCell *>(
        table->dequeueReusableCellWithIdentifier(FansAndFollowTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new FansAndFollowTableViewCell;
    cell->setTag(indexPath.row);
    // This class leaves the delegate method to its subclasses, so they decide what a tap on the
    // follow button does.
    cell->setDelegate(this);
    cell->setFansAndFollow(item);
    return cell;
}

void FansAndFollowListViewController::openSpace(const FansAndFollow &item, const ui::IndexPath &)
{
    auto *space = new SpaceViewController;
    space->setUserId(item.userId());
    pushScreen(space, item.userBase().username());
}

void FansAndFollowListViewController::askToUnfollow(FansAndFollowTableViewCell *cell)
{
    // cellFor stored the row index in the tag, which is how the cell leads back to its item. The
    // bounds are tested before QList::at, which needs a valid index: with 20 rows, tag 20 stops
    // here.
    const int row = cell->tag();
    if (row < 0 || row >= m_list.dataList().size() || m_following.isOut(m_list.dataList().at(row).userId()))
        return;
    m_selectRow = row;
    auto *alert = new ui::AlertView(QStringLiteral("确定不再关注此人？"), QString(), this, QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
    alert->setTag(kUnfollowAlertTag);
    alert->show();
}

void FansAndFollowListViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // The tag tells this alert from others that report to the same controller; button 1 is the
    // confirming one, and other buttons send nothing.
    if (alertView->tag() == kUnfollowAlertTag && buttonIndex == 1)
        unfollow(m_selectRow);
}

void FansAndFollowListViewController::unfollow(int row)
{
    if (row < 0 || row >= m_list.dataList().size())
        return;
    const int userId = m_list.dataList().at(row).userId();
    // Marks the user as busy, or stops here when a request for that user is already out.
    if (!m_following.begin(userId))
        return;
    showHud();
    FansAndFollow::deleteWithParameters(
        FansAndFollow::parametersWithFriendUserId(userId), this, [this, row, userId](const net::Error &error) {
            // Comes before the error check so that a failed request also frees the user; otherwise
            // that user could not be unfollowed again from this screen.
            m_following.end(userId);
            hideHud();
            if (error) {
                handleError(error);
                return;
            }
            // The row may have moved if the list reloaded meanwhile.
            if (row < m_list.dataList().size() && m_list.dataList().at(row).userId() == userId)
                didUnfollow(row);
        });
}

void FansAndFollowListViewController::reloadTable()
{
    // There is no table to reload until viewDidLoad has attached one.
    if (tableView())
        tableView()->reloadData();
}
