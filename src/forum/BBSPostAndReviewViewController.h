// The review composer of a floor (optionally answering a review). For now it
// only records what the thread page hands it; the composer itself comes with
// the forum composers.
#pragma once

#include "app/screens/RootViewController.h"
#include "platform/ui/DelegatePointer.h"

#include <QStringList>

class BBSPostAndReviewViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit BBSPostAndReviewViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int bbsPostId() const { return m_bbsPostId; }
    void setBbsPostId(int id) { m_bbsPostId = id; }
    int quoteReviewId() const { return m_quoteReviewId; }
    void setQuoteReviewId(int id) { m_quoteReviewId = id; }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    // Names the composer mentions at the start of its text.
    QStringList userList() const { return m_userList; }
    void setUserList(const QStringList &names) { m_userList = names; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    int m_bbsPostId = 0;
    int m_quoteReviewId = 0;
    int m_followUserId = 0;
    QStringList m_userList;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};
