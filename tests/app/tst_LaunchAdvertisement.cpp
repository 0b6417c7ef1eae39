/*
 * Checks the order of splash, advertisement picture and choice by controlling when and how the
 * fake server delivers the picture. The user is new in these tests, so a launch that leads on ends
 * at the welcome pager, and its arrival marks the choice as made. By then the moment of the first
 * paint has passed, so an event filter on the splash's view records it as it happens. The splash
 * is recognised by its resource name, the downloaded picture by its size.
 */
#include "Pngs.h"
#include "TestRegistry.h"
#include "tst_LaunchHelpers.h"

#include "account/DaoshiViewController.h"
#include "platform/ui/ImageView.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

using launchtest::LaunchedApp;

namespace {

const QString kAdPicturePath = QStringLiteral("/images/ad.png");
// Serves as the picture's identity: no bundled name can be compared, and the other picture served
// here, 320x480, differs in size.
const QSize kAdPictureSize(750, 1334);

// Notes what the navigation holds when the splash's view first paints the
// advertisement's picture.
class AdFrameWatch : public QObject
{
public:
    AdFrameWatch(ui::ImageView *view, ui::NavigationController *navigation) : m_view(view), m_navigation(navigation)
    {
        view->installEventFilter(this);
    }

    bool seen = false;
    // -1 stands for a picture not painted yet, or for a navigation controller already gone at that
    // paint.
    qsizetype screensWhenSeen = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Testing seen first keeps the count from the first paint; later ones, after the pager's
        // push, would overwrite it. The size test skips paints of the bundled splash.
        if (!seen && watched == m_view && event->type() == QEvent::Paint
            && m_view->image().size() == QSizeF(kAdPictureSize)) {
            seen = true;
            screensWhenSeen = m_navigation ? m_navigation->viewControllers().size() : -1;
        }
        // Returning false passes the event on to the view; true would swallow the paint and the
        // picture would not be drawn.
        return false;
    }

private:
    // Neither object is owned here, so both pointers turn null by themselves when the app destroys
    // its screens.
    QPointer<ui::ImageView> m_view;
    QPointer<ui::NavigationController> m_navigation;
};

} // namespace

// The splash and the launch advertisement: the splash until the
// advertisement's picture replaces it, and the choice only after that
// picture has been on screen.
class LaunchAdvertisementTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        launchtest::resetPhone();
        m_server = zt::FakeServices::serve();
        // The server must exist first, because the picture's full address is built from it. No
        // user state is set, as nobody is logged in.
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply(m_server->url(kAdPicturePath).toString()));
    }
    void cleanup()
    {
        launchtest::dismissAlerts();
        m_server.reset();
    }

    void theSplashStaysUntilThePictureIsThereAndTheChoiceWaitsForItsFrame()
    {
        // Only the picture is held back; the advertisement's own answer arrives normally, which
        // opens the gap this test looks into.
        m_server->route(
            "GET", kAdPicturePath,
            zt::Reply::text(zt::pngBytes(kAdPictureSize.width(), kAdPictureSize.height(), QColor(0xff, 0x52, 0x7b)),
                            200, "image/png")
                .heldUntilRelease());
        LaunchedApp app;
        ui::ImageView *splash = app.launchScreen()->rootImageView();
        // Installed while the picture is still held, so its first paint cannot be missed.
        AdFrameWatch watch(splash, app.navigation());

        // The answer is in and the picture on its way: still the splash,
        // never a plain screen, and no choice yet.
        QVERIFY(m_server->waitForRequests(2));
        QCOMPARE(m_server->requests().last().path, kAdPicturePath);
        QCoreApplication::processEvents();
        QCOMPARE(splash->image().name(), QStringLiteral("kaiji_white_6.png"));
        QCOMPARE(app.navigation()->viewControllers().size(), 1);

        m_server->release();
        QTRY_VERIFY(qobject_cast<DaoshiViewController *>(app.navigation()->topViewController()));
        QVERIFY(watch.seen);
        // 1 means that only the launch screen was there at the first paint; 2 would mean that the
        // pager had been pushed before the picture was seen.
        QCOMPARE(watch.screensWhenSeen, 1);
    }

    void aPictureThatCannotBeHadLeavesTheSplashAndStillLeadsOn()
    {
        m_server->route("GET", kAdPicturePath, zt::Reply::text("gone", 404));
        LaunchedApp app;
        QPointer<ui::ImageView> splash = app.launchScreen()->rootImageView();
        QTRY_VERIFY(qobject_cast<DaoshiViewController *>(app.navigation()->topViewController()));
        // The launch screen stays below the pager in the navigation, so its view should still be
        // alive; checked before it is used.
        QVERIFY(splash);
        QCOMPARE(splash->image().name(), QStringLiteral("kaiji_white_6.png"));
    }

    void theLaunchScreenCanGoWhileTheFirstFrameIsAwaited()
    {
        m_server->route(
            "GET", kAdPicturePath,
            zt::Reply::text(zt::pngBytes(kAdPictureSize.width(), kAdPictureSize.height(), Qt::red), 200, "image/png"));
        // Held by pointer so that the test can destroy the whole app while the frame is still
        // awaited.
        auto app = std::make_unique<LaunchedApp>();
        // Nothing is drawn: the picture's first frame stays awaited.
        app->window()->setUpdatesEnabled(false);
        QPointer<ui::ImageView> splash = app->launchScreen()->rootImageView();
        // The image is set although nothing is painted, so from here the launch screen waits only
        // for a frame that will not come.
        QTRY_COMPARE(splash->image().size(), QSizeF(kAdPictureSize));
        QVERIFY(!app->launchScreen()->isChoicePending());
        app.reset();
        QVERIFY(!splash);
    }

    // Several advertisements: the last one's picture replaces the splash,
    // and a last one without a picture leaves the splash; an earlier one is
    // never shown.
    void theLastAdvertisementWins_data()
    {
        QTest::addColumn<QString>("lastImage");
        QTest::addColumn<QString>("splashName");
        QTest::addColumn<QSizeF>("shownSize");
        QTest::newRow("the last has a picture") << "/images/last.png" << QString() << QSizeF(kAdPictureSize);
        // QSizeF() is empty, which tells the test to skip the size check; the splash is then
        // recognised by its name.
        QTest::newRow("the last has none") << QString() << "kaiji_white_6.png" << QSizeF();
    }
    void theLastAdvertisementWins()
    {
        QFETCH(QString, lastImage);
        QFETCH(QString, splashName);
        QFETCH(QSizeF, shownSize);
        const QString firstImage = QStringLiteral("/images/first.png");
        // Served properly, so that the count of 0 at the end means the picture was not asked for.
        m_server->route("GET", firstImage, zt::Reply::text(zt::pngBytes(320, 480, Qt::blue), 200, "image/png"));
        m_server->route("GET", "/images/last.png",
                        zt::Reply::text(zt::pngBytes(kAdPictureSize.width(), kAdPictureSize.height(), Qt::red), 200,
                                        "image/png"));
        // An empty path stays an empty Image; passing it through url() would give the server's own
        // address instead.
        auto ad = [this](int id, const QString &path) {
            return QJsonObject{{"Id", id},
                               {"Title", "App启动广告"},
                               {"Content", "夏日计划"},
                               {"Image", path.isEmpty() ? QString() : m_server->url(path).toString()}};
        };
        // The text entry between the two advertisements checks that entries of another kind do not
        // disturb which advertisement counts as last.
        const QJsonArray items{ad(1, firstImage),
                               QJsonObject{{"Id", 5}, {"Title", "App启动文字"}, {"Content", "每天进步一点点"}},
                               ad(2, lastImage)};
        m_server->json("GET", launchtest::kAdPath, launchtest::ok(QJsonObject{{"DefaultTextAndImages", items}}));
        LaunchedApp app;
        QPointer<ui::ImageView> splash = app.launchScreen()->rootImageView();
        QTRY_VERIFY(qobject_cast<DaoshiViewController *>(app.navigation()->topViewController()));
        QVERIFY(splash);
        // For a downloaded picture the expected name is empty, as in the first row.
        QCOMPARE(splash->image().name(), splashName);
        if (!shownSize.isEmpty())
            QCOMPARE(splash->image().size(), shownSize);
        QCOMPARE(m_server->requestCount(firstImage), 0);
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(LaunchAdvertisementTest)
#include "tst_LaunchAdvertisement.moc"
