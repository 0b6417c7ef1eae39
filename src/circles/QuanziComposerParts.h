// What the post and reply composers share: inserting a picker's pick at the
// cursor, the bottom bar with its buttons, and the one place where the text
// is turned into what the server stores.
#pragma once

#include "circles/PickedList.h"

#include <QString>

#include <functional>

namespace ui {
class Button;
class TextView;
class View;
} // namespace ui

namespace QuanziComposerParts {

constexpr qreal kMenuViewHeight = 44;

// Inserts entry 0 of `list`, formatted by `format` ("%1 " or "@%1 "), at the
// cursor of `textView` and empties the list; false when it was empty.
bool insertPicked(ui::TextView *textView, const PickedList &list, const QString &format);

// The bottom bar at y with its top line and a transparent button over it all.
ui::View *makeMenuView(ui::View *parent, qreal y, qreal width, std::function<void()> tapOnEmptyArea);
// An image button of the bottom bar at x.
ui::Button *addMenuButton(ui::View *menuView, qreal x, const QString &imageName, std::function<void()> action);

} // namespace QuanziComposerParts
