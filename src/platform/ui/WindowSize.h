// A phone window's size: fixed, as a phone's window is not resized by hand.
// In the launch library: the launch window and the app's window share it.
#pragma once

class QSize;
class QWidget;

namespace ui {

// Resizes the window and holds it at that size. The offscreen platform
// cannot pass size limits on (it warns once the window is shown), so there
// it is only resized.
void fixWindowSize(QWidget *window, const QSize &size);

} // namespace ui
