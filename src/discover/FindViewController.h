// The discover tab's root screen (发现). Its content arrives with
// its subsystem; what the tab screen relies on is here: it is created plainly,
// titled by the tab screen, and rebuilds its content on an appearance after
// every tab was marked for refresh (its read-once flag, tab 3).
#pragma once

#include "app/RootViewController.h"

class FindViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 3;

    explicit FindViewController(QObject *parent = nullptr);
    ~FindViewController() override;

    void viewWillAppear(bool animated) override;

    // How many times the content was rebuilt (the read-once flag was set).
    int contentBuildCount() const { return m_contentBuildCount; }

protected:
    // Rebuilds what the screen shows from the stored user state.
    virtual void createContent();

private:
    int m_contentBuildCount = 0;
};
