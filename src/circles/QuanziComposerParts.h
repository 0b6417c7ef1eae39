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

// Dresses the follow box at the right end of a composer's bar (every composer
// alike): `title` in 14 points, with the empty check box before it when
// `withBox`; as wide as the title + 24 with the box, + 2 without, ending 10
// points from the screen's right edge.
void dressFollowBox(ui::Button *button, const QString &title, bool withBox);
// The box's width for a title of `titleWidth` points.
qreal followBoxWidth(qreal titleWidth, bool withBox);

} // namespace QuanziComposerParts
