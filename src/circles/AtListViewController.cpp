/*
 * Lists a user's friends through a PagedList, which calls back into this controller for each page
 * request, cell, row height and selection. A tap runs pick, which appends the friend's user name
 * to the shared string list and queues the dismissal. The first request goes out in viewDidLoad
 * with m_userId, so the opener has to set the user id, and its own list if it wants the result,
 * before the view loads.
 */
#include "circles/AtListViewController.h"

#include "circles/AtTableViewCell.h"

#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"

AtListViewController::AtListViewController(QObject *parent)
    : RootViewController(parent),
      m_list(
          this,
          [this](int page, PagedList<FansAndFollow>::PageBlock block) {
              // The friends form of the list: no "type".
              FansAndFollow::getListWithParameters(
                  {{QStringLiteral("userId"), m_userId}, {QStringLiteral("page"), page}}, this, std::move(block));
          },
          [this](ui::TableView *table, const FansAndFollow &item, const ui::IndexPath &indexPath) {
              return cellFor(table, item, indexPath);
          })
{
    m_list.setRowHeight(
        [](const FansAndFollow &item, const ui::IndexPath &) { return AtTableViewCell::heightForCellWithPost(item); });
    m_list.setSelection([this](const FansAndFollow &item, const ui::IndexPath &indexPath) { pick(item, indexPath); });
}

AtListViewController::~AtListViewController() = default;

void AtListViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    // Without a list from the opener the picker makes its own, so pick can append without a null
    // check.
    if (!m_userList)
        m_userList = std::make_shared<QStringList>();
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { dismissViewController(true); });
    auto *table = addScreenTable();
    m_list.attach(table);
    m_list.reloadData();
}

ui::TableViewCell *AtListViewController::cellFor(ui::TableView *table, const FansAndFollow &item,
                                                 const ui::IndexPath &indexPath)
{
    auto *cell
        = qobject_cast<AtTableViewCell *>(table->dequeueReusableCellWithIdentifier(AtTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new AtTableViewCell;
    cell->setTag(indexPath.row);
    cell->setFansAndFollow(item);
    return cell;
}

void AtListViewController::pick(const FansAndFollow &item, const ui::IndexPath &indexPath)
{
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    // The screen stays up until the queued dismissal runs, so a second tap could otherwise append
    // another name. m_picked is never reset, so one controller picks at most one friend.
    if (m_picked)
        return;
    m_picked = true;
    m_userList->append(item.userBase().username());
    // Queued so that the table's selection callback returns before the screen goes away; with this
    // as the context object, the call is dropped if the controller is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { dismissViewController(true); }, Qt::QueuedConnection);
}
