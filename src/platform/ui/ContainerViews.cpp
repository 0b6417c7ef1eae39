/*
 * Builds a container's own view and moves child views into and out of it.
 */
#include "ContainerViews.h"

#include "Application.h"
#include "ViewController.h"
#include "Window.h"

namespace ui {

ContainerView *makeContainerView(const QRectF &loadingFrame, std::function<void()> onLayout)
{
    auto *container = new ContainerView(std::move(onLayout));
    QRectF frame = loadingFrame;
    // A frame without width or height is not valid either; with no key window, 375 x 667 is used.
    if (!frame.isValid())
        frame = QRectF(QPointF(0, 0), Application::sharedApplication()->keyWindow()
                                          ? Application::sharedApplication()->keyWindow()->bounds().size()
                                          : QSizeF(375, 667));
    container->setFrame(frame);
    container->setBackgroundColor(Qt::white);
    container->setClipsToBounds(true);
    return container;
}

void showChildView(View *child, QWidget *container, QWidget *above, const QRectF &frame)
{
    // Comes first, because stackUnder() needs siblings. setParent() also hides the view, hence
    // show() at the end.
    if (child->parentWidget() != container)
        child->setParent(container);
    child->stackUnder(above);
    child->setFrame(frame);
    child->show();
}

void takeOutChildView(ViewController *child)
{
    if (!child->isViewLoaded())
        return;
    View *view = child->view();
    view->hide();
    // Without a parent the view is no longer deleted along with the container.
    view->setParent(nullptr);
}

} // namespace ui
