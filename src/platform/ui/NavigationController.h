// A stack of screens under a 44-point bar (drawn under the 20-point status
// bar too). Push and pop slide the screens (through ui::Animation); the top
// screen's view fills the area below the bar. Dragging the top screen to the
// right from the left edge pops it when released past a quarter of the width;
// the gesture can be switched off for the whole stack or per screen
// (setCanDragBack), and while a drag pops a screen the "drag-back in
// progress" mark is set, so the leaving screen can read it in
// viewWillDisappear.
#pragma once

#include "DelegatePointer.h"
#include "InteractionPause.h"
#include "ViewController.h"

#include <memory>

namespace ui {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate();
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController *, ViewController *, bool) { }
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController *, ViewController *, bool) { }
};

class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController *rootViewController = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    QList<ViewController *> viewControllers() const;
    void setViewControllersAnimated(const QList<ViewController *> &controllers, bool animated);
    void setViewControllers(const QList<ViewController *> &controllers)
    {
        setViewControllersAnimated(controllers, false);
    }
    ViewController *topViewController() const;
    // The top screen, or what the tree presents over it.
    ViewController *visibleViewController() const;

    void pushViewControllerAnimated(ViewController *controller, bool animated);
    void pushViewController(ViewController *controller, bool animated)
    {
        pushViewControllerAnimated(controller, animated);
    }
    // The popped screen (deleted later, once its replies are in), or nullptr
    // when only the root is left.
    ViewController *popViewControllerAnimated(bool animated);
    ViewController *popViewController(bool animated) { return popViewControllerAnimated(animated); }
    QList<ViewController *> popToRootViewControllerAnimated(bool animated);
    QList<ViewController *> popToViewControllerAnimated(ViewController *controller, bool animated);

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHiddenAnimated(bool hidden, bool animated);
    void setNavigationBarHidden(bool hidden) { setNavigationBarHiddenAnimated(hidden, false); }

    // The rectangle of the top screen's view in this controller's view.
    QRectF contentFrame() const;
    // Bottom of the bar in this controller's view (0 while hidden).
    qreal navigationBarBottom() const;

    // Drag-back: whether a drag may pop the top screen now (the stack has
    // two screens or more, neither this controller nor the top screen has
    // it switched off, nothing is sliding).
    bool isDragBackAllowed() const;
    bool isDragBackInProgress() const { return m_dragBackInProgress; }
    void setDragBackInProgress(bool inProgress) { m_dragBackInProgress = inProgress; }
    // Does what a completed drag does: marks the drag and pops the top screen.
    // False (and nothing done) when the gesture is not allowed.
    bool performDragBack();
    bool isInTransition() const { return m_transitionActive; }

    NavigationControllerDelegate *delegate() const;
    void setDelegate(NavigationControllerDelegate *delegate);

    // One portrait flag for every navigation controller (true at start):
    // portrait only while set, landscape left and right otherwise.
    static bool isPortrait();
    static void setIsPortrait(bool portrait);
    int supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }

protected:
    void loadView() override;
    QList<ViewController *> childrenForAppearance() const override;
    void layoutChildren() override;

private:
    friend class DragBackTracker;
    struct Transition;

    void placeTop();
    void setFrameFor(ViewController *controller);
    void refreshBars();
    void updateTabBar();
    qreal statusExtension() const;
    void finishTransition();
    void startTransition(ViewController *from, ViewController *to, bool push, bool animated, bool fromCurrentPositions,
                         std::function<void()> after);
    void removeOut(ViewController *controller);
    // Pops back to `to`: its view comes out from under the leaving `from`,
    // which is taken out once the slide ends.
    void uncover(ViewController *from, ViewController *to, bool animated, bool dragged);
    void hideCoveredViews();
    QList<ViewController *> alive() const;

    // Drag tracking (driven by the shared event filter).
    void dragBegan();
    void dragMoved(qreal dx);
    void dragEnded(qreal dx);

    QList<QPointer<ViewController>> m_stack;
    NavigationBar *m_bar = nullptr;
    View *m_backdrop = nullptr;
    bool m_barHidden = false;
    bool m_barSliding = false;
    bool m_dragBackInProgress = false;
    bool m_dragging = false;

    bool m_transitionActive = false;
    // No tap reaches the screens while they slide.
    std::unique_ptr<InteractionPause> m_transitionPause;
    int m_transitionId = 0;
    std::function<void()> m_transitionFinish;
    QPointer<QWidget> m_transitionFrom;
    QPointer<QWidget> m_transitionTo;

    DelegatePointer<NavigationControllerDelegate> m_delegate;
};

} // namespace ui
