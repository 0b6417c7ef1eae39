// The me tab's root screen (我的). Its rows arrive with the account work;
// what the tab screen relies on is here: it is created plainly and titled by
// the tab screen, and rebuilds its rows on an appearance after every tab
// was marked for refresh (its read-once flag, tab 4).
#pragma once

#include "app/screens/RootViewDelegate.h"
#include "app/screens/TabRootViewController.h"

class MyViewController : public TabRootViewController,
                         public RootViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 4;

    explicit MyViewController(QObject *parent = nullptr);
    ~MyViewController() override;

    void viewDidLoad() override;

    // Rebuilds the rows from the stored user state.
    virtual void createDataList() { }
    int dataListBuildCount() const { return contentBuildCount(); }

    // After a successful foreground refresh: appear again, so the rows are
    // rebuilt when the refresh marked the tabs.
    bool appWillEnterForegroundNotificationMethod() override;
    // Both bases name the back-item action; the base screen's pop applies.
    bool handleLeftItemClickEvent(QObject *sender) override;

protected:
    void createContent() override { createDataList(); }
};
