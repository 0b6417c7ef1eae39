/*
 * Keeps a list of child controllers and shows the selected one's view above or without the tab
 * bar. Code selects through setSelectedIndex; a tap on the bar goes through selectTabFromBar,
 * which asks the delegate first, selects and then tells it. While on screen, a change of tab is
 * wrapped in begin and end appearance calls to the old and new controller. Children are held
 * weakly, and the selected index counts in the list alive() returns, so the bar's items are built
 * from that same list.
 */
#include "TabBarController.h"

#include "ContainerViews.h"
#include "LiveObjects.h"
#include "NavigationController.h"
#include "TabBar.h"
#include "TabBarItem.h"
#include "Window.h"

namespace ui {

namespace {
bool g_tabsPortrait = true;
}

TabBarControllerDelegate::~TabBarControllerDelegate() = default;

TabBarController::TabBarController(QObject *parent) : ViewController(parent) { }

TabBarController::~TabBarController() = default;

QList<ViewController *> TabBarController::alive() const
{
    return liveObjects(m_controllers);
}

QList<ViewController *> TabBarController::viewControllers() const
{
    return alive();
}

ViewController *TabBarController::selectedViewController() const
{
    const auto list = alive();
    // An empty list with the starting index 0 ends here, so callers must expect null.
    if (m_selectedIndex < 0 || m_selectedIndex >= list.size())
        return nullptr;
    return list.at(m_selectedIndex);
}

TabBar *TabBarController::tabBar()
{
    // The bar is made in loadView, so the view is asked for first; before that the pointer is
    // null.
    view();
    return m_tabBar;
}

void TabBarController::loadView()
{
    ContainerView *container = makeContainerView(m_loadingFrame, [this] { layoutChildren(); });
    // The view must be set and the bar made before the calls below, since layoutChildren and
    // showSelected return early without a loaded view and tabBarItemsChanged without a bar. The
    // hidden flag is set directly because a layout follows anyway.
    setView(container);
    m_tabBar = new TabBar(container);
    connect(m_tabBar, &TabBar::itemTapped, this, [this](int index) { selectTabFromBar(index); });
    tabBarItemsChanged();
    m_tabBarHidden = selectedWantsBarHidden();
    layoutChildren();
    showSelected(nullptr);
}

QRectF TabBarController::childFrame() const
{
    const QSizeF size = isViewLoaded() ? m_view->frame().size() : m_loadingFrame.size();
    // In a view of 320 by 568 the child gets a height of 519 with the bar and 568 without it.
    const qreal bar = m_tabBarHidden ? 0 : TabBar::kHeight;
    return QRectF(0, 0, size.width(), std::max<qreal>(0, size.height() - bar));
}

void TabBarController::layoutChildren()
{
    if (!isViewLoaded() || !m_tabBar)
        return;
    const QSizeF size = m_view->frame().size();
    // A hidden bar keeps its place at the bottom; only its visibility changes, and the child's
    // frame grows over that strip.
    m_tabBar->setFrame(QRectF(0, size.height() - TabBar::kHeight, size.width(), TabBar::kHeight));
    m_tabBar->setVisible(!m_tabBarHidden);
    m_tabBar->raise();
    if (ViewController *selected = selectedViewController()) {
        // A layout pass does not load a tab's view; showSelected does that when the tab is shown.
        if (selected->isViewLoaded()) {
            selected->view()->setFrame(childFrame());
            selected->viewDidLayoutSubviews();
        }
    }
}

void TabBarController::showSelected(ViewController *previous)
{
    if (!isViewLoaded())
        return;
    ViewController *selected = selectedViewController();
    for (ViewController *c : alive())
        if (c != selected && c->isViewLoaded())
            c->view()->hide();
    // A controller just removed from the tabs is no longer in alive(), so the loop above misses it
    // and its view is hidden here.
    if (previous && previous != selected && previous->isViewLoaded())
        previous->view()->hide();
    if (!selected)
        return;
    // The frame is handed over before view() so that a view loaded by that call can start at its
    // final size.
    selected->setFrameForLoading(childFrame());
    View *v = selected->view();
    showChildView(v, m_view, m_tabBar, childFrame());
}

QList<ViewController *> TabBarController::childrenForAppearance() const
{
    if (ViewController *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setViewControllersAnimated(const QList<ViewController *> &controllers, bool)
{
    QList<ViewController *> list;
    for (ViewController *c : controllers) {
        // Null, repeated and own entries are dropped, so tab indices can differ from the
        // argument's: A, null, B puts B at index 1.
        if (!c || list.contains(c) || c == this)
            continue;
        if (c->isShownElsewhere(this)) {
            qWarning() << "ui::TabBarController: skipping a controller shown elsewhere" << c;
            continue;
        }
        list.append(c);
    }
    // Both must be read before m_controllers is cleared below.
    ViewController *previous = selectedViewController();
    const QList<ViewController *> old = alive();
    for (ViewController *c : list)
        if (!old.contains(c))
            addChildViewController(c);
    m_controllers.clear();
    for (ViewController *c : list)
        m_controllers.append(c);
    // The index is kept, not the controller: with index 1, changing A, B to B, A selects A and
    // makes B the previous one. An index out of range falls back to 0.
    if (m_selectedIndex >= list.size() || m_selectedIndex < 0)
        m_selectedIndex = 0;
    ViewController *selected = selectedViewController();

    const bool onScreen = isOnScreen();
    if (previous != selected && onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    for (ViewController *c : old) {
        // The previous controller is spared here because its appearance transition is still open;
        // it is taken out at the end, once that is closed.
        if (list.contains(c) || c == previous)
            continue;
        takeOutChildView(c);
        ViewController::discard(c);
    }
    tabBarItemsChanged();
    // Comes before showSelected, which sizes the child by the hidden flag.
    updateTabBarVisibility();
    showSelected(previous);
    if (previous != selected && onScreen) {
        if (selected)
            selected->beginAppearanceTransition(true, false);
        if (previous)
            previous->endAppearanceTransition();
        if (selected)
            selected->endAppearanceTransition();
    }
    if (previous && !list.contains(previous)) {
        takeOutChildView(previous);
        ViewController::discard(previous);
    }
}

void TabBarController::setSelectedIndex(int index)
{
    const auto list = alive();
    if (index < 0 || index >= list.size())
        return;
    ViewController *previous = selectedViewController();
    m_selectedIndex = index;
    ViewController *selected = list.at(index);
    // Done before the check for an unchanged tab, so the bar's highlight is set again even then.
    if (m_tabBar)
        m_tabBar->setSelectedItem(selected->tabBarItem());
    if (previous == selected)
        return;
    const bool onScreen = isOnScreen();
    // Appearance calls can run a screen's own code, which may delete either controller; each is
    // checked again before its next call.
    QPointer<ViewController> previousGuard(previous);
    QPointer<ViewController> selectedGuard(selected);
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    updateTabBarVisibility();
    showSelected(previous);
    if (onScreen) {
        if (selectedGuard)
            selectedGuard->beginAppearanceTransition(true, false);
        if (previousGuard)
            previousGuard->endAppearanceTransition();
        if (selectedGuard)
            selectedGuard->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(ViewController *controller)
{
    const int index = alive().indexOf(controller);
    if (index >= 0)
        setSelectedIndex(index);
}

void TabBarController::selectTabFromBar(int index)
{
    const auto list = alive();
    if (index < 0 || index >= list.size())
        return;
    ViewController *target = list.at(index);
    // The delegate or the change of tab may delete this controller, so it is checked after each,
    // before any member is used.
    QPointer<TabBarController> self(this);
    if (TabBarControllerDelegate *d = delegate()) {
        if (!d->tabBarControllerShouldSelectViewController(this, target))
            return;
    }
    if (!self)
        return;
    // Tapping the selected tab changes nothing for a controller that is not a navigation one, but
    // the delegate is still told.
    if (index == m_selectedIndex) {
        if (auto *nav = qobject_cast<NavigationController *>(target))
            nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (!self)
        return;
    // Fetched again rather than kept from above, since the delegate may have changed in the
    // meantime.
    if (TabBarControllerDelegate *d = delegate())
        d->tabBarControllerDidSelectViewController(this, target);
}

bool TabBarController::selectedWantsBarHidden() const
{
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    if (!nav)
        return false;
    // Looks at the whole stack, not only its top: a screen pushed over one that hides the bar
    // keeps it hidden.
    for (ViewController *c : nav->viewControllers())
        if (c->hidesBottomBarWhenPushed())
            return true;
    return false;
}

void TabBarController::updateTabBarVisibility()
{
    const bool hidden = selectedWantsBarHidden();
    if (hidden == m_tabBarHidden)
        return;
    m_tabBarHidden = hidden;
    // One layout pass updates both the bar's visibility and the selected child's height.
    layoutChildren();
}

void TabBarController::tabBarItemsChanged()
{
    if (!m_tabBar)
        return;
    QList<TabBarItem *> items;
    // Items go in the order of alive(), so the index of a tapped entry is also the index of its
    // tab, as selectTabFromBar expects.
    for (ViewController *c : alive())
        items.append(c->tabBarItem());
    m_tabBar->setItems(items);
    if (ViewController *selected = selectedViewController())
        m_tabBar->setSelectedItem(selected->tabBarItem());
}

TabBarControllerDelegate *TabBarController::delegate() const
{
    return m_delegate.get();
}

void TabBarController::setDelegate(TabBarControllerDelegate *delegate)
{
    m_delegate.set(delegate);
}

bool TabBarController::isPortrait()
{
    return g_tabsPortrait;
}

void TabBarController::setIsPortrait(bool portrait)
{
    // Only stores the flag; it takes effect when supportedInterfaceOrientations is next asked.
    g_tabsPortrait = portrait;
}

int TabBarController::supportedInterfaceOrientations() const
{
    return g_tabsPortrait ? OrientationMaskPortrait : OrientationMaskLandscape;
}

} // namespace ui
