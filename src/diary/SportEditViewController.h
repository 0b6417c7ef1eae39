// The editor of one sport entry of a diary day (for now only what its opener sets).
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class SportEditViewController : public RootViewController,
                                public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    explicit SportEditViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int sportRecordItemId() const { return m_sportRecordItemId; }
    void setSportRecordItemId(int id) { m_sportRecordItemId = id; }
    int calRecordId() const { return m_calRecordId; }
    void setCalRecordId(int id) { m_calRecordId = id; }
    int time() const { return m_time; }
    void setTime(int minutes) { m_time = minutes; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    bool backRefresh() const { return m_backRefresh; }

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    bool m_backRefresh = false;
    int m_sportRecordItemId = 0;
    int m_calRecordId = 0;
    int m_time = 0;
};
