// The @-friend picker. For now it only records what its opener hands it; the
// picker itself comes with the circle composers.
#pragma once

#include "app/screens/RootViewController.h"

#include <QStringList>

#include <memory>

class AtListViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit AtListViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    // The opener's hand-over list: a chosen friend's name is appended to it.
    std::shared_ptr<QStringList> userList() const { return m_userList; }
    void setUserList(std::shared_ptr<QStringList> list) { m_userList = std::move(list); }
    // The logged-in user, left out of the friends offered.
    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }

private:
    std::shared_ptr<QStringList> m_userList;
    int m_userId = 0;
};
