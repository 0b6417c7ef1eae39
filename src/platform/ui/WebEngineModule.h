// Opens the browser engine's module (libzelvara-web, beside the app's
// library) the first time a web view asks, on a thread of its own: the
// engine's libraries take hundreds of milliseconds to map and bind, which
// neither the app's start nor the screen's thread pays. Until it is open a
// web view keeps what it was asked to show.
#pragma once

#include "WebEngineApi.h"

#include <QObject>
#include <QString>

#include <functional>

namespace ui {

class WebEngineModule
{
public:
    WebEngineModule() = delete;

    // Calls `then` on the screen's thread with the engine's table once the
    // module is open (at once when it is), or with nullptr when it cannot
    // be opened; never after `context` is gone.
    static void whenOpen(QObject *context, std::function<void(const WebEngineApi *)> then);
    // The table, or nullptr before the module is open.
    static const WebEngineApi *api();
    // Whether the engine itself has started (the module open, and a page
    // made or the engine started ahead of one).
    static bool isEngineStarted();
    // Why the module could not be opened (empty while it could).
    static QString failure();
};

} // namespace ui
