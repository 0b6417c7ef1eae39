// The app's start as main runs it, kept in one place so whatever drives the
// whole app (the journeys in tests) starts it the same way: the shell and
// the passcode lock installed, the launch picture on screen first, the
// delegate launched on the turn after it has painted.
#pragma once

class ZelvaraAppDelegate;

namespace ui {
class LaunchScreen;
}

class AppStart
{
public:
    // Before the application object: starts reading the launch picture, so
    // it is ready when Qt is.
    static void prepare();
    // Returns the launch screen (it deletes itself once the app's window has
    // painted). The delegate must outlive the run.
    static ui::LaunchScreen *begin(ZelvaraAppDelegate &delegate);
};
