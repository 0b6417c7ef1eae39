/*
 * Carries out the shell requests of the screens, such as opening the login or entering the main
 * tabs, by passing them on to the tab controller, the delegate and the shared passcode lock.
 * Entering can arm a lock check, which the home screen's later call to checkLockscreen() uses up.
 */
#include "shell/ZelvaraShell.h"

#include "shell/RootTabBarController.h"
#include "shell/ZelvaraAppDelegate.h"

#include "account/LTHPasscodeLock.h"
#include "account/LoginViewController.h"
#include "platform/ui/NavigationController.h"

void ZelvaraShell::pushLogin(ui::ViewController *from)
{
    // A missing screen, or one outside a navigation stack, makes this a no-op.
    ui::NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return;
    auto *login = new LoginViewController;
    login->setTitle(QStringLiteral("登录"));
    login->setHidesBottomBarWhenPushed(true);
    navigation->pushViewControllerAnimated(login, true);
}

void ZelvaraShell::enterMainTabs(bool checkLockscreen, ui::ViewController *from)
{
    RootTabBarController::enter(checkLockscreen, from);
}

void ZelvaraShell::checkLockscreen(ui::ViewController *home)
{
    auto *tabs = home ? qobject_cast<RootTabBarController *>(home->tabBarController()) : nullptr;
    if (!tabs || !tabs->checkLockscreen())
        return;
    // Cleared before the lock is looked at, so one entry gives one check even when nothing locks.
    tabs->setCheckLockscreen(false);
    PasscodeLock *lock = ZelvaraAppDelegate::passcodeLock();
    if (lock && ZelvaraAppDelegate::hasStoredPasscode() && lock->didPasscodeTimerEnd())
        lock->showLockScreen();
}

void ZelvaraShell::updateTabBadges(ui::TabBarController *tabs, const UserState &state)
{
    // Only the app's own tab screen has badges to recompute.
    if (auto *root = qobject_cast<RootTabBarController *>(tabs))
        root->updateBadges(state);
}

void SharedPasscodeLock::saveTimerStartTime()
{
    // The shared lock is fetched on each call, so this adapter holds no state.
    LTHPasscodeLock::sharedUser()->saveTimerStartTime();
}

double SharedPasscodeLock::timerDuration() const
{
    return LTHPasscodeLock::sharedUser()->timerDuration();
}

bool SharedPasscodeLock::didPasscodeTimerEnd() const
{
    return LTHPasscodeLock::sharedUser()->didPasscodeTimerEnd();
}

void SharedPasscodeLock::showLockScreen()
{
    LTHPasscodeLock::sharedUser()->showLockScreen();
}
