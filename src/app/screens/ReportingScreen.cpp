/*
 * Calls reloadTheData() on the opener with the screen's change flag, before the base handles the
 * back item or, on a drag-back, after the base's own disappearance work; without an opener nothing
 * is sent.
 */
#include "app/screens/ReportingScreen.h"

#include "platform/ui/NavigationController.h"

ReportingScreen::ReportingScreen(QObject *parent) : RootViewController(parent) { }

ReportingScreen::~ReportingScreen() = default;

bool ReportingScreen::handleLeftItemClickEvent(QObject *sender)
{
    reportToOpener();
    return RootViewController::handleLeftItemClickEvent(sender);
}

void ReportingScreen::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    if (isLeavingByDragBack())
        reportToOpener();
}

void ReportingScreen::reportToOpener()
{
    if (ReloadTheDataDelegate *opener = delegateReload())
        opener->reloadTheData(m_backRefresh);
}
