// The sport picker of a diary day (for now only what its opener sets).
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class SportSearchViewController : public RootViewController,
                                  public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    explicit SportSearchViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    QString dateTime() const { return m_dateTime; }
    void setDateTime(const QString &dateTime) { m_dateTime = dateTime; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
    QString m_dateTime;
};
