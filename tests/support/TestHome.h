// A clean temporary home for every test class: the standard folders
// (documents, caches, data, settings) are emptied before each class runs.
#pragma once

#include <QString>

namespace zt {

// The temporary home made for this run.
QString testHome();

// Empties every standard folder the app writes to and resets the shared
// device state (defaults, clock, device profile) to its defaults.
void resetTestHome();

// Extra state to reset before each test class (registered at static init).
using ResetHook = void (*)();
void addResetHook(ResetHook hook);

} // namespace zt
