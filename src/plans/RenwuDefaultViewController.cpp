#include "RenwuDefaultViewController.h"

#include "shell/RootTabBarController.h"
#include "shell/ZelvaraAppDelegate.h"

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
    auto *tabs = qobject_cast<RootTabBarController *>(tabBarController());
    if (!tabs || !tabs->checkLockscreen())
        return;
    tabs->setCheckLockscreen(false);
    PasscodeLock *lock = ZelvaraAppDelegate::passcodeLock();
    if (lock && ZelvaraAppDelegate::hasStoredPasscode() && lock->didPasscodeTimerEnd())
        lock->showLockScreen();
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
