// The web pages' work on the screen's thread, one piece a turn of its loop
// for all pages at once: a layout step of one view's page, the pictures that
// came for another's. Each view's own timer fired in the same turn as the
// others' (all of them at once after a long turn), and three pages laid out
// and filled with pictures at once took three pieces in one turn.
#pragma once

#include <QObject>

#include <functional>

namespace ui {

class PageTurns
{
public:
    // Queues `take` for a turn of its own after the pieces queued before,
    // unless `owner` has one queued already. Dropped with `owner`.
    static void want(QObject *owner, std::function<void()> take);
    // Whatever `owner` has queued is dropped.
    static void drop(QObject *owner);
};

} // namespace ui
