// A root screen of one of the five main tabs. What the tab screen relies on
// is here: it is created plainly, titled by the tab screen, and rebuilds its
// content on an appearance after every tab was marked for refresh (the tab's
// read-once flag). The content itself comes with each tab's subsystem.
#pragma once

#include "app/screens/RootViewController.h"

class TabRootViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit TabRootViewController(int tabIndex, QObject *parent = nullptr);
    ~TabRootViewController() override;

    int tabIndex() const { return m_tabIndex; }

    void viewWillAppear(bool animated) override;

    // How many times the content was rebuilt (the read-once flag was set).
    int contentBuildCount() const { return m_contentBuildCount; }

protected:
    // Reads the tab's flag (which clears it) and rebuilds when it was set.
    void refreshIfMarked();
    // Rebuilds what the screen shows from the stored user state.
    virtual void createContent() { }

private:
    int m_tabIndex;
    int m_contentBuildCount = 0;
};
