// The post screens' photo viewer used by taps alone, as a user does: a tap on
// a thumbnail opens it over the tabs, a tap on the photo closes it, and then
// the screen is hers again: the rows and the tabs take taps, and the window
// paints what changes.
#include "Pixels.h"
#include "TestRegistry.h"
#include "app/tst_BaseScreenHelpers.h"

#include "circles/QuanziShowViewController.h"
#include "circles/QuanziViewController.h"

#include "app/widgets/ImgScrollView.h"
#include "app/widgets/TapImageView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"

#include <QBuffer>
#include <QScreen>
#include <QTest>

namespace {

// Opens and closes the photo viewer from the feed or from a single post, with animations on and
// off, and then checks that the screen beneath is alive. Mouse clicks are sent to the native
// window, not to a widget, so Qt's own hit testing picks the receiver and a leftover layer on top
// would swallow them. Tabs builds the surrounding app, the fake server supplies two posts and a
// real picture, and screen grabs show whether repaints reach the window. The steps build on each
// other: the viewer must be gone before painting is checked.
QJsonObject weibo(int id, int photos, const QString &bigPhoto)
{
    QJsonArray images;
    for (int i = 0; i < photos; ++i)
        images.append(QJsonObject{{"Id", i + 1}, {"SmallImage", bigPhoto}, {"BigImage", bigPhoto}});
    // The id doubles as the day of the month after a fixed 0, so it has to stay between 1 and 9
    // for a valid date: id 2 gives 2015-03-02.
    return {{"Id", id},
            {"UserId", 7},
            {"Content", QStringLiteral("火锅 第%1条").arg(id)},
            {"Datetime", QStringLiteral("2015-03-0%1T10:00:00").arg(id)},
            {"UserBase", QJsonObject{{"Username", "小雨"}}},
            {"Images", images}};
}

enum class Opener { Feed, Detail };

// The point of a widget in its window.
QPoint inWindow(const QWidget *widget, const QPoint &local)
{
    // Clicks on the window handle need window coordinates, while widgets know their places in
    // their own.
    return widget->mapTo(widget->window(), local);
}

// The first thumbnail of a post's photos shown on the screen.
TapImageView *firstThumbnail(QWidget *screen)
{
    // A thumbnail that is hidden or still has no width cannot be tapped, so it is passed over;
    // callers wait until one qualifies.
    for (TapImageView *thumb : screen->findChildren<TapImageView *>())
        if (thumb->tag() == 5000 && thumb->isVisible() && thumb->width() > 0)
            return thumb;
    return nullptr;
}

// The five tabs as the app has them, each a navigation stack around a plain
// screen; the community tab is selected.
struct Tabs
{
    Tabs()
    {
        tabs = new RootTabBarController;
        QList<ui::ViewController *> navs;
        for (const char *title : {"减肥", "交流", "消息", "发现", "我"}) {
            auto *screen = new RootViewController;
            screen->setTitle(QString::fromUtf8(title));
            navs << new ui::NavigationController(screen);
        }
        // The stacks go in before the selection, as index 1 needs a stack to point to.
        tabs->setViewControllers(navs);
        tabs->setSelectedIndex(1);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }
    ui::NavigationController *nav(int tab) const
    {
        // The cast holds because the constructor puts nothing but navigation controllers into the
        // tabs.
        return static_cast<ui::NavigationController *>(tabs->viewControllers().at(tab));
    }
    ui::Window window;
    QPointer<RootTabBarController> tabs;
};

} // namespace

// Lets the enum be a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Opener)

class PhotoViewerTapsTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<zt::FakeServer> m_server;

    // What the window really shows (its last flushed picture).
    static QImage shown(QWidget *window)
    {
        // Grabs from the screen instead of rendering the widgets again: a fresh render would look
        // right even if the window had missed a repaint.
        return window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    }

private slots:
    void init()
    {
        basescreen::resetStage();
        basescreen::logIn();
        m_server = zt::FakeServices::serve();
        const QString bigPhoto = m_server->url("/big.png").toString();
        m_server->route("GET", "/api/Mobile_WeiBo", [bigPhoto](const zt::RecordedRequest &r) {
            // Post 1 has two photos to open; post 2, in row 1, has none, so a tap on that row
            // cannot land on a thumbnail. Later pages are empty.
            const QJsonArray items = r.queryValue("page") == "1"
                                         ? QJsonArray{QJsonObject{{"WeiBo", weibo(1, 2, bigPhoto)}},
                                                      QJsonObject{{"WeiBo", weibo(2, 0, bigPhoto)}}}
                                         : QJsonArray{};
            return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBos", items}}));
        });
        m_server->route("GET", "/api/Mobile_WeiBoReview", [bigPhoto](const zt::RecordedRequest &) {
            return zt::Reply::json(basescreen::ok(QJsonObject{{"WeiBo", weibo(1, 2, bigPhoto)},
                                                              {"IsFav", false},
                                                              {"IsLike", false},
                                                              {"Likes", QJsonArray{}},
                                                              {"Reviews", QJsonArray{}}}));
        });
        // A real PNG made in memory, so thumbnails and viewer have a picture to decode.
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        m_server->route("GET", "/big.png", zt::Reply::text(png, 200, "image/png"));
    }
    void cleanup()
    {
        m_server.reset();
        zt::FakeServices::reset();
    }

    void afterClosingTheViewerEveryTapLands_data()
    {
        QTest::addColumn<Opener>("opener");
        QTest::addColumn<bool>("animated");
        QTest::newRow("feed") << Opener::Feed << false;
        QTest::newRow("feed, animated") << Opener::Feed << true;
        QTest::newRow("post detail") << Opener::Detail << false;
        QTest::newRow("post detail, animated") << Opener::Detail << true;
    }
    void afterClosingTheViewerEveryTapLands()
    {
        QFETCH(Opener, opener);
        QFETCH(bool, animated);
        Tabs stage;
        QWidget *window = &stage.window;
        // Clicks and screen grabs need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ui::NavigationController *nav = stage.nav(1);
        RootViewController *screen = nullptr;
        if (opener == Opener::Feed) {
            screen = new QuanziViewController;
        } else {
            auto *detail = new QuanziShowViewController;
            detail->setWeiboId(1);
            screen = detail;
        }
        screen->setTitle(QStringLiteral("交流"));
        nav->pushViewControllerAnimated(screen, false);
        QTRY_VERIFY(firstThumbnail(screen->view()));
        // Handles events still pending, so the thumbnail's place is read after them.
        QCoreApplication::processEvents();

        const bool animations = ui::Animation::isEnabled();
        ui::Animation::setEnabled(animated);
        // The animation switch is global and a failing check returns early, so a destructor puts
        // the old value back for the tests that follow.
        struct Restore
        {
            bool on;
            ~Restore() { ui::Animation::setEnabled(on); }
        } restore{animations};

        // Open: a tap on the photo.
        TapImageView *thumb = firstThumbnail(screen->view());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(thumb, thumb->rect().center()));
        auto *viewer = opener == Opener::Feed ? &static_cast<QuanziViewController *>(screen)->photoViewer()
                                              : &static_cast<QuanziShowViewController *>(screen)->photoViewer();
        QTRY_VERIFY(viewer->isOpen());
        // Being open is not enough: the save button must have appeared too before the picture is
        // taken and the closing tap is sent.
        QTRY_VERIFY(!viewer->saveImgButton()->isHidden());
        zt::shoot(window, opener == Opener::Feed ? "photo_viewer_feed_open" : "photo_viewer_detail_open");

        // Close: a tap on the photo. While it fades, the rows already take
        // taps; once gone, the screen shows again.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(160, 240));
        // Taps row 1, post 2, and waits for its screen as the third on the stack. The row's
        // rectangle is in content coordinates, so the scroll offset is taken off. The cast fits
        // the feed alone, hence the checks of `opener` at both calls. A failed wait returns from
        // this lambda but not from the test, so callers ask currentTestFailed().
        auto tapRow = [&] {
            ui::TableView *table = static_cast<QuanziViewController *>(screen)->tableView();
            const QRectF row = table->rectForRowAtIndexPath({0, 1}).translated(-table->contentOffset());
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              inWindow(table, QPoint(int(row.center().x()), int(row.top()) + 20)));
            QTRY_COMPARE(nav->viewControllers().size(), 3);
        };
        if (animated && opener == Opener::Feed) {
            // The viewer must still be fading here, or the tap would not show that rows respond
            // during the fade.
            QVERIFY(viewer->isOpen());
            tapRow();
            if (QTest::currentTestFailed())
                return;
        }
        QTRY_VERIFY(!viewer->isOpen());
        QTRY_VERIFY(!viewer->page(0));
        zt::shoot(window, opener == Opener::Feed ? "photo_viewer_feed_closed" : "photo_viewer_detail_closed");

        // The window paints what changes on the screen beneath.
        ui::View *top = nav->topViewController()->view();
        const QRect area(QPoint(0, 200), QSize(window->width(), 80));
        // Turns the window area into the top view's coordinates: if that view began 64 down the
        // window, the strip at 200 would sit at 136 within it.
        auto *paint = new ui::View(QRectF(area.translated(-inWindow(top, QPoint()))));
        paint->setBackgroundColor(QColor(200, 0, 0));
        top->addSubview(paint);
        const int pixels = area.width() * area.height();
        // More than half of the strip must come out in the new colour. At a width of 320 that is
        // over 12800 of 25600 pixels, so something drawn over a small part does no harm.
        QTRY_VERIFY(pixels - zt::pixelsApartFrom(shown(window), area, paint->backgroundColor(), 60) > pixels / 2);
        // Removed before the next taps, since it could lie over the row and take them.
        delete paint;

        // A row of the feed opens its post (which hides the tabs: back first).
        if (!animated && opener == Opener::Feed) {
            tapRow();
            if (QTest::currentTestFailed())
                return;
        }
        // Both feed cases have a post open by now; the detail cases stay at two screens and pop
        // nothing.
        if (nav->viewControllers().size() == 3)
            nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!stage.tabs->tabBar()->isHidden());

        // A tab takes its tap.
        ui::TabBar *bar = stage.tabs->tabBar();
        // Tab 1 was selected from the start, so an index of 3 can come from this tap.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          inWindow(bar, bar->itemRect(3).center().toPoint()));
        QTRY_COMPARE(stage.tabs->selectedIndex(), 3);
    }
};

ZELVARA_TEST(PhotoViewerTapsTest)

#include "tst_PhotoViewerTaps.moc"
