// A finger on a widget in the tests. Its events run on QTest's own clock
// of mouse events (each a set number of milliseconds after the one before,
// however long the machine takes to handle them), so whether a gesture is a
// slow drag or a flick is what the test says, on any machine. The finger's
// path is fixed on the screen while the pressed widget may scroll away under
// it, so each event's local position is mapped from the screen anew.
#pragma once

#include <QCoreApplication>
#include <QTest>

namespace zt {

// How long a finger rests before it lifts at the end of a drag: long enough
// that a scroll view reads no flick from it.
constexpr int kRestBeforeLiftMs = 100;

// Down at `from`, moved to `to` in `moves` even steps a millisecond apart,
// rested, then lifted: a drag, never a flick.
inline void drag(QWidget *widget, QPoint from, QPoint to, int moves = 4)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= moves; ++i)
        QTest::mouseMove(widget, widget->mapFromGlobal(origin + from + (to - from) * i / moves));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(origin + to), kRestBeforeLiftMs);
}

// Down at `from`, moved to `to` in `moves` even steps `msPerMove` apart,
// and lifted while still moving: a flick. The screen's thread handles what
// each move asked for before the next, as between a real finger's moves.
inline void flick(QWidget *widget, QPoint from, QPoint to, int moves, int msPerMove)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= moves; ++i) {
        QTest::mouseMove(widget, widget->mapFromGlobal(origin + from + (to - from) * i / moves), msPerMove);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(origin + to), msPerMove);
}

} // namespace zt
