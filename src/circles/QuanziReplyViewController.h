// The reply composer for a post or one of its reviews. For now it records
// what its opener gives it; the composer itself comes with the other
// circle composers.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

#include <QStringList>

class QuanziReplyViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit QuanziReplyViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    int quanziId() const { return m_quanziId; }
    void setQuanziId(int id) { m_quanziId = id; }
    int followUserId() const { return m_followUserId; }
    void setFollowUserId(int id) { m_followUserId = id; }
    // The review replied to (0: the post itself).
    int quoteReviewId() const { return m_quoteReviewId; }
    void setQuoteReviewId(int id) { m_quoteReviewId = id; }
    // The @names the reply starts with.
    QStringList userList() const { return m_userList; }
    void setUserList(const QStringList &names) { m_userList = names; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    int m_quanziId = 0;
    int m_followUserId = 0;
    int m_quoteReviewId = 0;
    QStringList m_userList;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};
