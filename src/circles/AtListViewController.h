// The @-friend picker. For now it only records what its opener hands it;
// the friend list comes with the circle composers. Picking a friend appends
// the name to the opener's list, which the opener reads when it reappears.
#pragma once

#include "app/screens/RootViewController.h"

#include <QStringList>

#include <memory>

class AtListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit AtListViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }
    // The opener's own list (shared, not copied).
    std::shared_ptr<QStringList> userList() const { return m_userList; }
    void setUserList(std::shared_ptr<QStringList> list) { m_userList = std::move(list); }

private:
    int m_userId = 0;
    std::shared_ptr<QStringList> m_userList;
};
