// The kit's one rule for what a release is: a press that moved further than
// a tap's slop is never a tap, whether or not anything scrolled under it, so
// its release reaches the pressed widget only as a cancelling release far
// outside it (a button, a row, a link, a page dot all ignore that one).
#pragma once

#include <QtGlobal>

class QMouseEvent;
class QWidget;

namespace ui {

class TapSlop
{
public:
    // Points a press moves before it is a drag or a swipe, no longer a tap.
    static constexpr qreal kSlop = 8;

    // Watches every press of the application from now on (once; every view
    // asks for it, so the rule holds wherever a kit widget is shown).
    static void install();

    // Ends `widget`'s press without a tap: a release far outside it.
    static void cancelPress(QWidget *widget);
    // Whether `release` is such a cancelling release (sent here or by one of
    // the gestures that take a press over).
    static bool isCancellingRelease(const QMouseEvent *release);
};

} // namespace ui
