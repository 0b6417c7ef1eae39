// How an alert or an action sheet answers a button: a tap tells the
// delegate, then the clicked handler, and the overlay goes as if dismissed
// with that button; dismissing tells will-dismiss and, once the overlay is
// off the screen, did-dismiss. Any of these calls may delete the overlay (a
// screen that closes itself); nothing touches it after that.
// Included by the overlays' sources only.
#pragma once

#include <QPointer>

#include <functional>

namespace ui {

// Tells the overlay's delegate, if it has one, a step of the answer with the
// button index. False when that deleted the overlay.
template <class Overlay, class Delegate>
bool tellOverlayDelegate(Overlay *overlay, void (Delegate::*step)(Overlay *, int), int index)
{
    QPointer<Overlay> self(overlay);
    if (Delegate *delegate = overlay->delegate())
        (delegate->*step)(overlay, index);
    return !self.isNull();
}

// A tap on the overlay's button `index`: the delegate hears of it, then the
// clicked handler (the overlay's own member, read after the delegate had its
// say), then the overlay is dismissed with that index.
template <class Overlay, class Delegate>
void answerOverlayTap(Overlay *overlay, void (Delegate::*clicked)(Overlay *, int),
                      const std::function<void(Overlay *, int)> &handler, int index, bool animated)
{
    if (!tellOverlayDelegate(overlay, clicked, index))
        return;
    QPointer<Overlay> self(overlay);
    if (handler) {
        auto call = handler; // the handler may replace itself
        call(overlay, index);
    }
    if (self)
        overlay->dismissWithClickedButtonIndexAnimated(index, animated);
}

} // namespace ui
