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

// The follow box at the right end of a composer's bar, every composer alike:
// "关注<name>" in 14 points after an empty check box, or "已关注<name>"
// without one when she follows already. It is as wide as its title + 24 with
// the box (the box and its gap included), + 2 without, and ends 10 points
// from the screen's right edge; the title always gets its whole width.
// `onTap` runs on every tap (the caller knows whether a follow is due).
ui::Button *addFollowBox(ui::View *menuView, const QString &username, bool followed, std::function<void()> onTap);
// After a follow: the title becomes "已" + the current one, without the box.
void markFollowed(ui::Button *box);

} // namespace QuanziComposerParts
