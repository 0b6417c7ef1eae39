// The app's shell as the screens below it see it: the login screen, the
// five main tabs, the passcode lock at entry and the tab badges' rules.
#pragma once

#include "app/screens/AppShell.h"

class ZelvaraShell : public AppShell
{
public:
    void pushLogin(ui::ViewController *from) override;
    void enterMainTabs(bool checkLockscreen, ui::ViewController *from = nullptr) override;
    void checkLockscreen(ui::ViewController *home) override;
    void updateTabBadges(ui::TabBarController *tabs, const UserState &state) override;
};
