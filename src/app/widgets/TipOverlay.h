// A screen's own first-use tip: a view laid over the whole window (over the
// bars too) that a tap closes. Whatever closes it takes it out of the
// finger's way at once, and a tip may leave clear windows onto the screen
// (the row or the button it points at): a tap there ends the tip and reaches
// the screen as well, so the tap that closes a tip never costs the user her
// next one. A tip that comes up in the place of one just closed is clear all
// over: her next tap was meant for the screen.
#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>

#include <functional>

class QWidget;

namespace ui {
class View;
class ViewController;
} // namespace ui

namespace TipOverlay {

// Where a screen's tips go: the tab controller's view, else the navigation
// controller's, else the screen's own.
QWidget *hostFor(ui::ViewController *screen);

// Adds `overlay` (sized by the caller, in the host's coordinates) to `host`,
// above everything there; a tap on it calls `done` once. Taps inside `clear`
// (rectangles in the overlay's coordinates) reach what lies beneath and then
// call `done` too.
void present(QWidget *host, ui::View *overlay, std::function<void()> done, const QList<QRectF> &clear = {});

// `clear` for a tip that takes no tap from the screen at all: one that comes
// up in the place of a tip her tap has just closed, so that her next tap,
// however soon, still reaches the screen (and ends this tip too).
QList<QRectF> clearAllOver(const ui::View *overlay);

// Takes the tip away at once (deleted after the tap that closed it has run
// its course) and clears the pointer.
void dismiss(QPointer<ui::View> &overlay);

} // namespace TipOverlay
