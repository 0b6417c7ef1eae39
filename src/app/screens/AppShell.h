// What only the shell on top can give the screens below it: the login
// screen, the main tabs, the passcode lock and the tab badges; the app's
// entry point installs the one implementation, tests may install a fake.
#pragma once

#include <memory>

class UserState;

namespace ui {
class TabBarController;
class ViewController;
} // namespace ui

class AppShell
{
public:
    virtual ~AppShell();

    // Pushes the login screen titled "登录", bottom bar hidden, on the
    // navigation controller of `from` (nothing when it has none).
    virtual void pushLogin(ui::ViewController *from) = 0;
    // Makes a new main tab screen the root of the app's window (or of
    // `from`'s window when the app keeps none), made key and visible. With
    // `checkLockscreen` the task home offers the passcode lock on its next
    // appearance.
    virtual void enterMainTabs(bool checkLockscreen, ui::ViewController *from = nullptr) = 0;
    // Called by the task home on every appearance: when its tabs were
    // entered with the check armed, disarms it and shows the passcode lock
    // if a passcode is stored and its delay has run out.
    virtual void checkLockscreen(ui::ViewController *home) = 0;
    // Recomputes the badges of the main tabs `tabs` from `state`.
    virtual void updateTabBadges(ui::TabBarController *tabs, const UserState &state) = 0;

    // The installed shell; null before one is installed (then nothing of
    // the above happens).
    static AppShell *current();
    static void install(std::shared_ptr<AppShell> shell);
};
