// A user's space page. For now it only records who it was opened for; the
// page itself comes with the space and follow screens.
#pragma once

#include "app/screens/RootViewController.h"

class SpaceViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit SpaceViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }
    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }

private:
    int m_userId = 0;
    QString m_username;
};
