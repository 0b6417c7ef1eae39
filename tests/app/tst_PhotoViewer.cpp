// The photo viewer: thumbnails that report taps, the full-screen view's
// fitting and zoom, and opening from a thumbnail and closing on a tap the
// way the community screens do it, with the big photo from a fake server.
#include "Pngs.h"
#include "TestRegistry.h"
#include "Shots.h"

#include "FakeServer.h"
#include "app/store/AFLocalImageCache.h"
#include "app/widgets/ImgScrollView.h"
#include "app/widgets/TapImageView.h"
#include "app/widgets/WebImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// A photo of the size in points with a diagonal gradient, so a screenshot
// shows which way up and how much of it is visible.
QImage photo(const QSize &size, const QColor &from, const QColor &to)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    // A QImage made from a size starts with undefined pixels, so the gradient has to cover the
    // whole rectangle before anything is drawn over it.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(QRectF(image.rect()).adjusted(20, 20, -20, -20));
    return image;
}

using zt::pngBytes;

// Compares by absolute distance, since the expected rectangles are written to four decimals:
// 133.3333 for 133.33333... is off by about 0.00003, well inside 0.01.
bool fuzzyRect(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01 && qAbs(a.width() - b.width()) < 0.01
           && qAbs(a.height() - b.height()) < 0.01;
}

// A post's page in small: a photo grid of thumbnails; a tap opens the
// viewer over the page, a tap on the viewer shrinks it back and closes it.
class PostPage : public QObject,
                 public TapImageViewDelegate,
                 public ImgScrollViewDelegate
{
public:
    // The big photos' addresses, and their proportions for the thumbnails.
    PostPage(const QStringList &bigPhotos, const QList<QSize> &sizes) : bigPhotos(bigPhotos)
    {
        root.setFrame(QRectF(0, 0, 320, 480));
        root.setBackgroundColor(QColor("#f5f0eb"));
        auto *text = new ui::Label(QRectF(10, 20, 300, 40));
        text->setText(QStringLiteral("今天的晚餐"));
        root.addSubview(text);
        for (int i = 0; i < bigPhotos.size(); ++i) {
            // Thumbnails are 70 wide with a gap of 4, so they start at x 10, 84 and so on. The
            // tests click at these positions plus 35, the middle of a thumbnail.
            auto *thumb = new TapImageView(QRectF(10 + 74 * i, 70, 70, 70));
            // The tag carries the photo's index: tappedWithObject() subtracts the same 5000 to
            // find the address, so the two must change together.
            thumb->setTag(5000 + i);
            thumb->setT_delegate(this);
            thumb->setIdentifier(this);
            // A quarter of the big photo in each direction keeps its proportions: 400 x 1200
            // becomes 100 x 300. The viewer can therefore fit the thumbnail exactly where the big
            // photo will go.
            thumb->setImage(ui::Image(photo(sizes.at(i) / 4, QColor::fromHsv(30 * i, 180, 230), Qt::darkBlue)));
            root.addSubview(thumb);
        }
    }

    // Stacks a black backdrop and then the viewer over the page; the order of the addSubview calls
    // keeps the photo above the black. The viewer starts out with its picture on the thumbnail,
    // and only the last call moves it to the fitted place.
    void tappedWithObject(TapImageView *thumb) override
    {
        tapped << thumb->tag();
        backdrop = new ui::View(root.bounds());
        backdrop->setBackgroundColor(Qt::black);
        backdrop->setAlpha(0);
        root.addSubview(backdrop);
        viewer = new ImgScrollView(root.bounds());
        root.addSubview(viewer);
        // The thumbnail's frame can be used unconverted because the thumbnail lies directly in
        // root and the viewer covers root's bounds from the same origin. This is also the place
        // the photo returns to on closing.
        viewer->setContentWithFrame(thumb->frame());
        viewer->setImageWithURLPlaceholderImage(bigPhotos.at(thumb->tag() - 5000), thumb->image());
        viewer->setI_delegate(this);
        // The opening animation: the photo grows from the thumbnail.
        ui::Animation::animate(backdrop, "alpha", 1.0, 400);
        viewer->setAnimationRect();
    }

    // Puts the photo back on the thumbnail first and notes its frame while the viewer still
    // exists, then fades the backdrop. Viewer and backdrop are deleted only in the fade's
    // callback, which uses this page, so the page must still be there when it runs.
    void tapImageViewTappedWithObject(ImgScrollView *tappedViewer) override
    {
        ++closes;
        tappedViewer->rechangeInitRdct();
        closedAt = tappedViewer->imgView()->frame();
        ui::Animation::animate(backdrop, "alpha", 0.0, 500, [this] {
            delete viewer;
            delete backdrop;
        });
    }

    ui::View root;
    QStringList bigPhotos;
    QList<int> tapped;
    int closes = 0;
    // The photo's frame just after it was shrunk back, kept here because the viewer is gone by the
    // time a test can look.
    QRectF closedAt;
    // These become null by themselves when the views are deleted, which is how a test can wait for
    // the viewer to have closed.
    QPointer<ImgScrollView> viewer;
    QPointer<ui::View> backdrop;
};

} // namespace

// Fitting, zooming and missing pictures are tested on an ImgScrollView alone, without a window.
// Opening, closing and dragging go through real mouse clicks on a PostPage, and the delegate rules
// through a single thumbnail in a bare view.
class TestPhotoViewer : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> server;

private slots:
    // Several tests compare a frame directly after setAnimationRect() or rechangeInitRdct(),
    // without waiting, so they count on those moves taking effect at once.
    void initTestCase() { ui::Animation::setEnabled(false); }

    void init()
    {
        // Both caches are emptied before each test, or a photo kept from an earlier one could be
        // shown without a request and upset the request counts.
        WebImage::clearCache();
        AFLocalImageCache().deleteDirInCache("ZelvaraCache");
        server = std::make_unique<zt::FakeServer>();
        QVERIFY(server->isListening());
        server->route("GET", "/big/wide.png",
                      zt::Reply::text(pngBytes(photo(QSize(600, 400), Qt::yellow, Qt::red)), 200, "image/png"));
        server->route("GET", "/big/tall.png",
                      zt::Reply::text(pngBytes(photo(QSize(400, 1200), Qt::green, Qt::blue)), 200, "image/png"));
    }
    // Runs after every test and data row, also a failed one. Pages and viewers are locals of the
    // test functions, so they are gone before the server is.
    void cleanup() { server.reset(); }

    void fitsThePhotoToTheViewer_data()
    {
        QTest::addColumn<QSizeF>("photoSize");
        QTest::addColumn<QRectF>("fitted");
        QTest::addColumn<qreal>("maxZoom");
        // The scale is the smaller of the two ratios: 320 / 600 gives 320 x 213.3333, centred at y
        // (480 - 213.3333) / 2 = 133.3333. The zoom limit is what makes the shorter side fill the
        // viewer: 480 / 213.3333 = 2.25.
        QTest::newRow("wide") << QSizeF(600, 400) << QRectF(0, 133.3333, 320, 213.3333) << 2.25;
        // Here the height decides: 480 / 1200 = 0.4 gives 160 x 480 at x (320 - 160) / 2 = 80, and
        // 320 / 160 = 2 fills the width.
        QTest::newRow("tall") << QSizeF(400, 1200) << QRectF(80, 0, 160, 480) << 2.0;
        QTest::newRow("same proportions") << QSizeF(160, 240) << QRectF(0, 0, 320, 480) << 1.0;
        // Small photos are enlarged as well: 32 x 8 times 10 is 320 x 80 at y 200, and 480 / 80 =
        // 6.
        QTest::newRow("tiny and wide") << QSizeF(32, 8) << QRectF(0, 200, 320, 80) << 6.0;
    }
    void fitsThePhotoToTheViewer()
    {
        QFETCH(QSizeF, photoSize);
        QFETCH(QRectF, fitted);
        QFETCH(qreal, maxZoom);
        ImgScrollView viewer(QRectF(0, 0, 320, 480));
        viewer.setContentWithFrame(QRectF(10, 70, 70, 70));
        // The pixels are never looked at, only the size counts, so the image is left unpainted.
        viewer.setImage(ui::Image(QImage(photoSize.toSize(), QImage::Format_ARGB32)));
        QCOMPARE(viewer.imgSize(), photoSize);
        QVERIFY2(fuzzyRect(viewer.scaleOriginRect(), fitted), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                             .arg(viewer.scaleOriginRect().x())
                                                                             .arg(viewer.scaleOriginRect().y())
                                                                             .arg(viewer.scaleOriginRect().width())
                                                                             .arg(viewer.scaleOriginRect().height())));
        QVERIFY(qAbs(viewer.maximumZoomScale() - maxZoom) < 1e-4);
        // Fitting alone does not move the photo: the screen does.
        QCOMPARE(viewer.imgView()->frame(), QRectF(10, 70, 70, 70));
        viewer.setAnimationRect();
        QCOMPARE(viewer.imgView()->frame(), viewer.scaleOriginRect());
    }

    void zoomsUpToFillingAndStaysCentred()
    {
        ImgScrollView viewer(QRectF(0, 0, 320, 480));
        QCOMPARE(viewer.minimumZoomScale(), 1.0);
        QCOMPARE(viewer.bouncesZoom(), true);
        QVERIFY(!viewer.showsVerticalScrollIndicator() && !viewer.showsHorizontalScrollIndicator());
        viewer.setContentWithFrame(QRectF(10, 70, 70, 70));
        viewer.setImage(ui::Image(QImage(400, 1200, QImage::Format_ARGB32)));
        viewer.setAnimationRect();

        // Half way: narrower than the viewer, so centred across; taller, so
        // from the top of the content.
        viewer.setZoomScale(1.5);
        // The fitted 160 x 480 times 1.5 is 240 x 720, and (320 - 240) / 2 leaves 40 on either
        // side. At 720 the height exceeds the viewer's 480, so there is no margin on top.
        QVERIFY(fuzzyRect(viewer.imgView()->frame(), QRectF(40, 0, 240, 720)));
        QCOMPARE(viewer.contentSize(), QSizeF(240, 720));

        // No further than filling the width.
        viewer.setZoomScale(5);
        // The limit for this photo is 320 / 160 = 2, so a request for 5 stops there and the frame
        // becomes 320 x 960.
        QCOMPARE(viewer.zoomScale(), 2.0);
        QVERIFY(fuzzyRect(viewer.imgView()->frame(), QRectF(0, 0, 320, 960)));

        // Back to the thumbnail.
        viewer.rechangeInitRdct();
        // Closing has to undo the zoom as well as the frame, as a user may tap while zoomed in.
        QCOMPARE(viewer.zoomScale(), 1.0);
        QCOMPARE(viewer.imgView()->frame(), QRectF(10, 70, 70, 70));
    }

    void missingPictureOrPlaceholderChangesNothing()
    {
        ImgScrollView viewer(QRectF(0, 0, 320, 480));
        viewer.setContentWithFrame(QRectF(10, 70, 70, 70));
        const ui::Image thumb(QImage(60, 40, QImage::Format_ARGB32));

        // Three incomplete inputs in turn: no picture, an address without a placeholder, and a
        // placeholder without an address. After all of them the viewer must still be as it was
        // before any picture.
        viewer.setImage(ui::Image());
        viewer.setImageWithURLPlaceholderImage(server->url("/big/wide.png"), ui::Image());
        viewer.setImageWithURLPlaceholderImage(QString(), thumb);
        QCOMPARE(viewer.imgSize(), QSizeF());
        QCOMPARE(viewer.scaleOriginRect(), QRectF());
        QVERIFY(viewer.imgView()->image().isNull());
        QCOMPARE(viewer.maximumZoomScale(), 1.0);
        // Lets pending events run, so that a request started by mistake has a chance to reach the
        // server before the count, which covers all paths.
        QCoreApplication::processEvents();
        QCOMPARE(server->requestCount(), 0);
    }

    void opensFromAThumbnailAndClosesOnATap()
    {
        PostPage page({server->url("/big/wide.png").toString(), server->url("/big/tall.png").toString()},
                      {QSize(600, 400), QSize(400, 1200)});
        page.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.root, zt::waitMs()));
        zt::shoot(&page.root, QStringLiteral("photo_viewer_thumbnails"));

        // A tap on the second thumbnail opens its photo.
        QTest::mouseClick(page.root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(84 + 35, 70 + 35));
        QCOMPARE(page.tapped, QList<int>{5001});
        QVERIFY(page.viewer);
        ImgScrollView *viewer = page.viewer;
        QCOMPARE(viewer->initRect(), QRectF(84, 70, 70, 70));
        // Fitted by the thumbnail's proportions, shown at once.
        QCOMPARE(viewer->imgSize(), QSizeF(100, 300));
        // The 100 x 300 placeholder is scaled by 480 / 300 = 1.6 to 160 x 480. The big photo has
        // the same proportions and would fit the same rectangle.
        QCOMPARE(viewer->imgView()->frame(), QRectF(80, 0, 160, 480));
        // The big photo replaces the thumbnail when it arrives.
        QTRY_COMPARE(viewer->imgView()->image().size(), QSizeF(400, 1200));
        QCOMPARE(server->requestCount("/big/tall.png"), 1);
        QTRY_COMPARE(page.backdrop->alpha(), 1.0);
        zt::shoot(&page.root, QStringLiteral("photo_viewer_open"));

        viewer->setZoomScale(2);
        zt::shoot(&page.root, QStringLiteral("photo_viewer_zoomed"));

        // A tap anywhere on it shrinks it back to the thumbnail and closes.
        QTest::mouseClick(page.root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
        // The photo was zoomed to 320 x 960 when tapped, yet it must land exactly on the thumbnail
        // it came from.
        QCOMPARE(page.closes, 1);
        QCOMPARE(page.closedAt, QRectF(84, 70, 70, 70));
        // Waits for the callback to delete the viewer; until then it lies over the page and would
        // be in the way of the next click. The local viewer pointer must not be used from here on.
        QTRY_VERIFY(page.viewer.isNull());

        // The thumbnails take taps again.
        QTest::mouseClick(page.root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10 + 35, 70 + 35));
        QCOMPARE(page.tapped, (QList<int>{5001, 5000}));
        QTRY_COMPARE(page.viewer->imgView()->image().size(), QSizeF(600, 400));
    }

    void draggingAZoomedPhotoIsNoTap()
    {
        PostPage page({server->url("/big/wide.png").toString()}, {QSize(600, 400)});
        page.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.root, zt::waitMs()));
        QTest::mouseClick(page.root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 105));
        QVERIFY(page.viewer);
        // There is no need to wait for the big photo: the 150 x 100 placeholder has the same
        // proportions and so already allows 2.25.
        page.viewer->setZoomScale(2.25); // 720 x 480: room to pan sideways

        QWindow *window = page.root.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 240));
        // Moves left in steps of 10, from x 190 to 120, where the button is released: a drag of 80
        // points in all.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window, QPoint(200 - step * 10, 240));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(120, 240));
        // Dragging left raises the offset. Asking for just over half of the 80 points leaves room
        // for movement used up before scrolling begins.
        QTRY_VERIFY(page.viewer->contentOffset().x() > 40);
        QCOMPARE(page.closes, 0);
    }

    void thumbnailTapsNeedALivingDelegate()
    {
        ui::View root(QRectF(0, 0, 200, 200));
        // Covers only a quarter of root, which leaves space at (150, 150) to release the mouse
        // outside the thumbnail but inside the window.
        auto *thumb = new TapImageView(QRectF(0, 0, 100, 100));
        root.addSubview(thumb);
        // Filling by aspect lets a picture reach past the view on one axis, so it needs the
        // clipping checked next to stay inside the square.
        QCOMPARE(thumb->contentMode(), ui::ContentMode::ScaleAspectFill);
        QVERIFY(thumb->clipsToBounds());
        QVERIFY(thumb->isUserInteractionEnabled());
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root, zt::waitMs()));

        // No delegate, or one that does not answer: nothing happens.
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        // Overrides nothing, so a tap ends in the delegate's own default method.
        TapImageViewDelegate silent;
        thumb->setT_delegate(&silent);
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));

        struct Owner : QObject,
                       TapImageViewDelegate
        {
            void tappedWithObject(TapImageView *view) override { seen << view; }
            QList<TapImageView *> seen;
        };
        auto owner = std::make_unique<Owner>();
        thumb->setT_delegate(owner.get());
        thumb->setIdentifier(owner.get());
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(owner->seen, QList<TapImageView *>{thumb});
        QCOMPARE(thumb->identifier(), owner.get());

        // A press that ends outside the thumbnail is no tap.
        QTest::mousePress(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseMove(root.windowHandle(), QPoint(150, 150));
        QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        // Still the one tap from before: a press inside is not enough without a release inside.
        QCOMPARE(owner->seen.size(), 1);

        // The view does not keep its delegate or identifier alive.
        owner.reset();
        // Both must read as null once the owner is destroyed. The click that follows has no check
        // of its own; it passes if nothing is called on the deleted owner.
        QCOMPARE(thumb->t_delegate(), nullptr);
        QCOMPARE(thumb->identifier(), nullptr);
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    }
};
ZELVARA_TEST(TestPhotoViewer)

#include "tst_PhotoViewer.moc"
