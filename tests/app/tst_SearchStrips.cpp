// The search bars on the pink strip of the list screens: once she taps into
// one, its "取消" shows in white, system font 15, and reads on the pink (on
// 找朋友 it was the kit's blue).
#include "Pixels.h"
#include "Shots.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/FindFriendViewController.h"
#include "circles/TopicListViewController.h"
#include "diary/CatalogSearch.h"
#include "diary/FindFoodViewController.h"
#include "diary/FoodSearchViewController.h"
#include "diary/SportSearchViewController.h"

#include "app/util/Function.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"

#include <QTest>

#include <functional>

namespace {

// Pushes its screen and answers the screen's search bar.
using OpenBar = std::function<ui::SearchBar *(basescreen::Stage &stage)>;

// Pushes without animation, so the screen is in place on return. Calling view() makes sure that
// its view has been asked for before the caller reaches for the search bar. The concrete type is
// returned because searchBar() and search() belong to the single screens.
template <class Screen> Screen *push(basescreen::Stage &stage, Screen *screen, const QString &title)
{
    screen->setTitle(title);
    stage.nav->pushViewControllerAnimated(screen, false);
    screen->view();
    return screen;
}

// Pixels of `area` within `distance` of `color`.
int pixelsNear(const QImage &image, const QRect &area, const QColor &color, int distance)
{
    // Clipping to the image keeps the total below in step with the pixels that exist. An area
    // wholly outside gives an empty rectangle and a count of 0.
    const QRect inside = area.intersected(image.rect());
    // Counts by subtraction: in an area of 40 by 20, 800 pixels, with 780 of them apart from the
    // colour, 20 are near it.
    return inside.width() * inside.height() - zt::pixelsApartFrom(image, inside, color, distance);
}

} // namespace

// Lets the function type be a QTest data column and be fetched with QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(OpenBar)

class SearchStripsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
    }
    void cleanup()
    {
        // The lists' requests find no server here; their alerts go.
        for (ui::AlertView *alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndexAnimated(0, false);
        zt::FakeServices::reset();
    }

    void cancelReadsOnThePinkStrip_data()
    {
        QTest::addColumn<OpenBar>("open");
        QTest::newRow("find friends") << OpenBar([](basescreen::Stage &s) {
            return push(s, new FindFriendViewController, QStringLiteral("找朋友"))->searchBar();
        });
        QTest::newRow("topics") << OpenBar([](basescreen::Stage &s) {
            return push(s, new TopicListViewController, QStringLiteral("选择话题"))->searchBar();
        });
        QTest::newRow("food library") << OpenBar([](basescreen::Stage &s) {
            return push(s, new FindFoodViewController, QStringLiteral("食物库"))->searchBar();
        });
        // The two pickers hold their bar inside a search object, so these rows go through
        // search(), where the other screens answer the bar themselves.
        QTest::newRow("food picker") << OpenBar([](basescreen::Stage &s) {
            return push(s, new FoodSearchViewController, QStringLiteral("添加食物"))->search().searchBar();
        });
        QTest::newRow("sport picker") << OpenBar([](basescreen::Stage &s) {
            return push(s, new SportSearchViewController, QStringLiteral("添加运动"))->search().searchBar();
        });
    }
    void cancelReadsOnThePinkStrip()
    {
        QFETCH(OpenBar, open);
        basescreen::Stage stage(new RootViewController);
        ui::SearchBar *bar = open(stage);
        QVERIFY(bar);
        // The cancel button shows once the bar has the focus, so this must come before the wait
        // for it.
        QVERIFY(bar->becomeFirstResponder());
        ui::Button *cancel = bar->cancelButton();
        QTRY_VERIFY(cancel->isVisible());
        QCOMPARE(cancel->currentTitle(), QStringLiteral("取消"));
        QCOMPARE(cancel->currentTitleColor(), QColor(Qt::white));
        QCOMPARE(cancel->titleLabel()->font().pointSize(), 15.0);
        // What the window shows: white letters on the strip's pink.
        const QImage shown = stage.window.grab().toImage();
        // A grab of a dense screen has more pixels than the window has units. At a ratio of 2, a
        // button at (300, 20) starts at pixel (600, 40), so position and size are both scaled.
        // Without this the counts would be taken from the wrong part of the picture.
        // toAlignedRect() rounds outwards and so cuts off no edge of the button.
        const qreal scale = shown.devicePixelRatio();
        const QRectF area(cancel->mapTo(&stage.window, QPoint(0, 0)), cancel->size());
        const QRect pixels(QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect());
        // The letters are smoothed at their edges, hence a distance from white and not an exact
        // match. More than 10 such pixels must be there, while not one may come near the blue
        // below.
        QVERIFY(pixelsNear(shown, pixels, Qt::white, 60) > 10);
        QCOMPARE(pixelsNear(shown, pixels, QColor(0x00, 0x7a, 0xff), 90), 0);
        // The row's name becomes part of the picture's name with underscores for spaces: "find
        // friends" gives search_strip_find_friends.
        zt::shoot(&stage.window,
                  QStringLiteral("search_strip_%1").arg(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_')));
        bar->resignFirstResponder();
    }
};

ZELVARA_TEST(SearchStripsTest)
#include "tst_SearchStrips.moc"
