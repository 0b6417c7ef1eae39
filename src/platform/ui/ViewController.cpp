/*
 * Loads a controller's view on demand, keeps parent and presenter links between controllers, and
 * takes departing controllers apart. Containers link children through m_parent and m_children,
 * while modal screens form a chain through m_presented and m_presenting that hangs from the root
 * of a tree. Showing or hiding runs as a pair, beginAppearanceTransition and then
 * endAppearanceTransition, with any slide between them. Leaving ends in discard(), which cuts the
 * links and hands an adopted controller to the Graveyard, where it is deleted on a later
 * event-loop turn once no replies are pending. Since hooks and completions can delete controllers
 * or present again, links are mostly QPointers and are often cut before outside code runs.
 */
#include "ViewController.h"

#include "Animation.h"
#include "Application.h"
#include "InteractionPause.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TabBarController.h"
#include "TabBarItem.h"
#include "Window.h"

#include "platform/net/PendingReplies.h"

#include <QDebug>
#include <QTimer>

#include <memory>

namespace ui {

namespace {

// Controllers that left their container and wait for their replies. They are
// checked a turn after a context drained, so the reply's callback has run
// (and may have sent the next request) before anything is deleted.
class Graveyard : public QObject
{
public:
    static Graveyard *instance()
    {
        // The instance is a child of PendingReplies and dies with it; the QPointer then reads null
        // and the next call makes a new one.
        static QPointer<Graveyard> shared;
        if (!shared)
            shared = new Graveyard;
        return shared;
    }

    void bury(ViewController *controller)
    {
        if (!m_waiting.contains(controller))
            m_waiting.append(controller);
        // A controller with nothing pending may never see a drained signal, so burying asks for a
        // check itself.
        scheduleCheck();
    }

private:
    Graveyard() : QObject(net::PendingReplies::instance())
    {
        // The drained object is ignored: a check counts afresh for every waiting controller.
        connect(net::PendingReplies::instance(), &net::PendingReplies::drained, this,
                [this](QObject *) { scheduleCheck(); });
    }

    void scheduleCheck()
    {
        if (m_checkScheduled || m_waiting.isEmpty())
            return;
        m_checkScheduled = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the check, so a burial made by a destructor during it can schedule
            // another turn.
            m_checkScheduled = false;
            check();
        });
    }

    static int pendingIn(QObject *root)
    {
        net::PendingReplies *pending = net::PendingReplies::instance();
        int count = pending->count(root);
        for (QObject *object : root->findChildren<QObject *>())
            count += pending->count(object);
        return count;
    }

    // Views are not QObject children of their controllers, so each loaded view's tree is counted
    // on its own. Testing isViewLoaded() first keeps the count from creating views. An object
    // reached twice is counted twice, which does not matter because the sum is only compared with
    // zero.
    static int pendingInTree(ViewController *controller)
    {
        int count = pendingIn(controller);
        QList<ViewController *> controllers = controller->findChildren<ViewController *>();
        controllers.prepend(controller);
        for (ViewController *c : controllers)
            if (c->isViewLoaded())
                count += pendingIn(c->view());
        return count;
    }

    void check()
    {
        // Works on a copy, because entries are removed in the loop and a deletion may bury further
        // controllers.
        const QList<QPointer<ViewController>> waiting = m_waiting;
        for (const QPointer<ViewController> &controller : waiting) {
            if (!controller) {
                m_waiting.removeAll(controller);
                continue;
            }
            // Taken back into a container meanwhile: alive again.
            if (controller->parent() || controller->parentViewController() || controller->presentingViewController()) {
                m_waiting.removeAll(controller);
                continue;
            }
            // Still owed a reply: it stays listed, and the next drained signal brings another
            // check.
            if (pendingInTree(controller) > 0)
                continue;
            m_waiting.removeAll(controller);
            delete controller.data();
        }
        // Sweeps entries that turned null after their turn, such as a controller skipped as
        // pending and then destroyed along with a later one.
        m_waiting.removeAll(nullptr);
    }

    QList<QPointer<ViewController>> m_waiting;
    bool m_checkScheduled = false;
};

// Detaches a widget without deleting it, so it remains its controller's to delete. The slide is
// stopped first so that it no longer moves a widget that has left; null is accepted.
void takeOutOfWindow(QWidget *widget)
{
    if (!widget)
        return;
    Animation::stop(widget, "pos");
    widget->hide();
    widget->setParent(nullptr);
    // Taps were let through while it left; shown again anywhere, it takes them.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

} // namespace

ViewController::ViewController(QObject *parent) : QObject(parent) { }

ViewController::~ViewController()
{
    // What this controller presents leaves the window with it.
    if (m_presented) {
        QList<ViewController *> chain;
        for (ViewController *c = m_presented; c; c = c->m_presented)
            chain.append(c);
        for (ViewController *c : chain) {
            c->m_presenting = nullptr;
            // An adopted controller is a QObject child of its presenter and is destroyed with it,
            // view included. A borrowed one lives on, so its widget has to leave the window here.
            if (!c->m_adopted)
                takeOutOfWindow(c->presentationWidget());
        }
    }
    // Borrowed children keep their views; adopted ones go with ours.
    for (const QPointer<ViewController> &child : m_children) {
        if (!child)
            continue;
        // The QObject base deletes adopted children after this body has run, so the back link is
        // cut for them as well as for borrowed ones.
        child->m_parent = nullptr;
        if (!child->m_adopted && child->m_view)
            takeOutOfWindow(child->m_view);
    }
    // A widget cannot be a QObject's child, so the controller deletes its view itself.
    delete m_view.data();
}

// m_loading stops recursion: a call to view() from inside loadView() returns the still empty
// pointer instead of loading again. It is cleared before viewDidLoad(), which may use view()
// freely. If an override sets no view, the base version supplies a plain one. Should the widget be
// destroyed elsewhere, the QPointer reads null and the next call loads anew, running viewDidLoad()
// again.
View *ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            ViewController::loadView();
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(View *view)
{
    if (m_view == view)
        return;
    View *old = m_view;
    m_view = view;
    if (view)
        view->setProperty("_ui_viewController", QVariant::fromValue(static_cast<QObject *>(this)));
    // The old view is hidden at once but deleted from the event loop, so setView() may be called
    // from one of that view's own handlers. Passing null unloads the view, and the next view()
    // makes another.
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

void ViewController::loadView()
{
    QRectF frame = m_loadingFrame;
    // A frame without positive width and height counts as not set. The fallback takes just the
    // size of the application frame: one at (0, 20) sized 320 by 460 gives a view at (0, 0) of
    // that size.
    if (!frame.isValid()) {
        const QRectF app = Screen::mainScreen()->applicationFrame();
        frame = QRectF(QPointF(0, 0), app.size());
    }
    auto *view = new View(frame);
    view->setBackgroundColor(Qt::white);
    setView(view);
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    navigationItem()->setTitle(title);
    // Only an existing item with an empty title is filled. After "News" has gone in, a later "News
    // (3)" changes the navigation item but leaves the tab at "News". An item made later starts
    // with the title of that moment.
    if (m_tabBarItem && m_tabBarItem->title().isEmpty())
        m_tabBarItem->setTitle(title);
}

NavigationItem *ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(m_title, this);
    return m_navigationItem;
}

TabBarItem *ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = new TabBarItem(m_title, this);
    return m_tabBarItem;
}

void ViewController::setTabBarItem(TabBarItem *item)
{
    if (item == m_tabBarItem)
        return;
    // An item that already has a parent stays owned by it. The replaced item is not deleted here.
    if (item && !item->parent())
        item->setParent(this);
    m_tabBarItem = item;
    // Only a direct tab controller parent is told; a controller nested deeper changes its item
    // silently.
    if (TabBarController *tabs = qobject_cast<TabBarController *>(m_parent.data()))
        tabs->tabBarItemsChanged();
}

QList<ViewController *> ViewController::childViewControllers() const
{
    QList<ViewController *> list;
    for (const QPointer<ViewController> &child : m_children)
        if (child)
            list.append(child);
    return list;
}

// The search starts at the parent, so a navigation controller never answers with itself, and the
// nearest one wins.
NavigationController *ViewController::navigationController() const
{
    for (ViewController *c = m_parent; c; c = c->m_parent)
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = m_parent; c; c = c->m_parent)
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    return nullptr;
}

bool ViewController::isShownElsewhere(const ViewController *container) const
{
    return (m_parent && m_parent != container) || m_presenting || m_rootOfWindow;
}

// Presentation links sit on the top of a tree, not on its inner controllers. A page inside a
// navigation controller inside a tab controller therefore reads and changes those of the tab
// controller.
ViewController *ViewController::presentationRoot() const
{
    const ViewController *c = this;
    while (c->m_parent)
        c = c->m_parent;
    return const_cast<ViewController *>(c);
}

ViewController *ViewController::presentingViewController() const
{
    return presentationRoot()->m_presenting;
}

ViewController *ViewController::presentedViewController() const
{
    return presentationRoot()->m_presented;
}

Window *ViewController::window() const
{
    if (!m_view)
        return nullptr;
    return Window::of(m_view);
}

void ViewController::addChildViewController(ViewController *child)
{
    if (!child || child == this)
        return;
    if (child->m_parent && child->m_parent != this)
        child->m_parent->removeChildFromList(child);
    // A child built with this container as its QObject parent counts as adopted too, so discard()
    // will later delete it. Adding a child again keeps its place in the list.
    if (!child->parent() || child->parent() == this) {
        child->setParent(this);
        child->m_adopted = true;
    } else {
        child->m_adopted = false;
    }
    child->m_parent = this;
    if (!m_children.contains(child))
        m_children.append(child);
}

// Touches the list alone: the child's m_parent and ownership are left for the caller to settle.
void ViewController::removeChildFromList(ViewController *child)
{
    m_children.removeAll(child);
    m_children.removeAll(nullptr);
}

QList<ViewController *> ViewController::childrenForAppearance() const
{
    return childViewControllers();
}

QWidget *ViewController::presentationWidget()
{
    return view();
}

void ViewController::setPreferredStatusBarStyle(StatusBarStyle style)
{
    m_preferredStatusBarStyle = style;
    // Off screen the style is just remembered; beginAppearanceTransition() requests it when the
    // screen appears.
    if (isOnScreen())
        Application::sharedApplication()->requestStatusBarStyle(this, style);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // The hooks below may delete this controller, so no member is touched after them until this
    // guard has been tested.
    QPointer<ViewController> self(this);
    if (appearing) {
        if (isOnScreen())
            return;
        // Loads the view now, so viewDidLoad() comes before viewWillAppear(). The state is set
        // before the hook, which therefore already sees isOnScreen() as true.
        view();
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        if (m_preferredStatusBarStyle)
            Application::sharedApplication()->requestStatusBarStyle(this, *m_preferredStatusBarStyle);
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappeared || m_appearance == AppearanceState::Disappearing)
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        if (m_preferredStatusBarStyle)
            Application::sharedApplication()->releaseStatusBarStyle(this);
        viewWillDisappear(animated);
    }
    if (!self)
        return;
    const QList<ViewController *> children = childrenForAppearance();
    for (const QPointer<ViewController> child : children)
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

// The current state, not an argument, picks the hook. If an appearance is reversed before it ends,
// begin(true), begin(false), end() calls viewDidDisappear() and never viewDidAppear(). With no
// transition open, this controller gets no hook, but the call is still passed to its children.
void ViewController::endAppearanceTransition()
{
    QPointer<ViewController> self(this);
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    }
    if (!self)
        return;
    const QList<ViewController *> children = childrenForAppearance();
    for (const QPointer<ViewController> child : children)
        if (child)
            child->endAppearanceTransition();
}

void ViewController::presentViewControllerAnimatedCompletion(ViewController *controller, bool animated,
                                                             std::function<void()> completion)
{
    Q_ASSERT(controller && controller != this);
    if (!controller || controller == this)
        return;
    // A refused controller leaves everything unchanged, and the completion is not run.
    if (controller->isShownElsewhere(nullptr)) {
        qWarning() << "ui::ViewController: cannot present a controller that is already shown" << controller;
        return;
    }
    // Example: page P sits in navigation controller N, which already presents B. Presenting C from
    // P climbs to N, then follows m_presented to B, so B becomes the presenter of C.
    ViewController *host = presentationRoot();
    if (host == controller)
        return;
    // Over whatever is on top already, so nothing is lost.
    while (host->m_presented)
        host = host->m_presented;

    Window *window = host->window();
    if (!window)
        window = Application::sharedApplication()->keyWindow();

    // Linked before the view loads, so viewDidLoad() can already ask for
    // presentingViewController().
    host->m_presented = controller;
    controller->m_presenting = host;
    if (!controller->parent()) {
        controller->setParent(host);
        controller->m_adopted = true;
    } else {
        controller->m_adopted = controller->parent() == host;
    }

    const QRectF bounds = window ? window->bounds() : Screen::mainScreen()->bounds();
    controller->setFrameForLoading(bounds);
    controller->view();
    QWidget *widget = controller->presentationWidget();
    if (window) {
        window->addPresentedWidget(widget);
    }
    // Only a full-screen view is forced to the window's bounds; the other style keeps the frame
    // its view chose.
    if (auto *v = qobject_cast<View *>(controller->m_view.data());
        v && controller->m_presentationStyle == ModalPresentationStyle::FullScreen)
        v->setFrame(bounds);

    const bool fullScreen = controller->m_presentationStyle == ModalPresentationStyle::FullScreen;
    // Read before the transitions below, since the host stops counting as on screen once it begins
    // to disappear. With a host off screen, no appearance calls are sent here.
    const bool visible = host->isOnScreen();
    QPointer<ViewController> hostGuard(host);
    QPointer<ViewController> guard(controller);
    if (visible) {
        if (fullScreen)
            host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Ties the finish to this presentation. If this one is numbered 1 and a dismissal during the
    // slide raises the count to 2, the late finish sees the mismatch and skips both the appearance
    // calls and the completion.
    const int generation = ++controller->m_presentationGeneration;
    auto finished = [guard, hostGuard, generation, visible, fullScreen, completion] {
        if (!guard || guard->m_presentationGeneration != generation)
            return;
        if (visible) {
            if (fullScreen && hostGuard)
                hostGuard->endAppearanceTransition();
            guard->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    if (animated && visible && window && widget) {
        const auto paused = InteractionPause::heldUntil(finished);
        if (fullScreen) {
            // Starts one window height down: in a window 480 high the widget slides from y = 480
            // to y = 0.
            widget->move(0, window->height());
            Animation::animateFromFirstFrame(widget, "pos", QPoint(0, 0), 300, paused);
        } else {
            Animation::afterFirstFrame(200, widget, paused);
        }
    } else {
        // Runs inside this call, so the completion is over before the method returns.
        finished();
    }
}

void ViewController::dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion)
{
    ViewController *root = presentationRoot();
    // What the tree presents goes first, the tree itself only when it presents nothing. If A
    // presents B and B presents C, a first dismissal from B removes C and a second removes B.
    ViewController *target = root->m_presented ? root->m_presented.data() : (root->m_presenting ? root : nullptr);
    if (!target) {
        if (completion)
            completion();
        return;
    }
    ViewController *presenter = target->m_presenting;
    QList<QPointer<ViewController>> chain;
    for (ViewController *c = target; c; c = c->m_presented)
        chain.append(c);
    // The presenter is free at once: a completion or an action may present again.
    if (presenter)
        presenter->m_presented = nullptr;

    // The presenter comes back when a full-screen controller of the chain covered it.
    bool coveredPresenter = false;
    for (const auto &c : chain)
        if (c && c->m_presentationStyle == ModalPresentationStyle::FullScreen)
            coveredPresenter = true;
    // A presenter that was merely laid over is still Appeared and must not get a second round of
    // appearance calls.
    const bool presenterReturns = presenter && coveredPresenter && presenter->m_appearance != AppearanceState::Appeared
                                  && presenter->window() && presenter->window()->isVisible();

    ViewController *top = chain.last();
    // Taken before the loop below marks the chain as disappearing, after which it would read
    // false.
    const bool topVisible = top && top->isOnScreen();
    for (int i = chain.size() - 1; i >= 0; --i)
        if (chain.at(i))
            chain.at(i)->beginAppearanceTransition(false, animated);
    QPointer<ViewController> presenterGuard(presenter);
    if (presenterReturns)
        presenter->beginAppearanceTransition(true, animated);

    // Controllers below the top one go at once; the top one slides away.
    for (int i = 0; i < chain.size() - 1; ++i)
        if (chain.at(i))
            takeOutOfWindow(chain.at(i)->presentationWidget());

    QWidget *topWidget = top ? top->presentationWidget() : nullptr;
    // A leaving screen (or a clear cover) takes no more taps: they reach the
    // screen it uncovers, as soon as the dismissal starts.
    if (topWidget)
        topWidget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Cancels the finish of a presentation still sliding in, so it cannot report as shown a
    // controller that is leaving.
    for (const auto &c : chain)
        if (c)
            ++c->m_presentationGeneration;
    // Appearance ends while the top widget is still in the window; only then are widgets detached
    // and controllers discarded. The completion comes last and may present one of them again: that
    // gives it a presenter, and the Graveyard's later check lets it live.
    auto finished = [chain, presenterGuard, presenterReturns, completion] {
        for (int i = chain.size() - 1; i >= 0; --i) {
            ViewController *c = chain.at(i);
            if (!c)
                continue;
            c->endAppearanceTransition();
        }
        if (presenterReturns && presenterGuard)
            presenterGuard->endAppearanceTransition();
        for (int i = chain.size() - 1; i >= 0; --i) {
            ViewController *c = chain.at(i);
            if (!c)
                continue;
            takeOutOfWindow(c->presentationWidget());
            c->m_presenting = nullptr;
            // Cleared before discard(), whose dropPresentedTree() would otherwise follow this link
            // and walk the chain again.
            c->m_presented = nullptr;
            discard(c);
        }
        if (completion)
            completion();
    };
    Window *window = top ? top->window() : nullptr;
    if (animated && topVisible && topWidget && window) {
        Animation::stop(topWidget, "pos");
        const auto paused = InteractionPause::heldUntil(finished);
        if (top->m_presentationStyle == ModalPresentationStyle::FullScreen)
            Animation::animateFromFirstFrame(topWidget, "pos", QPoint(0, window->height()), 300, paused);
        else
            Animation::afterFirstFrame(200, window, paused);
    } else {
        finished();
    }
}

void ViewController::dropPresentedTree()
{
    for (ViewController *child : childViewControllers())
        child->dropPresentedTree();
    if (!m_presented)
        return;
    QList<QPointer<ViewController>> chain;
    for (ViewController *c = m_presented; c; c = c->m_presented)
        chain.append(c);
    // Cut before the hooks run, so a hook that looks for presentedViewController() no longer finds
    // the chain.
    m_presented = nullptr;
    for (int i = chain.size() - 1; i >= 0; --i) {
        ViewController *c = chain.at(i);
        if (!c)
            continue;
        // Begin and end follow directly, without animation, so both disappearance hooks have run
        // before the widget is detached.
        c->beginAppearanceTransition(false, false);
        c->endAppearanceTransition();
        takeOutOfWindow(c->presentationWidget());
        c->m_presenting = nullptr;
        c->m_presented = nullptr;
        discard(c);
    }
}

// Cuts the links of a departing controller but leaves its own view alone; the callers above detach
// that first. A borrowed controller stays with its QObject parent, while an adopted one goes on to
// the Graveyard.
void ViewController::discard(ViewController *controller)
{
    if (!controller)
        return;
    controller->dropPresentedTree();
    if (controller->m_parent) {
        controller->m_parent->removeChildFromList(controller);
        controller->m_parent = nullptr;
    }
    controller->m_presenting = nullptr;
    controller->m_rootOfWindow = nullptr;
    if (controller->m_adopted) {
        controller->m_adopted = false;
        // Without this the old container's destruction would delete the controller while replies
        // are still pending. Having no parent also marks it as not taken back when the Graveyard
        // checks.
        controller->setParent(nullptr);
        Graveyard::instance()->bury(controller);
    }
}

} // namespace ui
