#include "RenwuDefaultViewController.h"

#include "app/screens/AppShell.h"

RenwuDefaultViewController::RenwuDefaultViewController(QObject *parent) : TabRootViewController(kTabIndex, parent) { }

RenwuDefaultViewController::~RenwuDefaultViewController() = default;

void RenwuDefaultViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
}

void RenwuDefaultViewController::viewWillAppear(bool animated)
{
    TabRootViewController::viewWillAppear(animated);
    checkLockscreen();
}

void RenwuDefaultViewController::checkLockscreen()
{
    if (AppShell *shell = AppShell::current())
        shell->checkLockscreen(this);
}

bool RenwuDefaultViewController::appWillEnterForegroundNotificationMethod()
{
    refreshIfMarked();
    return true;
}

bool RenwuDefaultViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}
