// The app's shell as the screens below it see it: the login screen, the
// five main tabs, the passcode lock at entry and the tab badges' rules.
#pragma once

#include "app/screens/AppShell.h"
#include "shell/ZelvaraAppDelegate.h"

class ZelvaraShell : public AppShell
{
public:
    void pushLogin(ui::ViewController *from) override;
    void enterMainTabs(bool checkLockscreen, ui::ViewController *from = nullptr) override;
    void checkLockscreen(ui::ViewController *home) override;
    void updateTabBadges(ui::TabBarController *tabs, const UserState &state) override;
};

// The app delegate's passcode lock, answered by the account's shared lock.
class SharedPasscodeLock : public PasscodeLock
{
public:
    void saveTimerStartTime() override;
    double timerDuration() const override;
    bool didPasscodeTimerEnd() const override;
    void showLockScreen() override;
};
