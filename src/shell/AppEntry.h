// The app's library as the launcher opens it (src/launch): every screen,
// the network and the stores live there, so the launch picture shows while
// the library and what it links are still being loaded. These are its
// doors, looked up by name.
#pragma once

namespace ui {
class LaunchScreen;
}
class QWidget;

// The setting both print their start-up lines by: the launcher when the
// picture has painted, the library when the app's window has.
constexpr char kExitAfterFirstFrameKey[] = "EXIT_AFTER_FIRST_FRAME";

extern "C" {

// Prints what `zelvara --help` prints.
using ZelvaraHelp = void (*)();
void zelvara_app_help();

// Starts the app behind the launch picture. Returns its window, or null
// with *status set when the start stops (2: a bad configuration, already
// told on standard error).
using ZelvaraStart = QWidget *(*)(int *status);
QWidget *zelvara_app_start(int *status);

// Before the application object goes: what the start made goes first.
using ZelvaraFinish = void (*)();
void zelvara_app_finish();
}
