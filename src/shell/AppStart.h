// The app's start, kept in one place so whatever drives the whole app
// starts it the same way: the launcher (src/launch) once the app's library
// is open, and the journeys in tests inside their own process.
#pragma once

#include <QString>

class QWidget;
class ZelvaraAppDelegate;

namespace ui {
class LaunchScreen;
}

class AppStart
{
public:
    // The launch picture's name for the device's screen.
    static QString launchImageName();

    // The launch screen first, then launch() on the turn after it has
    // painted. Returns the launch screen (it deletes itself once the app's
    // window has painted). The delegate must outlive the run.
    static ui::LaunchScreen *begin(ZelvaraAppDelegate &delegate);

    // With the launch picture up: the shell and the passcode lock
    // installed, the delegate launched. Returns the app's window.
    static QWidget *launch(ZelvaraAppDelegate &delegate);
};
