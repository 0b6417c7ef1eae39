// Pieces the sign-up screens of both wizards share.
#pragma once

#include <QString>

class QWidget;

namespace ui {
class Button;
class Label;
class ViewController;
} // namespace ui

namespace signup {

// The wide button at the bottom of the usable area (width by height):
// 10 points from the left, right and bottom edges, 44 high, a white
// 18-point title on the theme's button colour, corners rounded by 4.
ui::Button *createBottomButton(const QString &title, float width, float height, QWidget *parent);

// A heading whose run of blanks leaves the gap the value label stands in:
// the blanks are drawn as wide as the phone's system font makes them (about
// 0.28 em; this family's are narrower), so the value stays clear of the
// words on either side. The text itself is kept as given.
void setHeadingText(ui::Label *label, const QString &text, qreal fontSize);

// Texts the sign-up shows in place of a secret: one bullet per character.
QString maskedSecret(const QString &secret);

} // namespace signup
