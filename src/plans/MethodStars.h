// The three-star rating of the method screens: star i is lit ("renwu_xing")
// while i is below the rating, else grey ("renwu_xinghui").
#pragma once

#include <QRectF>

class QWidget;

namespace ui {
class View;
}

namespace MethodStars {

// The width of a group of three stars with 3 points between them.
qreal groupWidth();
// The height of one star.
qreal starHeight();
// Fills the group view found or made under `parent` with `groupTag` (its
// stars tagged groupTag + 1 to + 3), at `origin`, for `rating`.
ui::View *fill(QWidget *parent, int groupTag, const QPointF &origin, int rating);
// How many stars of a group are lit.
int litCount(const ui::View *group);

} // namespace MethodStars
