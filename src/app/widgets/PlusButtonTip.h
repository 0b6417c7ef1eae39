// The first-use tip that points at the "+" at the right of the bar (the
// management of boards or topics): a dimmed overlay over the whole screen
// with the plus ringed where the bar shows it and the tip's picture; a tap
// anywhere calls `done`.
#pragma once

#include <functional>

namespace ui {
class View;
}

namespace PlusButtonTip {

// Adds the overlay to `host` and returns it; the caller removes it.
ui::View *show(ui::View *host, std::function<void()> done);

} // namespace PlusButtonTip
