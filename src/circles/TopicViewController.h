// The community tab's root screen (交流). Its content arrives with
// its subsystem; what the tab screen relies on is here: it is created plainly,
// titled by the tab screen, and rebuilds its content on an appearance after
// every tab was marked for refresh (its read-once flag, tab 1).
#pragma once

#include "app/RootViewController.h"

class TopicViewController : public RootViewController
{
    Q_OBJECT
public:
    static constexpr int kTabIndex = 1;

    explicit TopicViewController(QObject *parent = nullptr);
    ~TopicViewController() override;

    void viewWillAppear(bool animated) override;

    // How many times the content was rebuilt (the read-once flag was set).
    int contentBuildCount() const { return m_contentBuildCount; }

protected:
    // Rebuilds what the screen shows from the stored user state.
    virtual void createContent();

private:
    int m_contentBuildCount = 0;
};
