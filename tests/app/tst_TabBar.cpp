/*
 * Runs the app's main tab controller as the root of a window and checks its tabs, its own button
 * bar, badges, stack handling, lock check, rotation and centre button. Most tests build the screen
 * through Tabs, send button actions straight to the bar and read the result from the controllers
 * and the bar's tagged views. The bar is built when the window shows the controller, so tests that
 * need something set beforehand create the controller by hand. Screen size, refresh marks,
 * passcode and orientation flags outlive a single test, which is why the phone is reset before
 * each one.
 */
#include "TestRegistry.h"
#include "tst_LaunchHelpers.h"

#include "account/MyViewController.h"
#include "app/util/Function.h"
#include "shell/RootTabBarController.h"
#include "app/screens/RootViewController.h"
#include "circles/TopicViewController.h"
#include "discover/FindViewController.h"
#include "messages/MessageViewController.h"
#include "plans/RenwuDefaultViewController.h"
#include "platform/ui/Badge.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

#include <QTest>

namespace {

// The main tabs as the window's root, on screen.
struct Tabs
{
    // Once the window is visible the bar and its buttons exist, so the helpers below can index
    // them straight away.
    Tabs()
    {
        tabs = new RootTabBarController;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    // Gives null if the tab holds something other than a navigation controller. The index must be
    // 0 to 4.
    ui::NavigationController *nav(int tab) const
    {
        return qobject_cast<ui::NavigationController *>(tabs->viewControllers().at(tab));
    }
    ui::Button *button(int tab) const { return tabs->buttons().at(tab); }
    // Fires the button's action directly, without mouse events, so neither the window's exposure
    // nor the button's position matters.
    void tap(int tab) const { button(tab)->sendActionsForTouchUpInside(); }
    void setBadge(int tab, const QString &value) const
    {
        // The value is kept on the tab's item; the bar's setBadge() then draws what the items
        // hold.
        nav(tab)->tabBarItem()->setBadgeValue(value);
        tabs->setBadge();
    }
    // Null when the button has no badge, which is how tests check that one was removed.
    ui::View *badge(int tab) const { return button(tab)->viewWithTag(MyUITabBar::kBadgeTag); }

    ui::Window window;
    // Does not own the controller and reads null once that is destroyed.
    QPointer<RootTabBarController> tabs;
};

class PushedScreen : public RootViewController
{
public:
    // Keeps the tab bar in place while this screen is on top, as the tests go on tapping tabs with
    // screens pushed.
    PushedScreen() { setHidesBottomBarWhenPushed(false); }
};

} // namespace

// The main tab screen and its own tab bar.
class TabBarTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Tests for another screen
    // size call resetPhone again with that size.
    void init() { launchtest::resetPhone(); }

    void theFiveTabsHoldTheSubsystemRoots()
    {
        Tabs t;
        // Two lists because the last tab differs: its item reads "我" while its screen is titled
        // "我的".
        const QStringList itemTitles{"减肥", "交流", "消息", "发现", "我"};
        const QStringList screenTitles{"减肥", "交流", "消息", "发现", "我的"};
        QCOMPARE(t.tabs->viewControllers().size(), 5);
        for (int i = 0; i < 5; ++i) {
            ui::NavigationController *nav = t.nav(i);
            QVERIFY(nav);
            QCOMPARE(nav->tabBarItem()->title(), itemTitles.at(i));
            QCOMPARE(nav->viewControllers().size(), 1);
            QCOMPARE(nav->viewControllers().first()->title(), screenTitles.at(i));
            // Picture names count from 1 and the selected form ends in an underscore: tab 0 uses
            // tabbar1 and tabbar1_.
            QCOMPARE(nav->tabBarItem()->image().name(), QString("tabbar%1").arg(i + 1));
            QCOMPARE(nav->tabBarItem()->selectedImage().name(), QString("tabbar%1_").arg(i + 1));
            QVERIFY(!nav->tabBarItem()->image().isPlaceholder());
            QVERIFY(!nav->tabBarItem()->selectedImage().isPlaceholder());
        }
        QVERIFY(qobject_cast<RenwuDefaultViewController *>(t.nav(0)->viewControllers().first()));
        QVERIFY(qobject_cast<TopicViewController *>(t.nav(1)->viewControllers().first()));
        QVERIFY(qobject_cast<MessageViewController *>(t.nav(2)->viewControllers().first()));
        QVERIFY(qobject_cast<FindViewController *>(t.nav(3)->viewControllers().first()));
        QVERIFY(qobject_cast<MyViewController *>(t.nav(4)->viewControllers().first()));
        QCOMPARE(t.tabs->tab1Nav(), t.nav(0));
        QCOMPARE(t.tabs->tab5Nav(), t.nav(4));
        // The controller is its own delegate. The cast turns it into the same base pointer type,
        // so that like addresses are compared.
        QCOMPARE(t.tabs->delegate(), static_cast<ui::TabBarControllerDelegate *>(t.tabs.data()));
        QVERIFY(!t.tabs->checkLockscreen());
        QCOMPARE(t.tabs->currentSelectedIndex(), 0);
        QCOMPARE(t.tabs->selectedIndex(), 0);
    }

    void theButtonsShareTheScreenWidth_data()
    {
        // The five buttons split the width evenly: 320 / 5 = 64 and 375 / 5 = 75.
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("buttonWidth");
        QTest::newRow("320") << qreal(320) << qreal(64);
        QTest::newRow("375") << qreal(375) << qreal(75);
    }

    void theButtonsShareTheScreenWidth()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, buttonWidth);
        // The size has to be set before the tabs are built, since the bar is laid out for the
        // screen it finds.
        launchtest::resetPhone(QSizeF(width, width == 320 ? 568 : 667));
        Tabs t;
        ui::View *background = t.tabs->backgroundView();
        QVERIFY(background);
        QCOMPARE(background->frame(), QRectF(0, 0, width, 49));
        QCOMPARE(background->backgroundColor(), QColor("#f9f9f9"));
        QCOMPARE(background->parentWidget(), t.tabs->tabBar());

        const QStringList titles{"减肥", "交流", "消息", "发现", "我"};
        QCOMPARE(t.tabs->buttons().size(), 5);
        for (int i = 0; i < 5; ++i) {
            ui::Button *button = t.button(i);
            QCOMPARE(button->tag(), i);
            QCOMPARE(button->frame(), QRectF(buttonWidth * i, 0, buttonWidth, 49));
            auto *picture = qobject_cast<ui::ImageView *>(button->viewWithTag(MyUITabBar::kImageTag));
            QVERIFY(picture);
            // The picture is centred across the button: (64 - 24) / 2 = 20 on the narrow screen,
            // 25.5 on the wide one.
            QCOMPARE(picture->frame(), QRectF((buttonWidth - 24) / 2, 10, 24, 24));
            // The first tab is selected at the start, so its button alone carries the underscore
            // picture, and below the pink title.
            QCOMPARE(picture->image().name(), QString("tabbar%1").arg(i + 1) + (i == 0 ? "_" : ""));
            auto *title = qobject_cast<ui::Label *>(button->viewWithTag(MyUITabBar::kTitleTag));
            QVERIFY(title);
            QCOMPARE(title->frame(), QRectF(0, 35, buttonWidth, 10));
            QCOMPARE(title->text(), titles.at(i));
            QCOMPARE(title->font().pointSize(), qreal(10));
            QCOMPARE(title->textColor(), QColor(i == 0 ? "#ff527b" : "#8a8a8a"));
        }
        // The selection background sits on the first button.
        QTRY_COMPARE(t.tabs->slideView()->frame(), t.button(0)->frame());
        zt::shoot(&t.window, QStringLiteral("tabs_%1").arg(width));
    }

    // On 320 a number's right edge is at 64 - 8 = 56; on 375 it is at 75 - 13 = 62. A dot sits 4
    // points further left and 3 lower than a number on the same screen.
    void badgesSitByTheButtonWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPointF>("shift"); // from the button's top-right corner
        QTest::newRow("320 number") << qreal(320) << "12" << QPointF(-8, 3);
        QTest::newRow("320 dot") << qreal(320) << "0" << QPointF(-12, 6);
        QTest::newRow("375 number") << qreal(375) << "3" << QPointF(-13, 3);
        QTest::newRow("375 dot") << qreal(375) << "0" << QPointF(-17, 6);
    }

    void badgesSitByTheButtonWidth()
    {
        QFETCH(qreal, width);
        QFETCH(QString, value);
        QFETCH(QPointF, shift);
        launchtest::resetPhone(QSizeF(width, width == 320 ? 568 : 667));
        Tabs t;
        t.setBadge(2, value);
        auto *badge = qobject_cast<ui::Badge *>(t.badge(2));
        QVERIFY(badge);
        QCOMPARE(badge->badgeText(), value);
        QVERIFY(badge->isVisible());
        // The value "0" stands for a dot without a number; it does not mean that there is no
        // badge.
        QCOMPARE(badge->isDot(), value == QLatin1String("0"));
        const qreal buttonWidth = width / 5;
        const QRectF frame = badge->frame();
        // The right edge is checked and not the left, so the expected place does not depend on how
        // wide the badge is.
        QCOMPARE(frame.right(), buttonWidth + shift.x());
        QCOMPARE(frame.top(), shift.y());
        if (badge->isDot())
            QCOMPARE(frame.size(), QSizeF(10, 10));
        else
            QCOMPARE(frame.height(), qreal(18));
        // One badge per button, whatever the number of redraws.
        t.tabs->setBadge();
        // Redrawing must replace the old badge. A second one on top would look the same on screen,
        // so the children are counted.
        QCOMPARE(t.button(2)->findChildren<ui::Badge *>().size(), 1);
        QVERIFY(!t.badge(1));
    }

    void noBadgeValueRemovesTheBadge()
    {
        Tabs t;
        t.setBadge(1, QStringLiteral("0"));
        t.setBadge(2, QStringLiteral("7"));
        t.setBadge(4, QStringLiteral("0"));
        zt::shoot(&t.window, QStringLiteral("tabs_badges"));
        QVERIFY(t.badge(1) && t.badge(2) && t.badge(4));
        // A null string clears the badge. The "0" on the neighbouring tabs is a value and keeps
        // its dot through the same redraw.
        t.setBadge(2, QString());
        QVERIFY(!t.badge(2));
        QVERIFY(t.badge(1));
        QVERIFY(t.badge(4));
    }

    void badgesSetBeforeTheBarExistsShowWhenItIsBuilt()
    {
        auto *tabs = new RootTabBarController;
        tabs->viewControllers().at(3)->tabBarItem()->setBadgeValue(QStringLiteral("0"));
        // No buttons exist yet, so this call has nothing to draw on. The value must wait on the
        // item until the window builds the bar.
        tabs->setBadge();
        ui::Window window;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QVERIFY(tabs->buttons().at(3)->viewWithTag(MyUITabBar::kBadgeTag));
    }

    void aSecondTapReturnsTheTabToItsRoot()
    {
        Tabs t;
        ui::NavigationController *nav = t.nav(0);
        nav->pushViewControllerAnimated(new PushedScreen, false);
        // Two screens are pushed so that going back to the root, which leaves 1, can be told from
        // going back one screen, which leaves 2.
        nav->pushViewControllerAnimated(new PushedScreen, false);
        QCOMPARE(nav->viewControllers().size(), 3);
        t.tap(0);
        // The way back may be animated, so the stack is polled.
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(t.tabs->selectedIndex(), 0);
    }

    void eachTabKeepsItsOwnStack()
    {
        Tabs t;
        t.nav(0)->pushViewControllerAnimated(new PushedScreen, false);
        // A tap on another tab switches to it. Going back to the root is kept for a tap on the tab
        // already selected, so both stacks still hold 2 screens below.
        t.tap(2);
        QCOMPARE(t.tabs->selectedIndex(), 2);
        QCOMPARE(t.tabs->currentSelectedIndex(), 2);
        t.nav(2)->pushViewControllerAnimated(new PushedScreen, false);
        t.tap(0);
        QCOMPARE(t.tabs->selectedIndex(), 0);
        QCOMPARE(t.nav(0)->viewControllers().size(), 2);
        QCOMPARE(t.nav(2)->viewControllers().size(), 2);
        // Only the chosen button is highlighted, and the background follows it.
        for (int i = 0; i < 5; ++i) {
            auto *title = qobject_cast<ui::Label *>(t.button(i)->viewWithTag(MyUITabBar::kTitleTag));
            QCOMPARE(title->textColor(), QColor(i == 0 ? "#ff527b" : "#8a8a8a"));
        }
        t.tap(3);
        // Polled because the background may slide to the button and arrive after the tap returns.
        QTRY_COMPARE(t.tabs->slideView()->frame(), t.button(3)->frame());
        auto *picture = qobject_cast<ui::ImageView *>(t.button(3)->viewWithTag(MyUITabBar::kImageTag));
        QCOMPARE(picture->image().name(), QString("tabbar4_"));
    }

    void aSelectionFromCodeIsNotTakenForASecondTap()
    {
        Tabs t;
        t.nav(0)->pushViewControllerAnimated(new PushedScreen, false);
        // A selection from code must update currentSelectedIndex too. If it stayed at 0, the tap
        // on tab 0 below would pass for a second tap and cut its stack from 2 to 1.
        t.tabs->setSelectedIndex(4);
        QCOMPARE(t.tabs->currentSelectedIndex(), 4);
        // Back to the first tab by a tap: its stack is kept.
        t.tap(0);
        QCOMPARE(t.tabs->selectedIndex(), 0);
        QCOMPARE(t.nav(0)->viewControllers().size(), 2);
    }

    void aRefusingDelegateKeepsTheTab()
    {
        struct Refusing : ui::TabBarControllerDelegate
        {
            bool tabBarControllerShouldSelectViewController(ui::TabBarController *, ui::ViewController *) override
            {
                return false;
            }
        } refusing;
        // Declared after the refusing delegate and so destroyed before it; the delegate outlives
        // the tabs that point to it.
        Tabs t;
        t.tabs->setDelegate(&refusing);
        t.tap(3);
        QCOMPARE(t.tabs->selectedIndex(), 0);
        // Both indexes must stay. If just this one moved, a later tap on tab 3 would be mistaken
        // for a second tap.
        QCOMPARE(t.tabs->currentSelectedIndex(), 0);
        // Puts back the usual arrangement, in which the controller is its own delegate.
        t.tabs->setDelegate(t.tabs.data());
    }

    void tabRootsRebuildOnceAfterEachRefreshMark()
    {
        // Marks the tabs before they are built. A marked root rebuilds when it is next shown, so
        // the home screen has built once and the last tab not at all until it is tapped.
        SaveData::setAllTabbarNeedRefresh();
        Tabs t;
        auto *home = qobject_cast<RenwuDefaultViewController *>(t.nav(0)->viewControllers().first());
        auto *me = qobject_cast<MyViewController *>(t.nav(4)->viewControllers().first());
        QCOMPARE(home->contentBuildCount(), 1);
        QCOMPARE(me->dataListBuildCount(), 0);
        t.tap(4);
        QCOMPARE(me->dataListBuildCount(), 1);
        t.tap(0);
        t.tap(4);
        // The first visit used up the mark, so coming back does not rebuild.
        QCOMPARE(me->dataListBuildCount(), 1);
        QCOMPARE(home->contentBuildCount(), 1);
        SaveData::setAllTabbarNeedRefresh();
        // The new mark was set while the last tab was in front. Showing the home screen again
        // takes it there from 1 build to 2.
        t.tap(0);
        QCOMPARE(home->contentBuildCount(), 2);
    }

    void theTaskHomeTakesTheLockCheckOnce()
    {
        launchtest::storePasscode();
        auto lock = launchtest::installLock();
        auto *tabs = new RootTabBarController;
        // Must be set before the window shows the tabs, because the home screen takes the check
        // when it first appears. This is why Tabs is not used here.
        tabs->setCheckLockscreen(true);
        ui::Window window;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // The flag is cleared as the check is taken, which keeps later visits to the tab from
        // locking again.
        QVERIFY(!tabs->checkLockscreen());
        QCOMPARE(lock->calls, QStringList{"show"});
        // Coming back to the tab does not lock again.
        tabs->buttons().at(1)->sendActionsForTouchUpInside();
        tabs->buttons().at(0)->sendActionsForTouchUpInside();
        QCOMPARE(lock->calls, QStringList{"show"});
    }

    // The first row meets the three conditions; each of the others drops a single one, so a
    // failure names the condition that was ignored.
    void theLockCheckNeedsAPasscodeAndAnEndedTimer_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("timerEnded");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("armed, stored, ended") << true << true << true << true;
        QTest::newRow("not armed") << true << true << false << false;
        QTest::newRow("no passcode") << false << true << true << false;
        QTest::newRow("timer running") << true << false << true << false;
    }

    void theLockCheckNeedsAPasscodeAndAnEndedTimer()
    {
        QFETCH(bool, stored);
        QFETCH(bool, timerEnded);
        QFETCH(bool, armed);
        QFETCH(bool, shown);
        // The "no passcode" row counts on the reset in init() to clear what earlier rows stored.
        if (stored)
            launchtest::storePasscode();
        auto lock = launchtest::installLock();
        lock->timerEnded = timerEnded;
        auto *tabs = new RootTabBarController;
        tabs->setCheckLockscreen(armed);
        ui::Window window;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QCOMPARE(lock->calls.contains("show"), shown);
        // The flag is used up even when the lock is not shown: a running timer skips this check
        // and does not put it off.
        QVERIFY(!tabs->checkLockscreen());
    }

    void chartScreensTurnTheAppToLandscapeAndBack()
    {
        Tabs t;
        ui::Application *application = ui::Application::sharedApplication();
        // Portrait only while the flags are set.
        application->setDeviceOrientation(ui::Orientation::LandscapeLeft);
        QCOMPARE(t.window.interfaceOrientation(), ui::Orientation::Portrait);

        // A chart screen clears both flags and turns the device.
        ui::TabBarController::setIsPortrait(false);
        ui::NavigationController::setIsPortrait(false);
        QCOMPARE(t.tabs->supportedInterfaceOrientations(), int(ui::OrientationMaskLandscape));
        // The device already lies to the left, so turning it to the right is a real change.
        application->setDeviceOrientation(ui::Orientation::LandscapeRight);
        QCOMPARE(t.window.interfaceOrientation(), ui::Orientation::LandscapeRight);
        // The window's frame turns with the interface: 375 by 667 becomes 667 by 375.
        QCOMPARE(t.window.frame().size(), QSizeF(667, 375));
        // Portrait is refused meanwhile.
        application->setDeviceOrientation(ui::Orientation::Portrait);
        QCOMPARE(t.window.interfaceOrientation(), ui::Orientation::LandscapeRight);

        // Leaving it sets both again and turns back.
        ui::TabBarController::setIsPortrait(true);
        ui::NavigationController::setIsPortrait(true);
        // The same orientation that was refused above; with the flags set again it now takes
        // effect.
        application->setDeviceOrientation(ui::Orientation::Portrait);
        QCOMPARE(t.window.interfaceOrientation(), ui::Orientation::Portrait);
        QCOMPARE(t.window.frame().size(), QSizeF(375, 667));
        QCOMPARE(t.tabs->supportedInterfaceOrientations(), int(ui::OrientationMaskPortrait));
    }

    void theCentreButtonSelectsTheMiddleTab()
    {
        auto *tabs = new RootTabBarController;
        // Two plain colours, so that comparing the images below can tell the normal one from the
        // selected one.
        const ui::Image normal = Function::createImageWithColor(Qt::red, QSizeF(60, 60));
        const ui::Image selected = Function::createImageWithColor(Qt::blue, QSizeF(60, 60));
        tabs->setCenterTabBarImage(normal);
        tabs->setCenterTabBarSelectImage(selected);
        ui::Window window;
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        ui::Button *centre = tabs->centerButton();
        QVERIFY(centre);
        // A picture taller than the bar is raised by half the difference.
        QCOMPARE(centre->frame(), QRectF((375 - 60) / 2.0, (49 - 60) / 2.0 - (60 - 49) / 2.0, 60, 60));
        centre->sendActionsForTouchUpInside();
        QCOMPARE(tabs->selectedIndex(), 2);
        // Selection swaps the picture held for the Normal state, so that is the state to read here
        // and after leaving the tab.
        QVERIFY(centre->imageForState(ui::ControlState::Normal) == selected);
        tabs->buttons().at(0)->sendActionsForTouchUpInside();
        QVERIFY(centre->imageForState(ui::ControlState::Normal) == normal);
    }
};

ZELVARA_TEST(TabBarTest)
#include "tst_TabBar.moc"
