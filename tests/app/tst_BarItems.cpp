/*
 * Checks how custom bar items are built and how they sit on a navigation item and in a real bar.
 * An integer picks the place: 0 is left, 1 the title, 2 right. A side item is a pair, a fixed
 * space followed by the button, while a title item is a holder view around the button. Most tests
 * install an item on a bare navigation item and read the result back; the last one puts it in a
 * window to measure where the button lands.
 */
#include "TestRegistry.h"

#include "app/widgets/CustomBarItem.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QTest>

// The navigation bar items: sizes, alignment, the fixed space and how they
// are installed on a navigation item.
class BarItemsTest : public QObject
{
    Q_OBJECT
private slots:
    // The application and the device profile are shared by all tests, so both go back to their
    // defaults first.
    void init()
    {
        ui::Application::sharedApplication()->reset();
        sys::Device::setProfile(sys::DeviceProfile());
    }

    // The place alone decides the size: 60 by 30 at the sides, 160 by 30 for the title. Side texts
    // lean toward their own edge, and only side items get a space.
    void textItemsTakeTheirSizeAndAlignmentFromTheirPlace_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("hasSpace");
        QTest::newRow("left") << 0 << QSizeF(60, 30) << int(ui::ContentHorizontalAlignment::Left) << true;
        QTest::newRow("title") << 1 << QSizeF(160, 30) << int(ui::ContentHorizontalAlignment::Center) << false;
        QTest::newRow("right") << 2 << QSizeF(60, 30) << int(ui::ContentHorizontalAlignment::Right) << true;
    }

    void textItemsTakeTheirSizeAndAlignmentFromTheirPlace()
    {
        QFETCH(int, type);
        QFETCH(QSizeF, size);
        QFETCH(int, alignment);
        QFETCH(bool, hasSpace);

        ui::NavigationItem navigationItem;
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "保存", Qt::white, 15, type);
        ui::Button *button = item->contentBarItem();
        QCOMPARE(button->frame(), QRectF(QPointF(0, 0), size));
        QCOMPARE(int(button->contentHorizontalAlignment()), alignment);
        QCOMPARE(button->titleForState(ui::ControlState::Normal), QString("保存"));
        QCOMPARE(button->titleColorForState(ui::ControlState::Normal), QColor(Qt::white));
        QCOMPARE(button->titleLabel()->font().pointSize(), 15.0);
        QCOMPARE(item->fixBarItem() != nullptr, hasSpace);
        // The navigation item owns what is installed on it, so these tests never delete the item
        // themselves.
        QCOMPARE(item->parent(), &navigationItem);
    }

    void aSideItemIsAFixedSpaceThenTheButtonAndTheOffsetMovesIt()
    {
        ui::NavigationItem navigationItem;
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "分享", Qt::white, 15, 2);
        const QList<ui::BarButtonItem *> right = navigationItem.rightBarButtonItems();
        QCOMPARE(right.size(), 2);
        QVERIFY(right.at(0)->isSpace());
        // The default offset is 10 and the space gets it as a negative width, hence -10.
        QCOMPARE(right.at(0)->width(), -10.0);
        QCOMPARE(right.at(1)->customView(), static_cast<QWidget *>(item->contentBarItem()));
        QVERIFY(navigationItem.leftBarButtonItems().isEmpty());

        item->setOffset(5);
        // The list was read before the offset changed, so this also shows that the existing space
        // is adjusted in place and not replaced by a new one.
        QCOMPARE(right.at(0)->width(), -5.0);
    }

    void aTitleItemIsAHolderOfTheButtonsSize()
    {
        ui::NavigationItem navigationItem;
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "减肥", Qt::white, 20, 1);
        ui::View *holder = item->titleHolder();
        QVERIFY(holder);
        QCOMPARE(navigationItem.titleView(), static_cast<QWidget *>(holder));
        // The button lives inside the holder, so the navigation item only has to know the holder.
        QCOMPARE(item->contentBarItem()->parentWidget(), static_cast<QWidget *>(holder));
        QCOMPARE(holder->frame(), QRectF(0, 0, 160, 30));

        // Holder and button have to change together; a button left at 160 by 30 would no longer
        // fill the title.
        item->setTitleViewSize(QSizeF(200, 44));
        QCOMPARE(holder->frame(), QRectF(0, 0, 200, 44));
        QCOMPARE(item->contentBarItem()->frame(), QRectF(0, 0, 200, 44));

        // A title item has no space to move.
        item->setOffset(5);
        QVERIFY(!item->fixBarItem());
        QCOMPARE(item->contentBarItem()->frame(), QRectF(0, 0, 200, 44));
        QVERIFY(navigationItem.leftBarButtonItems().isEmpty());
        QVERIFY(navigationItem.rightBarButtonItems().isEmpty());
    }

    void anImageItemShowsTheNamedPictureAtItsSize()
    {
        ui::NavigationItem navigationItem;
        CustomBarItem *item
            = NavigationItemCustomItem::setItemWithImage(&navigationItem, "nav_back", QSizeF(22, 20), 0);
        // An image item takes the size it is given, not the 60 by 30 of a text item on the same
        // side.
        QCOMPARE(item->contentBarItem()->frame(), QRectF(0, 0, 22, 20));
        const ui::Image image = item->contentBarItem()->imageForState(ui::ControlState::Normal);
        QCOMPARE(image.name(), QString("nav_back"));
        QVERIFY(!image.isPlaceholder());
        QCOMPARE(navigationItem.leftBarButtonItems().size(), 2);
    }

    void installingReplacesThatSideOnlyAndAnUnknownTypeChangesNothing()
    {
        ui::NavigationItem navigationItem;
        CustomBarItem *first = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "取消", Qt::white, 15, 0);
        NavigationItemCustomItem::setItemWithTitle(&navigationItem, "完成", Qt::white, 15, 2);
        CustomBarItem *second
            = NavigationItemCustomItem::setItemWithImage(&navigationItem, "nav_back", QSizeF(22, 20), 0);
        // The second item on the left replaces the first one's pair instead of adding to it, while
        // the right side keeps its own two entries.
        QCOMPARE(navigationItem.leftBarButtonItems(), second->items());
        QVERIFY(navigationItem.leftBarButtonItems() != first->items());
        QCOMPARE(navigationItem.rightBarButtonItems().size(), 2);

        const auto left = navigationItem.leftBarButtonItems();
        const auto right = navigationItem.rightBarButtonItems();
        // 3 is none of the three places, so the item is built but put nowhere.
        CustomBarItem *odd = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "x", Qt::white, 15, 3);
        QCOMPARE(navigationItem.leftBarButtonItems(), left);
        QCOMPARE(navigationItem.rightBarButtonItems(), right);
        QVERIFY(!navigationItem.titleView());
        // Still owned, so nothing leaks.
        QCOMPARE(odd->parent(), &navigationItem);

        // A side item offered as the title (or the other way round) is not
        // installed either.
        CustomBarItem *side = CustomBarItem::itemWithTitle("y", Qt::white, 15, 2);
        // The item was built for the right side, and the place asked for here has to match that;
        // otherwise nothing is installed.
        side->setItemWithNavigationItem(&navigationItem, 1);
        QVERIFY(!navigationItem.titleView());
        // Built directly and not installed, so it is up to the test to delete it.
        delete side;
        CustomBarItem *title = CustomBarItem::itemWithTitle("z", Qt::white, 15, 1);
        // A QPointer turns null when its object is destroyed, which lets the test see below
        // whether the holder went with its item.
        QPointer<ui::View> holder = title->titleHolder();
        title->setItemWithNavigationItem(&navigationItem, 0);
        QCOMPARE(navigationItem.leftBarButtonItems(), left);
        delete title;
        QVERIFY(holder.isNull()); // never installed: freed with its item
    }

    void theActionRunsOnATapWhileItsTargetLives()
    {
        ui::NavigationItem navigationItem;
        CustomBarItem *item = NavigationItemCustomItem::setItemWithTitle(&navigationItem, "保存", Qt::white, 15, 2);
        int untargeted = 0;
        int targeted = 0;
        auto *target = new QObject;
        // With no target given, the action is not bound to any other object and keeps running on
        // each tap.
        item->addTarget(nullptr, [&] { ++untargeted; });
        item->addTarget(target, [&] { ++targeted; });
        item->contentBarItem()->sendActionsForTouchUpInside();
        QCOMPARE(untargeted, 1);
        QCOMPARE(targeted, 1);
        // Deleting the target has to end its action only: the next tap brings the first counter to
        // 2 and leaves the second at 1.
        delete target;
        item->contentBarItem()->sendActionsForTouchUpInside();
        QCOMPARE(untargeted, 2);
        QCOMPARE(targeted, 1);
    }

    void inABarTheNegativeSpacePullsTheButtonTowardTheEdge()
    {
        auto *screen = new ui::ViewController;
        screen->setTitle("设置");
        auto *nav = new ui::NavigationController(screen);
        ui::Window window;
        window.setRootViewController(nav);
        window.makeKeyAndVisible();

        CustomBarItem *item
            = NavigationItemCustomItem::setItemWithTitle(screen->navigationItem(), "保存", Qt::white, 15, 2);
        ui::NavigationBar *bar = nav->navigationBar();
        // Lays the bar out again and returns the x just past the button. QRect::right() is the
        // last pixel inside, so 1 is added. A button without a widget gives -1, which the check on
        // flush catches.
        auto rightEdge = [&] {
            bar->layoutSubviews();
            QWidget *button = bar->widgetForItem(item->items().at(1));
            return button ? button->geometry().right() + 1 : -1;
        };
        // Offset 0 gives the starting position. The later values are compared with it, so the test
        // does not depend on the bar's width or margins.
        item->setOffset(0);
        const int flush = rightEdge();
        QVERIFY(flush > 0);
        item->setOffset(10); // the default -10
        QCOMPARE(rightEdge(), flush + 10);
        item->setOffset(5);
        // Going from 10 back to 5 moves the button inward again, so each offset counts from the
        // starting position and they do not add up.
        QCOMPARE(rightEdge(), flush + 5);
    }
};

ZELVARA_TEST(BarItemsTest)
#include "tst_BarItems.moc"
