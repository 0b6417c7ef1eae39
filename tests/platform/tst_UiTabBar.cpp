/*
 * Drives a tab controller holding five navigation stacks through selection, bar hiding, badges,
 * rotation and replacement of its tabs. Each test builds its own window of tabs, and the screens
 * and the selection delegate write into one shared string log, so a single comparison checks both
 * which callbacks ran and in what order. Building the tabs already logs the first tab's
 * appearance, so a test that compares the log later has to take those entries out first. Selection
 * is reached by real clicks on the window, by the bar's own entry point or by setting the index
 * from code.
 */
#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

#include <QSignalSpy>
#include <QTest>

using uitest::RecordingController;
using uitest::take;

namespace {
// The comma expression registers the hook while statics are initialised and leaves 0 as the value;
// init() mentions the constant so that it counts as used.
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

class SelectionLog : public ui::TabBarControllerDelegate
{
public:
    // Must be set before the delegate is attached, since both callbacks write through it without a
    // check.
    QStringList *log = nullptr;
    bool allow = true;
    // Logs before it answers, so a refused selection still leaves its "should:" entry.
    bool tabBarControllerShouldSelectViewController(ui::TabBarController *tabs, ui::ViewController *c) override
    {
        *log << QString("should:%1").arg(tabs->viewControllers().indexOf(c));
        return allow;
    }
    void tabBarControllerDidSelectViewController(ui::TabBarController *tabs, ui::ViewController *c) override
    {
        *log << QString("did:%1").arg(tabs->viewControllers().indexOf(c));
    }
};

// Five tabs, each a navigation stack around a recording screen.
struct Tabs
{
    // The log must outlive this struct, as the screens keep writing to it while they are shown.
    explicit Tabs(QStringList *log)
    {
        const QStringList titles{"减肥", "交流", "消息", "发现", "我"};
        QList<ui::ViewController *> navs;
        for (int i = 0; i < titles.size(); ++i) {
            roots << new RecordingController(titles.at(i), log);
            auto *nav = new ui::NavigationController(roots.last());
            nav->setTabBarItem(new ui::TabBarItem(titles.at(i), ui::Image::placeholder(QSizeF(25, 25)),
                                                  ui::Image::placeholder(QSizeF(25, 25))));
            navs << nav;
        }
        controller = new ui::TabBarController;
        controller->setViewControllers(navs);
        window.setRootViewController(controller);
        window.makeKeyAndVisible();
    }
    ui::NavigationController *nav(int i) const
    {
        return qobject_cast<ui::NavigationController *>(controller->viewControllers().at(i));
    }
    // The item's rectangle is in the bar's coordinates while a click on the window handle needs
    // the window's: with the bar's top at 568 - 49 = 519, a point at y 24 in the bar is y 543 in
    // the window.
    QPoint itemCentre(int i)
    {
        ui::TabBar *bar = controller->tabBar();
        return bar->mapTo(&window, bar->itemRect(i).center().toPoint());
    }
    ui::Window window;
    ui::TabBarController *controller;
    QList<RecordingController *> roots;
};
} // namespace

class TestUiTabBar : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        sys::DeviceProfile profile;
        // The frames expected in the tests are worked out from this size.
        profile.screenSize = QSizeF(320, 568);
        sys::Device::setProfile(profile);
        m_log.clear();
    }

    void onlyTheSelectedTabAppears()
    {
        Tabs tabs(&m_log);
        QCOMPARE(take(m_log), QStringList({"减肥:didLoad", "减肥:willAppear", "减肥:didAppear"}));
        QCOMPARE(tabs.controller->selectedIndex(), 0);
        QCOMPARE(tabs.roots.at(0)->tabBarController(), tabs.controller);
        // The tab fills the window above the 49-point bar.
        QCOMPARE(tabs.controller->tabBar()->frame(), QRectF(0, 568 - 49, 320, 49));
        QCOMPARE(tabs.nav(0)->view()->frame(), QRectF(0, 0, 320, 568 - 49));
        // Below the top 64 points and above the bar, 568 - 49 - 64 = 455 points are left for the
        // screen.
        QCOMPARE(tabs.roots.at(0)->view()->frame(), QRectF(0, 64, 320, 568 - 49 - 64));
        zt::shoot(&tabs.window, "tabs");

        // From code: no question asked.
        SelectionLog delegate;
        delegate.log = &m_log;
        tabs.controller->setDelegate(&delegate);
        tabs.controller->setSelectedIndex(2);
        // The new screen loads and gets willAppear before the old one gets didDisappear. No
        // "should:" or "did:" entry shows up although the delegate is set.
        QCOMPARE(take(m_log), QStringList({"减肥:willDisappear", "消息:didLoad", "消息:willAppear", "减肥:didDisappear",
                                           "消息:didAppear"}));
        QVERIFY(!tabs.nav(0)->view()->isVisible());
        QCOMPARE(tabs.controller->tabBar()->selectedItem(), tabs.nav(2)->tabBarItem());
    }

    void aTapOnTheBarAsksTheDelegateFirst()
    {
        Tabs tabs(&m_log);
        SelectionLog delegate;
        delegate.log = &m_log;
        tabs.controller->setDelegate(&delegate);
        take(m_log);

        delegate.allow = false;
        QTest::mouseClick(tabs.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tabs.itemCentre(1));
        QCOMPARE(take(m_log), QStringList({"should:1"}));
        QCOMPARE(tabs.controller->selectedIndex(), 0);

        delegate.allow = true;
        QTest::mouseClick(tabs.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tabs.itemCentre(1));
        // The question comes before any screen is touched, and "did:1" only after the new screen
        // has appeared.
        QCOMPARE(take(m_log), QStringList({"should:1", "减肥:willDisappear", "交流:didLoad", "交流:willAppear",
                                           "减肥:didDisappear", "交流:didAppear", "did:1"}));
        QCOMPARE(tabs.controller->selectedIndex(), 1);
    }

    void theSelectedTabTappedAgainReturnsToItsRoot()
    {
        Tabs tabs(&m_log);
        auto *pushed = new RecordingController("详情", &m_log);
        // Pushed without animation, so the stack is two deep before the tabs are switched.
        tabs.nav(0)->pushViewController(pushed, false);
        tabs.controller->setSelectedIndex(1);
        tabs.controller->setSelectedIndex(0);
        QCOMPARE(tabs.nav(0)->topViewController(), pushed); // switching keeps each stack
        take(m_log);
        tabs.controller->selectTabFromBar(0);
        // Both checks wait, because the return to the root may still be running when the call
        // comes back.
        QTRY_COMPARE(tabs.nav(0)->viewControllers().size(), 1);
        QTRY_COMPARE(m_log.last(), QString("减肥:didAppear"));
    }

    void screensThatHideTheBottomBarHideIt()
    {
        Tabs tabs(&m_log);
        auto *pushed = new RecordingController("登录", &m_log);
        pushed->setHidesBottomBarWhenPushed(true);
        tabs.nav(4)->pushViewController(pushed, false); // not the selected tab: the bar stays
        QVERIFY(!tabs.controller->isTabBarHidden());
        tabs.controller->setSelectedIndex(4);
        QVERIFY(tabs.controller->isTabBarHidden());
        QVERIFY(!tabs.controller->tabBar()->isVisible());
        // With the bar gone the stack gets the full 568 points, and the pushed screen 568 - 64 =
        // 504 of them.
        QCOMPARE(tabs.nav(4)->view()->frame(), QRectF(0, 0, 320, 568));
        QCOMPARE(pushed->view()->frame(), QRectF(0, 64, 320, 568 - 64));

        tabs.nav(4)->popViewController(true);
        // The bar counts as shown as soon as the pop starts; the root's frame is checked only once
        // the transition has ended.
        QVERIFY(!tabs.controller->isTabBarHidden());
        QTRY_VERIFY(!tabs.nav(4)->isInTransition());
        QCOMPARE(tabs.roots.at(4)->view()->frame(), QRectF(0, 64, 320, 568 - 49 - 64));
        QVERIFY(tabs.controller->tabBar()->isVisible());

        auto *again = new RecordingController("设置", &m_log);
        again->setHidesBottomBarWhenPushed(true);
        tabs.nav(4)->pushViewController(again, true);
        QVERIFY(tabs.controller->isTabBarHidden());
        // Switches away right after an animated push: whether the bar is hidden follows the tab
        // now selected, not the one left behind.
        tabs.controller->setSelectedIndex(0);
        QVERIFY(!tabs.controller->isTabBarHidden());
    }

    void badgesAreKeptOnTheTabItems()
    {
        Tabs tabs(&m_log);
        ui::TabBarItem *item = tabs.nav(2)->tabBarItem();
        QSignalSpy changed(item, &ui::TabBarItem::changed);
        item->setBadgeValue("10");
        tabs.nav(1)->tabBarItem()->setBadgeValue("0");
        QCOMPARE(item->badgeValue(), QString("10"));
        // One signal only: the badge set on the neighbouring tab belongs to another item.
        QCOMPARE(changed.count(), 1);
        zt::shoot(&tabs.window, "tabs-badges");
        item->setBadgeValue(QString());
        QVERIFY(item->badgeValue().isEmpty());
        QCOMPARE(tabs.controller->tabBar()->items().at(2), item);
    }

    void anAppBarLaidOverThePlatformOneTakesTheTaps()
    {
        Tabs tabs(&m_log);
        ui::TabBar *bar = tabs.controller->tabBar();
        // In the bar's own coordinates, so it covers the full 320 by 49 points and the click on
        // the fourth item lands on it.
        auto *cover = new ui::View(QRectF(0, 0, 320, 49));
        cover->setBackgroundColor(QColor("#f9f9f9"));
        bar->addSubview(cover);
        QTest::mouseClick(tabs.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, tabs.itemCentre(3));
        QCOMPARE(tabs.controller->selectedIndex(), 0);
        // The app selects through the controller instead.
        tabs.controller->setSelectedIndex(3);
        QCOMPARE(tabs.controller->selectedViewController(), tabs.nav(3));
    }

    void theTabsShareOnePortraitFlag()
    {
        Tabs tabs(&m_log);
        QCOMPARE(tabs.controller->supportedInterfaceOrientations(), int(ui::OrientationMaskPortrait));
        // These flags are static and outlive the test's controllers, so both are set back below,
        // along with the orientation.
        ui::TabBarController::setIsPortrait(false);
        ui::NavigationController::setIsPortrait(false);
        ui::Application::sharedApplication()->setDeviceOrientation(ui::Orientation::LandscapeLeft);
        // Turned, the window is 568 by 320, which puts the bar's top at 320 - 49 = 271.
        QCOMPARE(tabs.window.size(), QSize(568, 320));
        QCOMPARE(tabs.controller->tabBar()->frame(), QRectF(0, 320 - 49, 568, 49));
        ui::TabBarController::setIsPortrait(true);
        ui::NavigationController::setIsPortrait(true);
        ui::Application::sharedApplication()->setDeviceOrientation(ui::Orientation::Portrait);
        QCOMPARE(tabs.window.size(), QSize(320, 568));
    }

    void replacingTheTabsDiscardsTheOldOnes()
    {
        Tabs tabs(&m_log);
        // One tab that was on screen and one that was never selected: both must be destroyed, and
        // a QPointer turns null when that happens.
        QPointer<ui::ViewController> oldFirst(tabs.nav(0));
        QPointer<ui::ViewController> oldSecond(tabs.nav(1));
        auto *fresh = new RecordingController("新", &m_log);
        take(m_log);
        tabs.controller->setViewControllers({fresh});
        QCOMPARE(take(m_log), QStringList({"减肥:willDisappear", "新:didLoad", "新:willAppear", "减肥:didDisappear",
                                           "新:didAppear"}));
        // Waits, since the old controllers need not be gone by the time the setter returns.
        QTRY_VERIFY(oldFirst.isNull() && oldSecond.isNull());
    }

private:
    // Emptied in init() before each test; as a member it outlives the tabs, which are local to a
    // test.
    QStringList m_log;
};

ZELVARA_TEST(TestUiTabBar)
#include "tst_UiTabBar.moc"
