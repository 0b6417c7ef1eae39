// A user's space page. Only what the screens that open it need is here so
// far: the user it shows, by id (or by name when the id is 0).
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
