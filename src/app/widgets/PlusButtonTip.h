// The first-use tip that points at the "+" at the right of the bar (the
// management of boards or topics): a dimmed overlay over the whole screen
// with the plus ringed where the bar shows it and the tip's picture; a tap
// anywhere calls `done`, and one on the ringed plus also reaches the bar's.
#pragma once

#include <functional>

class QWidget;

namespace ui {
class View;
}

namespace PlusButtonTip {

// Adds the overlay to `host` and returns it; the caller takes it away with
// TipOverlay::dismiss.
ui::View *show(QWidget *host, std::function<void()> done);

} // namespace PlusButtonTip
