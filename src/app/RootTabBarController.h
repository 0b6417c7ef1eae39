// The five-tab main screen. (For now only what other screens need of it:
// the badges of the tabs' items are redrawn by setBadge(), and the flag
// that arms the passcode check.)
#pragma once

#include "platform/ui/TabBarController.h"

class RootTabBarController : public ui::TabBarController
{
    Q_OBJECT
public:
    explicit RootTabBarController(QObject *parent = nullptr);
    ~RootTabBarController() override;

    // Redraws every tab's badge from its navigation controller's tab item.
    virtual void setBadge();

    // Set when the tab screen was entered from the launch screen with a
    // stored ticket: the task home then shows the passcode lock once.
    bool checkLockscreen() const { return m_checkLockscreen; }
    void setCheckLockscreen(bool check) { m_checkLockscreen = check; }

private:
    bool m_checkLockscreen = false;
};
