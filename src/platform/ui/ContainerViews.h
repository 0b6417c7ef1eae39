// The view plumbing the navigation and tab bar controllers share: their own
// view, and their children's views going in and out of it.
// Included by the containers' sources only.
#pragma once

#include <functional>

class QRectF;
class QWidget;

namespace ui {

class ContainerView;
class View;
class ViewController;

// A container's view at the frame it is loaded at (or, with none yet, the
// key window's size): white, clipping its children's views.
ContainerView *makeContainerView(const QRectF &loadingFrame, std::function<void()> onLayout);

// Puts a child's view into the container's view under `above`, at `frame`,
// and shows it.
void showChildView(View *child, QWidget *container, QWidget *above, const QRectF &frame);

// Takes a leaving child's view, when it was loaded, off the screen and out of
// the container.
void takeOutChildView(ViewController *child);

} // namespace ui
