// A user's name at the head of a row's line, before whatever the row puts
// after it on that line (the time, 回复, badges, a follow button, a rank).
//
//     NameLine::place(name, user.username(), {66, 10}, 20, time's left - gap);
//
// Nothing limits a name's length: a long one is cut with "…" where the line's
// next part begins, so it never runs under it or off the row.
#pragma once

#include <QPointF>
#include <QString>

namespace ui {
class Font;
class Label;
} // namespace ui

class NameLine
{
public:
    // The gap left between the name and what follows it.
    static constexpr qreal kGap = 8;

    // The width `name` takes in `font`, at most `room` (never below 0).
    static qreal width(const ui::Font &font, const QString &name, qreal room);
    // Shows `name` in the label (its font already set) from `origin`,
    // `height` high and as wide as its text, but ending by `right`. Returns
    // the width it took, for what follows the name on the line.
    static qreal place(ui::Label *label, const QString &name, const QPointF &origin, qreal height, qreal right);
};
