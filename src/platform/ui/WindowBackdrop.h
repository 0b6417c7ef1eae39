// What the window system shows of a new window before the app's first
// frame reaches it: by default nothing (black, or whatever lay beneath)
// from the moment it is mapped until the app has painted and flushed, a
// few hundred ms on a busy machine. Given a picture, an X11 window has the
// server show it itself from the moment it is mapped. Other platforms keep
// their own behaviour.
#pragma once

#include <functional>

class QPainter;
class QRect;
class QWidget;

namespace ui {

class WindowBackdrop
{
public:
    WindowBackdrop() = delete;

    // Paints the backdrop over `area`, in the window's own coordinates.
    using Draw = std::function<void(QPainter &painter, const QRect &area)>;

    // Before `window` (a top-level) is shown: makes its native window and
    // gives it what `draw` paints, at its device pixels, as the background
    // the server fills it with. False where the platform cannot (nothing
    // changes then).
    static bool set(QWidget *window, const Draw &draw);

    // Back to no background, as the platform makes its windows: once the
    // window paints itself, the server lets the picture go.
    static void clear(QWidget *window);
};

} // namespace ui
