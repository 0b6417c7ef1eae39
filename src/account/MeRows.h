// The rows of the me tab's plain pages (settings, passcode lock, personal
// info, account security): white bands with a caption, an arrow or a switch
// at the right and a transparent button over the whole band, in groups
// framed by hairlines.
#pragma once

#include <QString>

#include <functional>

class RowStacker;

namespace ui {
class Button;
class Label;
class Switch;
class View;
} // namespace ui

namespace MeRows {

// A white band of `height` across the width, with its caption (title colour 2,
// 14 point) at the row inset; a hairline follows it.
ui::View *row(RowStacker &rows, const QString &caption, qreal height = 44);
// A caption label in the band (the row's own, or a second one).
ui::Label *caption(ui::View *band, const QString &text, qreal x, qreal width);
// The arrow "icon_right", 10 points from the band's right edge.
void arrow(ui::View *band);
// A transparent button over the band calling `action` on touch-up.
ui::Button *cover(ui::View *band, std::function<void()> action);
// The theme's switch, 50 x 30, 10 points from the right, vertically centred.
ui::Switch *rowSwitch(ui::View *band);
// A right-aligned note (the note colour, 12 point) ending `right` points before
// the band's right edge.
ui::Label *note(ui::View *band, const QString &text, qreal right);

} // namespace MeRows
