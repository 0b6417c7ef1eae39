// The named looks of the app's form rows and buttons: a screen takes the
// standard one (a default argument of the builders in FormViews) or copies
// it and changes a field, instead of writing heights, insets, font sizes and
// colours again.
//
//     style::FormRow tall;   // the standard row ...
//     tall.height = 50;      // ... made taller for one form
#pragma once

#include <QColor>
#include <QtGlobal>

namespace style {

// A form's row: a label on the left and its right-aligned entry over it.
struct FormRow
{
    qreal height = 44;
    qreal inset = 10;  // label and entry from the row's edges; also the form's side margin
    qreal margin = 10; // above a form's first row and below its last
    qreal fontSize = 14;
    qreal cornerRadius = 4; // a box of rows (the login's) is rounded by this
    QColor background;      // white
    QColor labelColor;      // the theme's content colour
    QColor fieldColor;      // the accent
    QColor lineColor;       // hairlines between and around rows
    FormRow();
};

// The big rounded button of a form ("登录", "下一步"): a white title on the
// theme's button colour.
struct ActionButton
{
    qreal height = 44;
    qreal inset = 10; // from the left and right edges
    qreal fontSize = 18;
    qreal cornerRadius = 4;
    QColor titleColor;
    QColor background;
    ActionButton();
};

// The action button pinned to the bottom of the usable area ("继续").
struct BottomButton : ActionButton
{
    qreal bottomInset = 10;
};

} // namespace style
