/*
 * Shows a stack of view controllers one at a time and moves between them by push, pop, replacing
 * the stack, or a drag from the left edge. Push, pop and replace first complete a running
 * transition, then change m_stack, hand the new items to the bar and go through startTransition(),
 * which tells the delegate and the screens, slides the views and ends in one finishing closure.
 * Those callbacks may start another move or destroy the controller, so closures carry a transition
 * id and guarded pointers. Drags come from an application-wide event filter that finds the
 * controller through a property on its container view.
 */
#include "NavigationController.h"

#include "Animation.h"
#include "Application.h"
#include "ContainerViews.h"
#include "LiveObjects.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "TabBarController.h"
#include "Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// One value for the whole process, shared by all navigation controllers.
bool g_portrait = true;
constexpr int kSlideMs = 350;
// A drag starts within this many points of the left edge...
constexpr qreal kEdgeWidth = 30;
// ...once it has moved this far, more sideways than up or down.
constexpr qreal kStartDistance = 10;
// The screen below moves a third as far as the one on top.
constexpr qreal kParallax = 0.3;

// The part of the bar's background under the status bar.
class BarBackdrop : public View
{
public:
    BarBackdrop(NavigationBar *bar, QWidget *parent) : View(parent), m_bar(bar)
    {
        // Presses under the status bar go through to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(bar, &NavigationBar::appearanceChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_bar)
            return;
        QPainter painter(this);
        // The rectangle painted below is 44 points taller than this view, and its hairline lies at
        // the bottom; the clip keeps that part out.
        painter.setClipRect(rect());
        // The shadow belongs under the bar, not here.
        painter.fillRect(rect(), Qt::transparent);
        // The same background the bar paints, in this view's coordinates: with 20 points of status
        // bar it is 0 to 64 here and -20 to 44 in the bar, so a stretched picture continues
        // without a seam.
        m_bar->drawBackground(painter, QRectF(0, 0, width(), height() + NavigationBar::kHeight));
    }

private:
    QPointer<NavigationBar> m_bar;
};

} // namespace

// Watches every mouse press in the application for one that starts at the
// left edge of a navigation controller's view, and turns a sideways drag
// from there into a drag-back. A press that does not become a drag reaches
// its widget untouched.
class DragBackTracker : public QObject
{
public:
    // Needs the application object to exist. The tracker is its child, and the guarded pointer
    // lets a new tracker be made should that object have been destroyed.
    static DragBackTracker *instance()
    {
        static QPointer<DragBackTracker> shared;
        if (!shared) {
            shared = new DragBackTracker(qApp);
            qApp->installEventFilter(shared);
        }
        return shared;
    }

protected:
    // Returns false, letting events through, until a drag has begun; from then on it swallows the
    // moves and the final release. Distances are taken in global coordinates, so they do not
    // change with the widget an event is offered to.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // cancelPress() sends a release that passes through this same filter. With the state
        // already Dragging, it would be taken for the end of the drag and never reach the widget.
        if (m_synthesizing)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Also covers the same press being offered again for a parent widget: once tracking
            // has begun, the widget that saw it first stays m_target.
            if (m_state != State::Idle || mouse->button() != Qt::LeftButton)
                return false;
            auto *widget = qobject_cast<QWidget *>(object);
            if (!widget)
                return false;
            NavigationController *nav = navigationControllerFor(widget);
            if (!nav || !nav->isDragBackAllowed() || !nav->isOnScreen())
                return false;
            // The edge is that of the controller's view, not of the window: 0 to 30 inclusive
            // counts.
            const QPointF local = nav->view()->mapFromGlobal(mouse->globalPosition());
            if (local.x() > kEdgeWidth || local.x() < 0)
                return false;
            m_nav = nav;
            m_target = widget;
            m_start = mouse->globalPosition();
            m_state = State::Tracking;
            return false;
        }
        case QEvent::MouseMove: {
            if (m_state == State::Idle)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            const qreal dx = mouse->globalPosition().x() - m_start.x();
            const qreal dy = mouse->globalPosition().y() - m_start.y();
            // The controller was destroyed while the button was down; the events go back to their
            // widgets.
            if (!m_nav) {
                m_state = State::Idle;
                return false;
            }
            if (m_state == State::Tracking) {
                // 12 across and 5 down starts a drag; 8 across and 3 down keeps waiting; 12 across
                // and 13 down gives up, and the rest of the gesture belongs to the widget.
                if (dx > kStartDistance && dx > std::abs(dy)) {
                    m_state = State::Dragging;
                    cancelPress();
                    m_nav->dragBegan();
                } else if (std::abs(dy) > kStartDistance || dx < -kStartDistance) {
                    m_state = State::Idle;
                    return false;
                } else {
                    return false;
                }
            }
            // The whole distance from the press is passed, including the points it took to
            // recognise the drag.
            if (m_nav)
                m_nav->dragMoved(dx);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (m_state == State::Idle)
                return false;
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool dragging = m_state == State::Dragging;
            // Reset before dragEnded(), whose callbacks can run other code while the tracker is
            // already ready for a new press.
            m_state = State::Idle;
            if (!dragging)
                return false;
            if (m_nav)
                m_nav->dragEnded(mouse->globalPosition().x() - m_start.x());
            m_nav = nullptr;
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Idle: no press is followed. Tracking: a press began at the edge, and its events still reach
    // the widget. Dragging: the controller moves with the finger, and the events are swallowed.
    enum class State { Idle, Tracking, Dragging };

    explicit DragBackTracker(QObject *parent) : QObject(parent) { }

    // Walks up from the pressed widget and takes the nearest controller that allows a drag-back.
    // An inner controller with a single screen is passed over in favour of an outer one; a
    // blocking widget met on the way ends the search.
    static NavigationController *navigationControllerFor(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            // A HUD (or anything else marked so) keeps its touches.
            if (w->property("_ui_blocksDragBack").toBool())
                return nullptr;
            const QVariant value = w->property("_ui_navigationController");
            if (value.isValid()) {
                auto *nav = qobject_cast<NavigationController *>(value.value<QObject *>());
                if (nav && nav->isDragBackAllowed())
                    return nav;
            }
        }
        return nullptr;
    }

    // The widget under the finger must not take the drag as a tap: it gets
    // a release far outside itself.
    void cancelPress()
    {
        // The pressed widget may have been destroyed since the press.
        if (!m_target)
            return;
        const QPointF outside(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        m_synthesizing = true;
        // sendEvent() delivers before it returns, so the flag needs to be set just around this
        // call.
        QCoreApplication::sendEvent(m_target, &release);
        m_synthesizing = false;
        m_target = nullptr;
    }

    State m_state = State::Idle;
    QPointer<NavigationController> m_nav;
    QPointer<QWidget> m_target;
    // In global coordinates, as the view under the finger moves during the drag.
    QPointF m_start;
    bool m_synthesizing = false;
};

NavigationControllerDelegate::~NavigationControllerDelegate() = default;

NavigationController::NavigationController(ViewController *rootViewController, QObject *parent) : ViewController(parent)
{
    // Makes sure the event filter is installed; controllers after the first find it in place.
    DragBackTracker::instance();
    if (rootViewController)
        setViewControllersAnimated({rootViewController}, false);
}

NavigationController::~NavigationController() = default;

// m_stack can contain null entries for screens that are gone. Code here reads the stack through
// this list and uses its entries without a null test.
QList<ViewController *> NavigationController::alive() const
{
    return liveObjects(m_stack);
}

QList<ViewController *> NavigationController::viewControllers() const
{
    return alive();
}

ViewController *NavigationController::topViewController() const
{
    const auto list = alive();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController *NavigationController::visibleViewController() const
{
    if (ViewController *presented = presentedViewController())
        return presented;
    return topViewController();
}

NavigationBar *NavigationController::navigationBar()
{
    // Called for its effect: the bar does not exist until loadView() has run.
    view();
    return m_bar;
}

void NavigationController::loadView()
{
    ContainerView *container = makeContainerView(m_loadingFrame, [this] { layoutChildren(); });
    // How DragBackTracker gets from a pressed widget to this controller. It is stored as a QObject
    // pointer because it is read back as one.
    container->setProperty("_ui_navigationController", QVariant::fromValue(static_cast<QObject *>(this)));
    setView(container);

    m_bar = new NavigationBar(container);
    m_backdrop = new BarBackdrop(m_bar, container);
    connect(m_bar, &NavigationBar::backButtonClicked, this, [this] { popViewControllerAnimated(true); });
    // The order matters: the bar gets its items, then layoutChildren() places bar and backdrop,
    // then the top screen is put in at the remaining frame.
    refreshBars();
    layoutChildren();
    placeTop();
}

// The height of the status bar if this view starts at the top of the window, otherwise 0. A
// controller nested 64 points down therefore draws nothing above its bar. A view not yet loaded is
// taken to be at the top.
qreal NavigationController::statusExtension() const
{
    const qreal statusBar = Application::sharedApplication()->statusBarHeight();
    if (!isViewLoaded())
        return statusBar;
    QWidget *view = m_view;
    // The offset inside whatever the window holds (a presented view may be
    // sliding in; its own position does not count).
    qreal y = 0;
    QWidget *w = view;
    while (w->parentWidget() && !qobject_cast<Window *>(w->parentWidget())) {
        y += w->y();
        w = w->parentWidget();
    }
    // The walk ended without meeting a window, so the view is not in one yet and its offsets mean
    // nothing; the top is assumed.
    if (!w->parentWidget() && w != view && !qobject_cast<Window *>(w))
        return statusBar;
    return y <= 0 ? statusBar : 0;
}

qreal NavigationController::navigationBarBottom() const
{
    return m_barHidden ? 0 : statusExtension() + NavigationBar::kHeight;
}

// With 20 points of status bar, a view 667 high leaves 603 points from y = 64; with the bar hidden
// the screen gets the full height. Before the view is loaded, the frame it will be loaded with is
// used.
QRectF NavigationController::contentFrame() const
{
    const QSizeF size = isViewLoaded() ? m_view->frame().size() : m_loadingFrame.size();
    const qreal top = navigationBarBottom();
    return QRectF(0, top, size.width(), std::max<qreal>(0, size.height() - top));
}

void NavigationController::layoutChildren()
{
    // During loadView() the view is set before m_bar is made, so both are tested.
    if (!isViewLoaded() || !m_bar)
        return;
    const qreal w = m_view->width();
    const qreal extension = statusExtension();
    m_bar->setStatusBarExtension(extension);
    // While the bar slides, its position and visibility belong to the animation; just the width
    // follows the view.
    if (m_barSliding) {
        m_bar->resize(int(w), int(NavigationBar::kHeight));
    } else {
        m_bar->setVisible(!m_barHidden);
        m_backdrop->setVisible(!m_barHidden && extension > 0);
        m_bar->setFrame(QRectF(0, extension, w, NavigationBar::kHeight));
    }
    m_backdrop->setFrame(QRectF(0, 0, w, extension));
    // Keeps the bar above the backdrop when a screen has been added or raised.
    m_bar->raise();
    m_backdrop->stackUnder(m_bar);

    const QRectF content = contentFrame();
    ViewController *top = topViewController();
    for (ViewController *c : alive()) {
        if (!c->isViewLoaded())
            continue;
        View *v = c->view();
        // Screens in motion keep their x, which the animation or the finger controls, and take on
        // the new y and size. Covered screens at rest are skipped; they get a frame when
        // uncovered.
        const bool moving = (m_transitionActive && (v == m_transitionFrom || v == m_transitionTo)) || m_dragging;
        if (moving)
            v->setFrame(QRectF(v->x(), content.y(), content.width(), content.height()));
        else if (c == top)
            v->setFrame(content);
        else
            continue;
        c->viewDidLayoutSubviews();
    }
}

void NavigationController::placeTop()
{
    if (!isViewLoaded())
        return;
    ViewController *top = topViewController();
    if (top) {
        setFrameFor(top);
        View *v = top->view();
        showChildView(v, m_view, m_backdrop, contentFrame());
    }
    hideCoveredViews();
}

// Called before the controller's view() is first asked for, so that the view is made at the size
// it will be shown in.
void NavigationController::setFrameFor(ViewController *controller)
{
    controller->setFrameForLoading(contentFrame());
}

void NavigationController::hideCoveredViews()
{
    ViewController *top = topViewController();
    // The isViewLoaded() test also keeps view() from loading a screen just to hide it.
    for (ViewController *c : alive())
        if (c != top && c->isViewLoaded())
            c->view()->hide();
}

QList<ViewController *> NavigationController::childrenForAppearance() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

// Runs after each change of m_stack. The items go bottom first, as the bar expects: it shows the
// last one and names the back button after the one before.
void NavigationController::refreshBars()
{
    if (m_bar) {
        QList<NavigationItem *> items;
        for (ViewController *c : alive())
            items.append(c->navigationItem());
        m_bar->setItems(items);
    }
    updateTabBar();
}

void NavigationController::updateTabBar()
{
    if (auto *tabs = qobject_cast<TabBarController *>(parentViewController()))
        tabs->updateTabBarVisibility();
}

void NavigationController::finishTransition()
{
    if (!m_transitionActive || !m_transitionFinish)
        return;
    // The closure clears m_transitionFinish itself while running, which would destroy it under its
    // own feet; the local copy keeps it alive. Clearing the member first makes a nested call
    // return at once.
    auto finish = m_transitionFinish;
    m_transitionFinish = {};
    finish();
}

// `from` is null when the stack was empty, `to` when it becomes empty. `fromCurrentPositions`
// keeps the views where a drag left them. `after` runs once the views have arrived and before the
// screens hear of the end; callers use it to remove the screens that left.
void NavigationController::startTransition(ViewController *from, ViewController *to, bool push, bool animated,
                                           bool fromCurrentPositions, std::function<void()> after)
{
    // A closure left over from an earlier transition sees a different id and does nothing.
    const int id = ++m_transitionId;
    m_transitionActive = true;
    QPointer<NavigationController> self(this);
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QPointer<QWidget> fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    QPointer<QWidget> toView = to ? to->view() : nullptr;
    m_transitionFrom = fromView;
    m_transitionTo = toView;
    // Read once and kept in the closure, so each begun appearance change gets its matching end
    // even if the controller leaves the screen meanwhile.
    const bool onScreen = isOnScreen();
    const bool animate = animated && onScreen && fromView && toView;

    // Set before the screens hear of it, so a push or pop from inside their
    // callbacks first completes this transition.
    m_transitionFinish = [self, id, fromGuard, toGuard, fromView, toView, onScreen, animate, after] {
        if (!self || id != self->m_transitionId || !self->m_transitionActive)
            return;
        // Cleared before any callback below, so that one of them can start a new transition.
        self->m_transitionActive = false;
        self->m_transitionFinish = {};
        self->m_transitionPause.reset();
        Animation::stop(fromView, "pos");
        Animation::stop(toView, "pos");
        // Compared with the present top, as the stack may have changed since the start: a screen
        // that is on top again must not be hidden.
        if (fromView && fromGuard != self->topViewController())
            fromView->hide();
        if (toView && toGuard == self->topViewController()) {
            if (auto *v = qobject_cast<View *>(toView.data()))
                v->setFrame(self->contentFrame());
        }
        // The leaving screen has read the mark by now.
        self->m_dragBackInProgress = false;
        // Screens that left go before anyone can start the next move.
        if (after)
            after();
        // `after` runs code that may destroy this controller, and so may the appearance callbacks;
        // hence the repeated tests.
        if (!self)
            return;
        if (onScreen) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        if (!self)
            return;
        if (NavigationControllerDelegate *d = self->delegate(); d && toGuard)
            d->navigationControllerDidShowViewControllerAnimated(self, toGuard, animate);
    };

    if (NavigationControllerDelegate *d = delegate(); d && to)
        d->navigationControllerWillShowViewControllerAnimated(this, to, animate);
    if (onScreen) {
        if (fromGuard)
            fromGuard->beginAppearanceTransition(false, animate);
        if (toGuard)
            toGuard->beginAppearanceTransition(true, animate);
    }
    // A callback may have moved on already (and finished this one).
    if (!self || id != m_transitionId || !m_transitionActive)
        return;

    // Without animation the move is complete on return: leaving screens are removed and the
    // delegate has been told.
    if (!animate) {
        finishTransition();
        return;
    }
    const QRectF content = contentFrame();
    const int w = int(content.width());
    const int y = int(std::lround(content.y()));
    // For a width of 375, a push starts the new screen at 375 and the old at 0; a pop starts the
    // uncovered screen at -112 and the leaving one at 0.
    if (!fromCurrentPositions) {
        Animation::stop(fromView, "pos");
        Animation::stop(toView, "pos");
        if (push) {
            toView->move(w, y);
            fromView->move(0, y);
        } else {
            toView->move(int(-w * kParallax), y);
            fromView->move(0, y);
        }
    }
    // On a push the old screen ends partly to the left, at -112 for a width of 375; on a pop it
    // leaves fully to the right.
    const QPoint fromEnd(push ? int(-w * kParallax) : w, y);
    if (Animation::isEnabled())
        m_transitionPause = std::make_unique<InteractionPause>();
    Animation::animateFromFirstFrame(fromView, "pos", fromEnd, kSlideMs);
    // Both slides last equally long, and the arriving view's slide alone reports the end, so the
    // transition is finished once.
    Animation::animateFromFirstFrame(toView, "pos", QPoint(0, y), kSlideMs, [self, id] {
        if (self && id == self->m_transitionId)
            self->finishTransition();
    });
}

// Stops the slide first, so nothing moves the view after it leaves the container, then takes the
// view out, then discards the controller.
void NavigationController::removeOut(ViewController *controller)
{
    if (!controller)
        return;
    if (controller->isViewLoaded())
        Animation::stop(controller->view(), "pos");
    takeOutChildView(controller);
    ViewController::discard(controller);
}

void NavigationController::pushViewControllerAnimated(ViewController *controller, bool animated)
{
    // Pushing nothing is a caller's bug; a release build ignores it.
    Q_ASSERT(controller);
    if (!controller)
        return;
    // A controller has one view, which cannot be in two places, so a second push of the same one
    // is refused with a warning.
    if (alive().contains(controller) || controller->isShownElsewhere(nullptr) || controller == this) {
        qWarning() << "ui::NavigationController: cannot push a controller that is already shown" << controller;
        return;
    }
    // Comes before the top is read, since the finishing callbacks can change the stack.
    finishTransition();
    ViewController *from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    // Without a view there is nothing to slide; loadView() will place whatever is on top by then.
    if (!isViewLoaded()) {
        refreshBars();
        return;
    }
    refreshBars();
    setFrameFor(controller);
    View *v = controller->view();
    showChildView(v, m_view, m_backdrop, contentFrame());
    startTransition(from, controller, true, animated, false, {});
}

// The last remaining screen is never popped; null is returned instead. Without animation, or
// without a loaded view, the returned screen has already gone through removeOut() by the time the
// caller gets it.
ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    finishTransition();
    if (alive().size() < 2)
        return nullptr;
    // Null entries go first, so that takeLast() yields a living screen.
    m_stack.removeAll(nullptr);
    ViewController *from = m_stack.takeLast();
    ViewController *to = topViewController();
    // Remembered for uncover() and then cleared, because layoutChildren() treats the loaded
    // screens as moving while it is set.
    const bool dragged = m_dragging;
    m_dragging = false;
    refreshBars();
    if (!isViewLoaded()) {
        removeOut(from);
        return from;
    }
    uncover(from, to, animated, dragged);
    return from;
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const auto list = alive();
    if (list.isEmpty())
        return {};
    return popToViewControllerAnimated(list.first(), animated);
}

QList<ViewController *> NavigationController::popToViewControllerAnimated(ViewController *controller, bool animated)
{
    finishTransition();
    m_stack.removeAll(nullptr);
    const int index = m_stack.indexOf(controller);
    // Not in the stack, or on top already: nothing to pop.
    if (index < 0 || index == m_stack.size() - 1)
        return {};
    QList<ViewController *> popped;
    // Listed bottom to top. From A, B, C, D, popping to B gives C and D: D slides out as `from`,
    // and C is removed right away.
    for (int i = index + 1; i < m_stack.size(); ++i)
        popped.append(m_stack.at(i));
    ViewController *from = popped.last();
    m_stack = m_stack.mid(0, index + 1);
    // Screens in between were not on screen; they just go.
    for (ViewController *c : popped)
        if (c != from)
            removeOut(c);
    refreshBars();
    if (!isViewLoaded()) {
        removeOut(from);
        return popped;
    }
    uncover(from, controller, animated, false);
    return popped;
}

// Puts the screen below in place under the leaving one, so that the slide reveals it. The leaving
// screen is removed at the end of the transition, since its view is needed until then.
void NavigationController::uncover(ViewController *from, ViewController *to, bool animated, bool dragged)
{
    View *v = to->view();
    if (v->parentWidget() != m_view)
        v->setParent(m_view);
    if (from->isViewLoaded())
        v->stackUnder(from->view());
    else
        v->stackUnder(m_backdrop);
    // After a drag both screens slide on from where the finger left them.
    if (!dragged)
        v->setFrame(contentFrame());
    // A covered screen was hidden when something was pushed over it.
    v->show();
    QPointer<NavigationController> self(this);
    QPointer<ViewController> leaving(from);
    startTransition(from, to, false, animated, dragged, [self, leaving] {
        if (self && leaving)
            self->removeOut(leaving);
    });
}

void NavigationController::setViewControllersAnimated(const QList<ViewController *> &controllers, bool animated)
{
    finishTransition();
    QList<ViewController *> list;
    // Null, repeated and self entries are dropped: A, null, B, A becomes A, B.
    for (ViewController *c : controllers) {
        if (!c || list.contains(c) || c == this)
            continue;
        if (c->isShownElsewhere(this)) {
            qWarning() << "ui::NavigationController: skipping a controller shown elsewhere" << c;
            continue;
        }
        list.append(c);
    }
    const QList<ViewController *> old = alive();
    ViewController *oldTop = old.isEmpty() ? nullptr : old.last();
    for (ViewController *c : list)
        if (!old.contains(c))
            addChildViewController(c);
    m_stack.clear();
    for (ViewController *c : list)
        m_stack.append(c);
    ViewController *newTop = topViewController();
    QList<ViewController *> removed;
    for (ViewController *c : old)
        if (!list.contains(c))
            removed.append(c);
    // The old top has to stay for the slide; it is removed when the transition finishes.
    for (ViewController *c : removed)
        if (c != oldTop)
            removeOut(c);
    refreshBars();

    if (!isViewLoaded()) {
        if (removed.contains(oldTop))
            removeOut(oldTop);
        return;
    }
    // The visible screen stays, so there is no transition; screens put beneath it must just not
    // show.
    if (newTop == oldTop) {
        hideCoveredViews();
        return;
    }
    if (newTop) {
        setFrameFor(newTop);
        View *v = newTop->view();
        showChildView(v, m_view, m_backdrop, contentFrame());
    }
    // A top that was not in the old stack slides in like a push. One that was there, as when A, B,
    // C becomes A, B, is uncovered like a pop and so has to lie below the old top.
    const bool push = !old.contains(newTop);
    if (!push && oldTop && oldTop->isViewLoaded() && newTop)
        newTop->view()->stackUnder(oldTop->view());
    QPointer<NavigationController> self(this);
    // Stays null when the old top is still in the new stack; it is then merely hidden.
    QPointer<ViewController> leaving(removed.contains(oldTop) ? oldTop : nullptr);
    startTransition(oldTop, newTop, push, animated, false, [self, leaving] {
        if (!self)
            return;
        if (leaving)
            self->removeOut(leaving);
        self->hideCoveredViews();
    });
}

void NavigationController::setNavigationBarHiddenAnimated(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    // Set before any layout, because contentFrame() depends on it.
    m_barHidden = hidden;
    if (!isViewLoaded())
        return;
    if (!animated || !isOnScreen()) {
        Animation::stop(m_bar, "pos");
        m_barSliding = false;
        layoutChildren();
        return;
    }
    // The screen takes its new size at once; the bar slides up or down.
    const qreal extension = statusExtension();
    Animation::stop(m_bar, "pos");
    // Set before layoutChildren() below, which would otherwise put the bar at its final place and
    // leave nothing to slide.
    m_barSliding = true;
    m_backdrop->setVisible(!hidden && extension > 0);
    m_bar->show();
    m_bar->raise();
    if (!hidden)
        m_bar->move(0, int(-NavigationBar::kHeight));
    layoutChildren();
    // With 20 points of status bar, the bar slides between y = -44 and y = 20.
    const QPoint end(0, hidden ? int(-NavigationBar::kHeight) : int(extension));
    QPointer<NavigationController> self(this);
    Animation::animate(m_bar, "pos", end, 200, [self] {
        if (!self)
            return;
        // With the flag cleared, this layout gives the bar its exact frame and hides it if that
        // was asked for.
        self->m_barSliding = false;
        self->layoutChildren();
    });
}

// Needs a loaded view, no running transition, a screen to go back to, and the consent of both this
// controller and its top screen. It is asked at the press and again at the release, as the answer
// may change in between.
bool NavigationController::isDragBackAllowed() const
{
    if (!isViewLoaded() || m_transitionActive || !canDragBack())
        return false;
    const auto list = alive();
    return list.size() >= 2 && list.last()->canDragBack();
}

bool NavigationController::performDragBack()
{
    if (!isDragBackAllowed())
        return false;
    // Set before the pop, so the screens can read it in their callbacks; the finishing closure
    // clears it. No transition is running here, so the finishTransition() inside the pop does not
    // clear it early.
    m_dragBackInProgress = true;
    popViewControllerAnimated(true);
    return true;
}

// Lays the screen below under the top one, shifted left, loading its view if needed. The stack
// stays as it is, and no appearance callbacks run until the release decides.
void NavigationController::dragBegan()
{
    const auto list = alive();
    if (list.size() < 2)
        return;
    m_dragging = true;
    ViewController *top = list.last();
    ViewController *below = list.at(list.size() - 2);
    View *v = below->view();
    if (v->parentWidget() != m_view)
        v->setParent(m_view);
    v->stackUnder(top->view());
    const QRectF content = contentFrame();
    v->setFrame(QRectF(-content.width() * kParallax, content.y(), content.width(), content.height()));
    v->show();
}

void NavigationController::dragMoved(qreal dx)
{
    const auto list = alive();
    // The stack may have changed under the finger; a pop from elsewhere clears m_dragging.
    if (!m_dragging || list.size() < 2)
        return;
    const QRectF content = contentFrame();
    // A finger left of its starting point holds the top screen at 0. For a width of 375, a dx of
    // 100 puts the top screen at 100 and the one below at -82; at 375 the lower one reaches 0.
    dx = std::clamp<qreal>(dx, 0, content.width());
    const int y = int(std::lround(content.y()));
    list.last()->view()->move(int(dx), y);
    list.at(list.size() - 2)->view()->move(int(-content.width() * kParallax + dx * kParallax), y);
}

void NavigationController::dragEnded(qreal dx)
{
    const auto list = alive();
    if (!m_dragging || list.size() < 2) {
        m_dragging = false;
        return;
    }
    const QRectF content = contentFrame();
    // For a width of 375 the drag must pass 93.75 points. m_dragging is still set at this point,
    // which tells the pop to slide on from the present positions.
    if (dx > content.width() / 4 && isDragBackAllowed()) {
        m_dragBackInProgress = true;
        popViewControllerAnimated(true);
        return;
    }
    // Not far enough: both screens slide back.
    m_dragging = false;
    const int y = int(std::lround(content.y()));
    QPointer<NavigationController> self(this);
    QPointer<ViewController> below(list.at(list.size() - 2));
    Animation::animate(list.last()->view(), "pos", QPoint(0, y), 200);
    // The screen below is hidden after sliding back, unless it has become the top in the meantime.
    Animation::animate(below->view(), "pos", QPoint(int(-content.width() * kParallax), y), 200, [self, below] {
        if (self && below && below != self->topViewController() && below->isViewLoaded())
            below->view()->hide();
    });
}

NavigationControllerDelegate *NavigationController::delegate() const
{
    return m_delegate.get();
}

void NavigationController::setDelegate(NavigationControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

bool NavigationController::isPortrait()
{
    return g_portrait;
}

// Just stores the value; supportedInterfaceOrientations() returns the new mask when it is next
// asked.
void NavigationController::setIsPortrait(bool portrait)
{
    g_portrait = portrait;
}

// The same answer for each navigation controller, whatever the screens in the stack would prefer.
int NavigationController::supportedInterfaceOrientations() const
{
    return g_portrait ? OrientationMaskPortrait : OrientationMaskLandscape;
}

} // namespace ui
