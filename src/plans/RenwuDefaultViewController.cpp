#include "RenwuDefaultViewController.h"

#include "app/RootTabBarController.h"
#include "app/SaveData.h"
#include "app/ZelvaraAppDelegate.h"

RenwuDefaultViewController::RenwuDefaultViewController(QObject *parent) : RootViewController(parent) {}

RenwuDefaultViewController::~RenwuDefaultViewController() = default;

void RenwuDefaultViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    setDelegate(this);
}

void RenwuDefaultViewController::viewWillAppear(bool animated)
{
    RootViewController::viewWillAppear(animated);
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createContent();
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

void RenwuDefaultViewController::createContent()
{
    ++m_contentBuildCount;
}

bool RenwuDefaultViewController::appWillEnterForegroundNotificationMethod()
{
    if (SaveData::getTabbarRefreshWithInt(kTabIndex))
        createContent();
    return true;
}

bool RenwuDefaultViewController::handleLeftItemClickEvent(QObject *sender)
{
    return RootViewController::handleLeftItemClickEvent(sender);
}
