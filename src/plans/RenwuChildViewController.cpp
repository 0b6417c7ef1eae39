/*
 * Tells the opening screen, on the way back, whether it has to reload.
 */
#include "plans/RenwuChildViewController.h"

#include "platform/ui/NavigationController.h"

RenwuChildViewController::RenwuChildViewController(QObject *parent) : RootViewController(parent) { }

RenwuChildViewController::~RenwuChildViewController() = default;

bool RenwuChildViewController::handleLeftItemClickEvent(QObject *sender)
{
    reportToOpener();
    return RootViewController::handleLeftItemClickEvent(sender);
}

void RenwuChildViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // A view also disappears when another screen covers it, which is no return. The left item has
    // already reported by itself, so only the drag is handled here.
    if (isLeavingByDragBack())
        reportToOpener();
}

void RenwuChildViewController::reportToOpener()
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
}
