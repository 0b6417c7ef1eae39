/*
 * Drives a navigation controller in a real window and checks what a screen can observe: the order
 * of its life cycle calls, its frame, the items on the bar and when it is deleted.
 * RecordingController writes each call into a shared log, and take() returns that log and empties
 * it, so each comparison covers just the step before it. Moves without animation are complete on
 * return and compared at once; animated ones and drags end in the event loop, so the tests wait
 * for them first. The expected frames rest on the 375x667 screen that init() sets, with 20 points
 * of status bar and 44 of navigation bar.
 */
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/net/PendingReplies.h"
#include "platform/sys/Device.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using uitest::RecordingController;
using uitest::take;

namespace {
// The flags and the application object that resetKit restores are shared by the whole process, and
// the orientation test below changes them.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// A phone window with a navigation controller around `root`.
struct Stage
{
    // Showing the window runs the root's didLoad, willAppear and didAppear before the constructor
    // returns. Tests that are not about these calls empty the log first.
    explicit Stage(ui::ViewController *root)
    {
        nav = new ui::NavigationController(root);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
    }
    // Held by value, so the window closes when the test's Stage goes out of scope.
    ui::Window window;
    ui::NavigationController *nav;
};

// Drags with the mouse in the window from `from` by `dx` points to the right.
void drag(QWidget *window, QPoint from, int dx)
{
    // The events go to the window's handle, not to a widget, so that they take the route of real
    // touches and the stack can claim a drag that begins over a child.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, from);
    // Four moves, as a drag is recognised from movement and not from a single jump. For a `dx` of
    // 200 they are at 50, 100, 150 and 200; for 250 whole-number division gives 62, 125, 187 and
    // 250.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window->windowHandle(), from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
}
} // namespace

class TestUiNavigation : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        // Another test class may have left a different profile, and the numbers below hold for
        // this size.
        sys::DeviceProfile profile;
        profile.screenSize = QSizeF(375, 667);
        sys::Device::setProfile(profile);
        // The log is shared by all the tests here, and an earlier one may have ended with entries
        // still in it.
        m_log.clear();
    }

    void pushAndPopRunTheLifeCycleInThePhonesOrder()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        QCOMPARE(take(m_log), QStringList({"A:didLoad", "A:willAppear", "A:didAppear"}));

        auto *b = new RecordingController("B", &m_log);
        // Not animated, so the five calls have all been made when this returns.
        stage.nav->pushViewController(b, false);
        // The new screen loads before the old one starts to leave.
        QCOMPARE(take(m_log),
                 QStringList({"B:didLoad", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
        QCOMPARE(stage.nav->viewControllers(), QList<ui::ViewController *>({a, b}));
        QCOMPARE(b->navigationController(), stage.nav);

        auto *c = new RecordingController("C", &m_log);
        stage.nav->pushViewController(c, true);
        // Waits for the full count first, because take() empties the log: taken too early, it
        // would split the sequence in two.
        QTRY_COMPARE(m_log.size(), 5);
        QCOMPARE(take(m_log),
                 QStringList({"C:didLoad", "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"}));

        // The stack changes at once, before the slide ends: `c` is returned and `b` is already on
        // top while the four calls are still coming in.
        QCOMPARE(stage.nav->popViewController(true), c);
        QCOMPARE(stage.nav->topViewController(), b);
        // Four calls and not five, as `b` kept its view while it was covered and does not load
        // again.
        QTRY_COMPARE(m_log.size(), 4);
        QCOMPARE(take(m_log), QStringList({"C:willDisappear", "B:willAppear", "C:didDisappear", "B:didAppear"}));

        const auto popped = stage.nav->popToRootViewControllerAnimated(false);
        // The result lists the screens that were taken off; `c` went with the pop before, so `b`
        // alone is left.
        QCOMPARE(popped, QList<ui::ViewController *>({b}));
        QCOMPARE(take(m_log), QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
        // The root stays.
        QCOMPARE(stage.nav->popViewController(false), nullptr);
        QVERIFY(m_log.isEmpty());
    }

    void aNewPushFinishesTheSlideStillRunning()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        take(m_log);
        auto *b = new RecordingController("B", &m_log);
        auto *c = new RecordingController("C", &m_log);
        stage.nav->pushViewController(b, true);
        // Comes while B is still sliding in. The second push has to bring the first to its end,
        // B:didAppear included, before C loads, or the two sequences would mix in the log.
        stage.nav->pushViewController(c, true);
        QTRY_VERIFY(!stage.nav->isInTransition());
        QCOMPARE(take(m_log),
                 QStringList({"B:didLoad", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear",
                              "C:didLoad", "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"}));
        QVERIFY(c->view()->isVisible());
        QVERIFY(!b->view()->isVisible());
        // A slide cut short must not leave its offset behind: the final frame starts at x = 0 and
        // is 603 high.
        QCOMPARE(c->view()->frame(), QRectF(0, 64, 375, 667 - 64));
    }

    void aScreenMayMoveOnFromItsOwnCallbacks()
    {
        auto *root = new RecordingController("R", &m_log);
        Stage stage(root);
        auto *a = new RecordingController("A", &m_log);
        auto *b = new RecordingController("B", &m_log);
        // A moves straight on to B while it is still appearing.
        a->onWillAppear = [&] {
            // The condition keeps B from being pushed a second time should A appear again while B
            // is on the stack.
            if (!b->parentViewController())
                stage.nav->pushViewController(b, true);
        };
        take(m_log);
        // The push of B is asked for in the middle of this one, from A's willAppear. The stack has
        // to hold it back until A:didAppear has been sent.
        stage.nav->pushViewController(a, true);
        QTRY_VERIFY(!stage.nav->isInTransition());
        QCOMPARE(stage.nav->viewControllers(), QList<ui::ViewController *>({root, a, b}));
        // The first move completes before the second starts.
        QCOMPARE(take(m_log),
                 QStringList({"A:didLoad", "R:willDisappear", "A:willAppear", "R:didDisappear", "A:didAppear",
                              "B:didLoad", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
        QVERIFY(b->view()->isVisible());
        QVERIFY(!a->view()->isVisible());
        QCOMPARE(b->view()->frame(), QRectF(0, 64, 375, 603));
    }

    void pushingOntoAStackOffScreenLoadsWithoutAppearing()
    {
        // Declared before `nav`, so the log outlives the controllers that write into it.
        QStringList log;
        auto *a = new RecordingController("A", &log);
        ui::NavigationController nav(a);
        auto *b = new RecordingController("B", &log);
        nav.pushViewController(b, true);
        QVERIFY(log.isEmpty()); // nothing is loaded until the stack is shown
        ui::Window window;
        window.setRootViewController(&nav);
        window.makeKeyAndVisible();
        // A is missing from the log: it lies below the top when the stack is first shown, so it is
        // neither loaded nor told anything.
        QCOMPARE(log, QStringList({"B:didLoad", "B:willAppear", "B:didAppear"}));
        // `nav` is a local here, so the window must let go of it before both are destroyed.
        window.setRootViewController(nullptr);
    }

    void theTopScreenFillsTheAreaBelowTheBar()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        ui::NavigationBar *bar = stage.nav->navigationBar();
        QCOMPARE(bar->frame(), QRectF(0, 20, 375, 44));
        QCOMPARE(a->view()->frame(), QRectF(0, 64, 375, 603));
        // The bar's top at 20 plus its height of 44, which is also where the screen's view begins.
        QCOMPARE(stage.nav->navigationBarBottom(), 64.0);

        // The screen takes its new size at once, the bar slides away.
        stage.nav->setNavigationBarHiddenAnimated(true, true);
        // Checked without waiting, as the view has its full height while the bar is still on its
        // way out.
        QCOMPARE(a->view()->frame(), QRectF(0, 0, 375, 667));
        QTRY_VERIFY(!bar->isVisible());
        stage.nav->setNavigationBarHiddenAnimated(false, true);
        QCOMPARE(a->view()->frame(), QRectF(0, 64, 375, 603));
        QVERIFY(bar->isVisible());
        // The bar is visible from the start of the slide, but its position is right at the end,
        // hence the wait.
        QTRY_COMPARE(bar->pos(), QPoint(0, 20));
        stage.nav->setNavigationBarHidden(true);
        QVERIFY(!bar->isVisible());
        stage.nav->setNavigationBarHidden(false);
        QCOMPARE(bar->frame(), QRectF(0, 20, 375, 44));

        // A screen pushed later is loaded at its final size.
        QRectF sizeAtLoad;
        // Copies the frame during viewDidLoad, because looking after the push would not show
        // whether the size was already right while the screen was loading. SettingsScreen in the
        // gallery builds its table from these bounds.
        struct Probe : ui::ViewController
        {
            QRectF *seen;
            explicit Probe(QRectF *s) : seen(s) { }
            void viewDidLoad() override { *seen = view()->frame(); }
        };
        stage.nav->pushViewController(new Probe(&sizeAtLoad), false);
        QCOMPARE(sizeAtLoad, QRectF(0, 64, 375, 603));
    }

    void theDefaultBackButtonShowsThePreviousTitleAndPops()
    {
        auto *a = new RecordingController("首页", &m_log);
        Stage stage(a);
        ui::NavigationBar *bar = stage.nav->navigationBar();
        QVERIFY(!bar->backButton()); // the root has none
        QCOMPARE(bar->displayedTitle(), QString("首页"));

        auto *b = new RecordingController("详情", &m_log);
        stage.nav->pushViewController(b, false);
        QCOMPARE(bar->displayedTitle(), QString("详情"));
        QAbstractButton *back = bar->backButton();
        QVERIFY(back);
        QCOMPARE(back->text(), QString("首页"));

        // A screen's own left item replaces it; hiding it leaves nothing.
        auto *own = new QPushButton("<");
        own->resize(22, 20);
        b->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(own));
        QVERIFY(!bar->backButton());
        QVERIFY(own->isVisible());
        // An empty list means no left items of its own, so the default back button returns. This
        // differs from setHidesBackButton, which leaves the place empty.
        b->navigationItem()->setLeftBarButtonItems({});
        QVERIFY(bar->backButton());
        b->navigationItem()->setHidesBackButton(true);
        QVERIFY(!bar->backButton());
        b->navigationItem()->setHidesBackButton(false);

        take(m_log);
        // Asks the bar again instead of using `back`: the button has gone and come back several
        // times since that pointer was fetched.
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        // The pop by the button is waited for in two stages, first the shorter stack, then the
        // root's last call.
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        QTRY_COMPARE(m_log.last(), QString("首页:didAppear"));
    }

    void barItemsStandWhereThePhonePutsThem()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        ui::NavigationBar *bar = stage.nav->navigationBar();
        ui::NavigationItem *item = a->navigationItem();

        // A negative fixed space moves a side item toward the edge.
        auto *left = new ui::View(QRectF(0, 0, 22, 20));
        // The usual margin is 16, so the -10 puts the view at x = 6. It is centred in the bar's
        // height: (44 - 20) / 2 = 12.
        item->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(-10), new ui::BarButtonItem(left)});
        QCOMPARE(left->frame(), QRectF(6, 12, 22, 20));
        auto *right = new ui::View(QRectF(0, 0, 60, 30));
        auto *space = ui::BarButtonItem::fixedSpace(-5);
        // Right items are listed from the edge inward, so the space comes first and moves the view
        // behind it.
        item->setRightBarButtonItems({space, new ui::BarButtonItem(right)});
        // 375 - 16 + 5 - 60 = 304 for the left side of the view, and (44 - 30) / 2 = 7 for its
        // top.
        QCOMPARE(right->frame(), QRectF(375 - 16 + 5 - 60, 7, 60, 30));
        // Changing an item that is already on the bar has to lay the bar out again: the view moves
        // from 304 to 309 with no further call.
        space->setWidth(-10);
        QCOMPARE(right->frame().x(), 375 - 16 + 10 - 60.0);

        // A title view is centred on the bar.
        auto *title = new ui::View(QRectF(0, 0, 160, 30));
        item->setTitleView(title);
        // The centre is that of the whole bar, whatever the side items take up: (375 - 160) / 2 =
        // 107.5.
        QCOMPARE(title->frame(), QRectF((375 - 160) / 2.0, 7, 160, 30));
        // While a title view is set, the bar reports no title text, though the controller still
        // has its title "A".
        QCOMPARE(bar->displayedTitle(), QString());
        QCOMPARE(bar->displayedTitleView(), title);

        // A text item runs its action when tapped.
        int saved = 0;
        auto *save = new ui::BarButtonItem("保存", ui::BarButtonItem::Style::Plain, [&saved] { ++saved; });
        item->setRightBarButtonItem(save);
        // A text item has no view made by the test, so the bar is asked for the widget it shows
        // for the item.
        QWidget *button = bar->widgetForItem(save);
        QVERIFY(button && button->isVisible());
        QVERIFY(!right->isVisible()); // the replaced item's view left the bar
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(saved, 1);
        save->setEnabled(false);
        // Goes to the same button as before: the item passes its disabled state on to the widget,
        // and the count stays at 1.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(saved, 1);
    }

    void theBarShowsEachScreensItemsWhenItComesBack()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        auto *aView = new ui::View(QRectF(0, 0, 40, 30));
        a->navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(aView));
        auto *b = new RecordingController("B", &m_log);
        auto *bView = new ui::View(QRectF(0, 0, 40, 30));
        b->navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(bView));
        stage.nav->pushViewController(b, false);
        QVERIFY(bView->isVisible());
        QVERIFY(!aView->isVisible());
        stage.nav->popViewController(false);
        QVERIFY(aView->isVisible());
        // The view is back as a child of the bar, so swapping the items for B's has kept it alive.
        QCOMPARE(aView->parentWidget(), stage.nav->navigationBar());
    }

    void aDragFromTheLeftEdgePopsAndMarksTheDrag()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        auto *b = new RecordingController("B", &m_log);
        stage.nav->pushViewController(b, false);
        bool markSeen = false;
        // The mark is cleared when the drag is over, so it has to be read from inside the
        // callback. It tells a screen that it leaves by a drag and not by a button.
        b->onWillDisappear = [&] { markSeen = stage.nav->isDragBackInProgress(); };
        take(m_log);

        // Ends at x = 205, past the middle of the 375 wide screen, and completes the pop; the drag
        // of 60 in the next test does not.
        drag(&stage.window, QPoint(5, 300), 200);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        QTRY_VERIFY(!stage.nav->isInTransition());
        QVERIFY(markSeen);
        QVERIFY(!stage.nav->isDragBackInProgress()); // cleared once the screen has gone
        // The same four calls in the same order as for a pop by code.
        QCOMPARE(take(m_log), QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
        QCOMPARE(a->view()->frame(), QRectF(0, 64, 375, 603));
    }

    void aShortDragPutsTheScreenBack()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        auto *b = new RecordingController("B", &m_log);
        stage.nav->pushViewController(b, false);
        take(m_log);
        drag(&stage.window, QPoint(5, 300), 60);
        QTRY_COMPARE(b->view()->pos(), QPoint(0, 64));
        QCOMPARE(stage.nav->viewControllers().size(), 2);
        // Neither screen has been told anything, so the life cycle calls must wait until the drag
        // is known to end in a pop.
        QVERIFY(m_log.isEmpty());
        // The screen below is uncovered during the drag and has to be hidden again once the top
        // one has slid back.
        QTRY_VERIFY(!a->view()->isVisible());
    }

    void dragBackCanBeSwitchedOffPerScreenOrStack()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        QVERIFY(!stage.nav->isDragBackAllowed()); // nothing to go back to
        // Returns false when no drag back is possible, here because the root is alone.
        QVERIFY(!stage.nav->performDragBack());
        auto *b = new RecordingController("B", &m_log);
        stage.nav->pushViewController(b, false);
        QVERIFY(stage.nav->isDragBackAllowed());

        // First the switch of the screen, then that of the stack. Each is turned on again before
        // the next step, so that the refusal can come from one of them alone.
        b->setCanDragBack(false);
        drag(&stage.window, QPoint(5, 300), 250);
        QVERIFY(!stage.nav->performDragBack());
        QCOMPARE(stage.nav->viewControllers().size(), 2);
        b->setCanDragBack(true);

        stage.nav->setCanDragBack(false);
        drag(&stage.window, QPoint(5, 300), 250);
        QCOMPARE(stage.nav->viewControllers().size(), 2);
        stage.nav->setCanDragBack(true);

        bool markSeen = false;
        b->onWillDisappear = [&] { markSeen = stage.nav->isDragBackInProgress(); };
        // Stands in for the finger: it takes the same path, with the mark set, and B's
        // willDisappear has run by the time it returns.
        QVERIFY(stage.nav->performDragBack());
        QVERIFY(markSeen);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
    }

    void aTapNearTheEdgeIsStillATap()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        auto *b = new RecordingController("B", &m_log);
        stage.nav->pushViewController(b, false);
        auto *button = new QPushButton("x", b->view());
        button->setGeometry(0, 100, 60, 40);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The button covers y from 100 to 140 in its screen, which starts at 64 in the window, so
        // its middle is at 64 + 120 = 184. At x = 5 the press is also where a drag back may begin,
        // and the stack must still let the tap through.
        QTest::mouseClick(stage.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 64 + 120));
        QCOMPARE(clicked.count(), 1);
        // A drag that starts on the button pops without clicking it.
        drag(&stage.window, QPoint(5, 64 + 120), 200);
        QTRY_COMPARE(stage.nav->viewControllers().size(), 1);
        // Still the one click from before: once the press has become a drag, the button must not
        // count its release.
        QCOMPARE(clicked.count(), 1);
    }

    void setViewControllersReplacesTheStack()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        // `a` is deleted once it has left the stack, so its end is watched through a QPointer.
        QPointer<ui::ViewController> oldRoot(a);
        auto *x = new RecordingController("X", &m_log);
        auto *y = new RecordingController("Y", &m_log);
        take(m_log);
        stage.nav->setViewControllers({x, y});
        QCOMPARE(stage.nav->viewControllers(), QList<ui::ViewController *>({x, y}));
        // One move from the old top to the new one, as for a push. X lies below Y and takes no
        // part in it.
        QCOMPARE(take(m_log),
                 QStringList({"Y:didLoad", "A:willDisappear", "Y:willAppear", "A:didDisappear", "Y:didAppear"}));
        QVERIFY(!x->isViewLoaded()); // only the top is loaded
        QTRY_VERIFY(oldRoot.isNull());
        QVERIFY(stage.nav->navigationBar()->backButton());
        stage.nav->popViewController(false);
        // X loads now, on its first showing, which makes this pop five calls long and not four.
        QCOMPARE(take(m_log),
                 QStringList({"X:didLoad", "Y:willDisappear", "X:willAppear", "Y:didDisappear", "X:didAppear"}));
    }

    void aPoppedScreenLivesUntilItsRepliesAreIn()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        auto *b = new RecordingController("B", &m_log);
        stage.nav->pushViewController(b, false);
        QPointer<ui::ViewController> popped(b);
        net::PendingReplies *pending = net::PendingReplies::instance();
        // Registers the controller as still expecting a reply. Two entries are made, one for the
        // controller and one for a widget inside its view, and either must be enough to keep the
        // screen.
        pending->add(b);
        // A reply for a widget of the screen counts for the screen too.
        auto *field = new ui::View(b->view());
        pending->add(field);

        stage.nav->popViewController(true);
        QTRY_VERIFY(!stage.nav->isInTransition());
        QVERIFY(!b->navigationController()); // it has left the stack
        QTest::qWait(0);
        // processEvents() does not carry out deleteLater(), so these events are sent by hand.
        // Without that the check below would pass even if the deletion had already been asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!popped.isNull());

        // The first of the two is gone, yet the entry for `field` still holds the screen back.
        pending->remove(b);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!popped.isNull());
        pending->remove(field);
        // Nothing is pending now, and the deletion that was put off at the pop has to follow
        // without another call to the stack.
        QTRY_VERIFY(popped.isNull());
    }

    void aBorrowedScreenSurvivesLeaving()
    {
        // Declared before `stage`, so it is destroyed after it, and the shared controller outlives
        // the window.
        QObject owner;
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        // Having a parent of its own marks the controller as borrowed: the stack may show it but
        // must not delete it on leaving, unlike the screens made without one.
        auto *shared = new RecordingController("Shared", &m_log, &owner);
        stage.nav->pushViewController(shared, false);
        stage.nav->popViewController(false);
        // Gives a wrongly requested deletion the time to happen before the checks.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shared->parent(), &owner);
        QVERIFY(shared->isViewLoaded());
        // ... and can be shown again.
        stage.nav->pushViewController(shared, false);
        QCOMPARE(stage.nav->topViewController(), shared);
        QVERIFY(shared->view()->isVisible());
        stage.nav->popViewController(false);
    }

    void chartScreensTurnTheWindowThroughThePortraitFlags()
    {
        auto *a = new RecordingController("A", &m_log);
        Stage stage(a);
        ui::Application *app = ui::Application::sharedApplication();
        // Portrait only while the flag is set: the device turning changes nothing.
        app->setDeviceOrientation(ui::Orientation::LandscapeLeft);
        QCOMPARE(stage.window.interfaceOrientation(), ui::Orientation::Portrait);
        QCOMPARE(stage.window.size(), QSize(375, 667));

        // The flag is static and so holds for all navigation controllers, not just this one.
        ui::NavigationController::setIsPortrait(false);
        // The same orientation as before, given again now that the flag is off. The window has to
        // turn on this call although the value itself has not changed.
        app->setDeviceOrientation(ui::Orientation::LandscapeLeft);
        QCOMPARE(stage.window.interfaceOrientation(), ui::Orientation::LandscapeLeft);
        QCOMPARE(stage.window.size(), QSize(667, 375));
        // Landscape on system 8 has no status bar.
        QCOMPARE(a->view()->frame(), QRectF(0, 44, 667, 375 - 44));

        // Set back before the turn to portrait, and for the tests that follow in this class:
        // resetKit does it just between classes.
        ui::NavigationController::setIsPortrait(true);
        app->setDeviceOrientation(ui::Orientation::Portrait);
        QCOMPARE(stage.window.size(), QSize(375, 667));
        QCOMPARE(a->view()->frame(), QRectF(0, 64, 375, 603));
    }

private:
    // A member and not a local, so it outlives each test's Stage, and controllers that go down
    // with the window still have a valid log to write to.
    QStringList m_log;
};

ZELVARA_TEST(TestUiNavigation)
#include "tst_UiNavigation.moc"
