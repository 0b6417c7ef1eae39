// The post composer. For now it only records what it was opened with; the
// composer comes with the composer screens.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

#include <QStringList>

class QuanziPubViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit QuanziPubViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }
    // Topics chosen before the composer opens ("#title#").
    QStringList topicList() const { return m_topicList; }
    void setTopicList(const QStringList &topics) { m_topicList = topics; }

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QStringList m_topicList;
};
