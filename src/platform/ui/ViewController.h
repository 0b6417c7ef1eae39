// A screen's controller: a QObject whose view is made on first use
// (loadView, then viewDidLoad), told when it appears and disappears, with a
// title, a navigation item, a tab bar item and modal presentation.
//
// Ownership: a container (navigation stack, tab controller, presenter,
// window) adopts a controller that has no QObject parent; one that has a
// parent elsewhere is only borrowed and outlives leaving. An adopted
// controller that leaves (popped, dismissed, replaced, or its whole tree
// replaced as the window's root) stays alive while net::PendingReplies
// counts replies for it or for any object of its tree, then is deleted; no
// reply ever reaches a deleted controller. Once it has left,
// navigationController(), tabBarController() and presentingViewController()
// answer nullptr.
#pragma once

#include "Orientation.h"
#include "StatusBarStyle.h"
#include "View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Window;

// The view of a container controller: tells its owner when its size changed
// so the children are laid out again.
class ContainerView : public View
{
    Q_OBJECT
public:
    explicit ContainerView(std::function<void()> onLayout, QWidget *parent = nullptr)
        : View(parent), m_onLayout(std::move(onLayout))
    { }
    void layoutSubviews() override
    {
        if (m_onLayout)
            m_onLayout();
    }

private:
    std::function<void()> m_onLayout;
};

enum class ModalPresentationStyle {
    FullScreen,     // covers the presenter, which disappears meanwhile
    OverFullScreen, // laid over the presenter, which stays on screen (alerts)
};

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first use.
    View *view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    // Replaces the view (normally from loadView); the controller owns it.
    void setView(View *view);

    // Makes the view: the base makes a plain view of the size it will be
    // shown at. Overrides call setView().
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool) { }
    virtual void viewDidAppear(bool) { }
    virtual void viewWillDisappear(bool) { }
    virtual void viewDidDisappear(bool) { }
    // After a container gave the view a new frame (bar shown or hidden, turned).
    virtual void viewDidLayoutSubviews() { }

    AppearanceState appearanceState() const { return m_appearance; }
    // Between viewWillAppear and viewWillDisappear.
    bool isOnScreen() const
    {
        return m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared;
    }

    QString title() const { return m_title; }
    // Also the navigation item's title (and the tab bar item's while it has none).
    virtual void setTitle(const QString &title);

    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();
    // Takes a parentless item.
    void setTabBarItem(TabBarItem *item);

    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Whether this screen may be left by the drag-back gesture (on by default).
    bool canDragBack() const { return m_canDragBack; }
    void setCanDragBack(bool can) { m_canDragBack = can; }

    ViewController *parentViewController() const { return m_parent; }
    QList<ViewController *> childViewControllers() const;
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    // The controller this one (or the tree it belongs to) was presented from.
    ViewController *presentingViewController() const;
    // What this controller's tree presents, if anything.
    ViewController *presentedViewController() const;
    // The window this controller's view is in, if any.
    Window *window() const;

    // Modal presentation over the window (slides up when animated). The
    // presenter is the root of this controller's tree, or what that already
    // presents; completion runs once it is shown.
    void presentViewControllerAnimatedCompletion(ViewController *controller, bool animated,
                                                 std::function<void()> completion = {});
    void presentViewController(ViewController *controller, bool animated, std::function<void()> completion = {})
    {
        presentViewControllerAnimatedCompletion(controller, animated, std::move(completion));
    }
    // Dismisses what this controller's tree presents, or else the tree itself
    // when it was presented; everything presented above goes too.
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {})
    {
        dismissViewControllerAnimatedCompletion(animated, std::move(completion));
    }
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }

    // A style of its own for the status bar while this screen shows (a pale
    // page with no bar under it); without one the app's style is drawn.
    void setPreferredStatusBarStyle(StatusBarStyle style);

    // Orientation answers for the window (portrait only by default).
    virtual int supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    virtual bool shouldAutorotate() const { return true; }

protected:
    // Containers: a child joins (adopted when parentless) or leaves.
    void addChildViewController(ViewController *child);
    void removeChildFromList(ViewController *child);
    // Which children follow this controller's appearance (all by default).
    virtual QList<ViewController *> childrenForAppearance() const;
    // The widget placed over the window when presented (the view by default).
    virtual QWidget *presentationWidget();
    // Containers re-lay their children after the view's size changed.
    virtual void layoutChildren() { }

    // Appearance calls, forwarded to childrenForAppearance(); repeated calls
    // in the same direction are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // The frame a view is given when it loads, so viewDidLoad sees its size.
    void setFrameForLoading(const QRectF &frame) { m_loadingFrame = frame; }

    // A child that leaves its container: detached, its view taken out, and
    // (when adopted) deleted once no reply is pending in its tree.
    static void discard(ViewController *controller);
    // Dismisses at once everything presented from this tree (on discard).
    void dropPresentedTree();
    bool isAdopted() const { return m_adopted; }
    // Whether this controller is already in use where `container` may not
    // take it: a child of another controller, presented, or a window's root.
    // With no container, any parent counts.
    bool isShownElsewhere(const ViewController *container) const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    friend class AlertController;
    friend class ControllerViewWatcher;

    ViewController *presentationRoot() const;
    void finishPresentation(bool animated);

    QPointer<View> m_view;
    QRectF m_loadingFrame;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem *m_tabBarItem = nullptr;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_canDragBack = true;
    bool m_adopted = false;
    bool m_loading = false;

    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QPointer<Window> m_rootOfWindow;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    int m_presentationGeneration = 0;
    std::optional<StatusBarStyle> m_preferredStatusBarStyle;

    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;
};

} // namespace ui
