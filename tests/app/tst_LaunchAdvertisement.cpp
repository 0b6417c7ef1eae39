#include "Pngs.h"
#include "TestRegistry.h"
#include "tst_LaunchHelpers.h"

#include "account/DaoshiViewController.h"
#include "platform/ui/ImageView.h"

#include <QEvent>
#include <QPointer>
#include <QTest>

using launchtest::LaunchedApp;

namespace {

const QString kAdPicturePath = QStringLiteral("/images/ad.png");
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
    qsizetype screensWhenSeen = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && watched == m_view && event->type() == QEvent::Paint
            && m_view->image().size() == QSizeF(kAdPictureSize)) {
            seen = true;
            screensWhenSeen = m_navigation ? m_navigation->viewControllers().size() : -1;
        }
        return false;
    }

private:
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
        m_server->json("GET", launchtest::kAdPath, launchtest::adReply(m_server->url(kAdPicturePath).toString()));
    }
    void cleanup()
    {
        launchtest::dismissAlerts();
        m_server.reset();
    }

    void theSplashStaysUntilThePictureIsThereAndTheChoiceWaitsForItsFrame()
    {
        m_server->route(
            "GET", kAdPicturePath,
            zt::Reply::text(zt::pngBytes(kAdPictureSize.width(), kAdPictureSize.height(), QColor(0xff, 0x52, 0x7b)),
                            200, "image/png")
                .heldUntilRelease());
        LaunchedApp app;
        ui::ImageView *splash = app.launchScreen()->rootImageView();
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
        QCOMPARE(watch.screensWhenSeen, 1);
    }

    void aPictureThatCannotBeHadLeavesTheSplashAndStillLeadsOn()
    {
        m_server->route("GET", kAdPicturePath, zt::Reply::text("gone", 404));
        LaunchedApp app;
        QPointer<ui::ImageView> splash = app.launchScreen()->rootImageView();
        QTRY_VERIFY(qobject_cast<DaoshiViewController *>(app.navigation()->topViewController()));
        QVERIFY(splash);
        QCOMPARE(splash->image().name(), QStringLiteral("kaiji_white_6.png"));
    }

private:
    std::unique_ptr<zt::FakeServer> m_server;
};

ZELVARA_TEST(LaunchAdvertisementTest)
#include "tst_LaunchAdvertisement.moc"
