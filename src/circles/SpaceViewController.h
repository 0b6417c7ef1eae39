// A user's space page. Its content arrives with the circles; until then it
// is an empty screen that keeps whom it was opened for.
#pragma once

#include "app/screens/RootViewController.h"

class SpaceViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit SpaceViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    // The user shown, by id or by name (openers give one of them).
    int userId() const { return m_userId; }
    void setUserId(int userId) { m_userId = userId; }
    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }

private:
    int m_userId = 0;
    QString m_username;
};
