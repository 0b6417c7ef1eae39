// The recommended topics with a subscribe switch each. For now it records
// its opener; the page itself is still to be built.
#pragma once

#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"

class TopicClassViewController : public RootViewController
{
    Q_OBJECT
public:
    explicit TopicClassViewController(QObject *parent = nullptr) : RootViewController(parent) { }

    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

private:
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
};
