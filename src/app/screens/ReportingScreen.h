// The base of the screens that report back to their opener: it keeps
// `backRefresh` (something changed here) and the opener in
// `delegateReload`, and tells the opener with reloadTheData(backRefresh)
// whether the screen is left by the back item or by the drag-back gesture.
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class ReportingScreen : public RootViewController
{
    Q_OBJECT
public:
    explicit ReportingScreen(QObject *parent = nullptr);
    ~ReportingScreen() override;

    bool backRefresh() const { return m_backRefresh; }
    void setBackRefresh(bool refresh) { m_backRefresh = refresh; }

    // Not owned; a destroyed screen is forgotten.
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    // Tells the opener, then pops.
    bool handleLeftItemClickEvent(QObject *sender) override;
    void viewWillDisappear(bool animated) override;

protected:
    void reportToOpener();

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
};
