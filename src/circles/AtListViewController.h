// The friend picker: the user's friends page by page; a tap hands the
// friend's user name to the opener's list and closes the picker.
#pragma once

#include "circles/FansAndFollow.h"
#include "circles/PickedList.h"

#include "app/screens/PagedList.h"
#include "app/screens/RootViewController.h"

class AtListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit AtListViewController(QObject *parent = nullptr);
    ~AtListViewController() override;

    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }
    PickedList userList() const { return m_userList; }
    void setUserList(PickedList list) { m_userList = std::move(list); }

    void viewDidLoad() override;

    const PagedList<FansAndFollow> &list() const { return m_list; }
    ui::TableView *tableView() const { return m_list.tableView(); }

private:
    ui::TableViewCell *cellFor(ui::TableView *table, const FansAndFollow &item, const ui::IndexPath &indexPath);
    void pick(const FansAndFollow &item, const ui::IndexPath &indexPath);

    int m_userId = 0;
    PickedList m_userList;
    bool m_picked = false;
    PagedList<FansAndFollow> m_list;
};
