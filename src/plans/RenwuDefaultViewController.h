// The task home, root screen of the first tab (减肥). Its content arrives
// with the plans subsystem; what the tab screen relies on is here: it is
// created plainly and titled by the tab screen, rebuilds its content on an
// appearance after every tab was marked for refresh (its read-once flag, tab
// 0), and on the first appearance after the launch screen or guest entry
// offers the passcode lock.
#pragma once

#include "app/screens/RootViewDelegate.h"
#include "app/screens/TabRootViewController.h"

class RenwuDefaultViewController : public TabRootViewController,
                                   public RootViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 0;

    explicit RenwuDefaultViewController(QObject *parent = nullptr);
    ~RenwuDefaultViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // After a successful foreground refresh: rebuilds when the refresh
    // marked the tabs.
    bool appWillEnterForegroundNotificationMethod() override;
    // Both bases name the back-item action; the base screen's pop applies.
    bool handleLeftItemClickEvent(QObject *sender) override;

private:
    void checkLockscreen();
};
