// The reply composer of a thread. For now it only records what the thread
// page hands it; the composer itself comes with the forum composers.
#pragma once

#include "app/screens/RootViewController.h"
#include "platform/ui/DelegatePointer.h"

class BBSReplyViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit BBSReplyViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int bbsSubjectId() const { return m_bbsSubjectId; }
    void setBbsSubjectId(int id) { m_bbsSubjectId = id; }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    int m_bbsSubjectId = 0;
    int m_followUserId = 0;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};
