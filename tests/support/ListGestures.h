// What a finger or a mouse wheel does to a list in the screen tests: scroll
// past its end far enough to ask for the next page, or pull it down to refresh.
#pragma once

#include "app/screens/PagedList.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace zt {

// Back to the top, then down until the list rests past its end by more
// than the distance that asks for the next page.
inline void scrollPastEnd(ui::TableView *table)
{
    table->setContentOffset(QPointF(0, 0));
    const qreal end = std::max(table->frame().height(), table->contentSize().height());
    table->setContentOffset(QPointF(0, end + PagedListCore::kLoadMoreDistance + 1 - table->bounds().height()));
}

// Turns the mouse wheel by whole notches over the middle of a scroll view:
// negative notches scroll on (down the list), positive ones back up. The
// notches come one after another, as a quick turn of the wheel; the scroll
// view lets the turn go after the wheel's pause (wait for !isDragging()).
inline void turnWheel(ui::ScrollView *view, int notches)
{
    const QPointF centre = view->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent notch(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &notch);
    }
}

// At rest at the end of the list, one notch of the mouse wheel down, let
// go before the next: the smallest pull past the end a mouse makes.
inline void wheelOneNotchAtTheEnd(ui::TableView *table)
{
    table->setContentOffset(table->maximumContentOffset());
    turnWheel(table, -1);
    QTRY_VERIFY(!table->isDragging());
}

// Pulls the list down past the refresh header's threshold and lets go.
inline void pullDown(ui::TableView *table)
{
    table->setContentOffset(QPointF(0, 0));
    table->beginDrag(QPointF(100, 100));
    for (int y = 120; y <= 300; y += 20)
        table->dragTo(QPointF(100, y));
    table->endDrag();
}

} // namespace zt
