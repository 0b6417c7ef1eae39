// The page of one past plan (its days). Only its entry is here so far: the
// plan history opens it with the plan and itself as the screen to reload;
// the days, the past day and the plan's deletion are still to come, and
// this placeholder shows an empty page.
#pragma once

#include "plans/Period.h"

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class RenwuZhouqiViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit RenwuZhouqiViewController(QObject *parent = nullptr);
    ~RenwuZhouqiViewController() override;

    const Period &period() const { return m_period; }
    void setPeriod(const Period &period) { m_period = period; }

    // Told to reload after the plan was deleted; the opener, held strongly
    // (it is below this page on the navigation stack).
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    Period m_period;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};
