#include "TestRegistry.h"
#include "tst_UiHelpers.h"

#include "platform/sys/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/LaunchScreen.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>

#include <memory>

namespace {
const int kResetHook = (zt::addResetHook(&uitest::resetKit), 0);

// Ends a run that would otherwise never end; only a failing test waits for it.
constexpr int kRunNeverEndedMs = 60 * 1000;
constexpr int kRunNeverEnded = 99;

// Runs the application's event loop until something quits it.
int runUntilQuit()
{
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kRunNeverEnded); });
    failsafe.start(kRunNeverEndedMs);
    return QCoreApplication::exec();
}

// Every native window the window system is asked to show, in order.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    QList<QObject *> windows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QWindow *>(watched) && !windows.contains(watched))
            windows.append(watched);
        return false;
    }
};

std::atomic<int> decodesOnTheScreensThread{0};
std::atomic<int> decodesElsewhere{0};
void countDecode()
{
    ++(QThread::currentThread() == qApp->thread() ? decodesOnTheScreensThread : decodesElsewhere);
}
} // namespace

class TestLaunchScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Q_UNUSED(kResetHook);
        sys::Device::setProfile(sys::DeviceProfile());
    }
    void cleanup()
    {
        m_window.reset();
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The app's window is drawn in the launch picture's own window: the
    // window system sees one window from the picture's first frame to the
    // app's last, and the app starts only once the picture has painted.
    void theAppDrawsInThePicturesWindow()
    {
        ShownWindows shown;
        QStringList log;
        QPointer<ui::LaunchScreen> screen;
        QPointer<QWidget> root;
        screen = ui::LaunchScreen::showThen(QStringLiteral("kaiji_white_6.png"), screenSize(), [&]() -> QWidget * {
            log << QStringLiteral("launch");
            if (!screen || !screen->isVisible())
                log << QStringLiteral("launched without the picture");
            m_window.reset(new ui::Window);
            auto *controller = new ui::ViewController;
            m_window->setRootViewController(controller);
            root = controller->view();
            m_window->makeKeyAndVisible();
            return m_window.get();
        });
        connect(screen.data(), &ui::LaunchScreen::painted, this, [&] { log << QStringLiteral("painted"); });
        QCOMPARE(ui::LaunchScreen::current(), screen.data());
        QVERIFY(log.isEmpty());
        QWindow *native = screen->windowHandle();
        QVERIFY(native);

        QTRY_COMPARE(log, (QStringList{QStringLiteral("painted"), QStringLiteral("launch")}));
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->window(), screen.data());
        QCOMPARE(m_window->geometry(), screen->rect());
        QCOMPARE(ui::Window::of(root), m_window.get());
        // The picture is let go once the app's window has painted over it;
        // the window stays, showing the app.
        QTRY_VERIFY(!ui::LaunchScreen::current());
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->windowHandle(), native);
        QCOMPARE(shown.windows, (QList<QObject *>{native}));

        // Turned, the window the app is drawn in turns with it.
        m_window->setInterfaceOrientation(ui::Orientation::LandscapeLeft);
        QCOMPARE(screen->size(), m_window->size());
        QVERIFY(screen->width() > screen->height());

        // Gone with the app's window.
        m_window.reset();
        QTRY_VERIFY(!screen);
    }

    void itShowsThePictureAcrossTheScreen()
    {
        QVERIFY(!ui::Image::named(QStringLiteral("kaiji_white_6.png")).isPlaceholder());
        QImage frame;
        QPointer<ui::LaunchScreen> screen
            = ui::LaunchScreen::showThen(QStringLiteral("kaiji_white_6.png"), screenSize(), [] { return nullptr; });
        connect(
            screen.data(), &ui::LaunchScreen::painted, this, [&] { frame = screen->grab().toImage(); },
            Qt::QueuedConnection);
        QTRY_VERIFY(!frame.isNull());
        QCOMPARE(frame.size(), sys::Device::screenSize().toSize());
        // The splash is the theme's light background, not the black behind it.
        QVERIFY(QColor(frame.pixel(2, 2)) != QColor(Qt::black));
        QVERIFY(QColor(frame.pixel(frame.width() - 3, frame.height() - 3)) != QColor(Qt::black));
        zt::shoot(frame, QStringLiteral("launch-picture"));
        QTRY_VERIFY(!screen);
    }

    // The launch picture is read while Qt starts: in a thread of its own,
    // and the screen paints that picture, not another read.
    void thePreloadedPictureIsReadBesideTheScreensThread()
    {
        const QString name = QStringLiteral("kaiji_white_6.png");
        const QImage readHere = ui::LaunchScreen::picture(name);
        QVERIFY(!readHere.isNull());
        decodesOnTheScreensThread = 0;
        decodesElsewhere = 0;
        ui::PictureDecoder::setObserver(countDecode);
        ui::LaunchScreen::preload(name);
        QImage frame;
        QPointer<ui::LaunchScreen> screen = ui::LaunchScreen::show(name, readHere.size());
        connect(
            screen.data(), &ui::LaunchScreen::painted, this, [&] { frame = screen->grab().toImage(); },
            Qt::QueuedConnection);
        QTRY_VERIFY(!frame.isNull());
        ui::PictureDecoder::setObserver(nullptr);
        QCOMPARE(decodesElsewhere.load(), 1);
        QCOMPARE(decodesOnTheScreensThread.load(), 0);
        QCOMPARE(frame.convertToFormat(QImage::Format_RGB32), readHere.convertToFormat(QImage::Format_RGB32));

        // The launcher hands the start over once the picture is up.
        bool launched = false;
        screen->then([&] {
            launched = true;
            return nullptr;
        });
        QTRY_VERIFY(launched);
        QTRY_VERIFY(!screen);
    }

    // The first screen behind the launch screen shows the same picture:
    // taken from the screen, not read a second time on the screen's thread.
    void theScreenBehindShowsThePictureWithoutReadingItAgain()
    {
        const QString name = QStringLiteral("kaiji_white_6.png");
        ui::Image::clearNamedCache();
        bool painted = false;
        QPointer<ui::LaunchScreen> screen = ui::LaunchScreen::show(name, screenSize());
        connect(screen.data(), &ui::LaunchScreen::painted, this, [&] { painted = true; });
        QTRY_VERIFY(painted);
        const QImage held = ui::LaunchScreen::heldPicture(ui::LaunchScreen::picturePath(name));
        QVERIFY(!held.isNull());
        QVERIFY(ui::LaunchScreen::heldPicture(ui::LaunchScreen::picturePath(QStringLiteral("kaiji_white_5.png")))
                    .isNull());

        decodesOnTheScreensThread = 0;
        decodesElsewhere = 0;
        ui::PictureDecoder::setObserver(countDecode);
        const ui::Image behind = ui::Image::named(name);
        ui::PictureDecoder::setObserver(nullptr);
        QCOMPARE(decodesOnTheScreensThread.load() + decodesElsewhere.load(), 0);
        QCOMPARE(behind.qimage().cacheKey(), held.cacheKey());
        QCOMPARE(behind.scale(), qreal(1));
        QCOMPARE(behind.name(), name);

        screen->then([] { return nullptr; });
        QTRY_VERIFY(!screen);
        // Gone with the screen: a later read is a read again.
        QVERIFY(ui::LaunchScreen::heldPicture(ui::LaunchScreen::picturePath(name)).isNull());
        ui::Image::clearNamedCache();
    }

    void aLaunchThatMakesNoWindowStillClosesIt()
    {
        bool launched = false;
        QPointer<ui::LaunchScreen> screen
            = ui::LaunchScreen::showThen(QStringLiteral("kaiji_white_6.png"), screenSize(), [&] {
                  launched = true;
                  return nullptr;
              });
        QTRY_VERIFY(launched);
        QTRY_VERIFY(!screen);
    }

    // The window system's close while only the picture is up: the app is
    // never started behind it, and the run ends.
    void aCloseBeforeTheAppStartsEndsTheRun()
    {
        bool painted = false;
        QPointer<ui::LaunchScreen> screen = ui::LaunchScreen::show(QStringLiteral("kaiji_white_6.png"), screenSize());
        connect(screen.data(), &ui::LaunchScreen::painted, this, [&] { painted = true; });
        QTRY_VERIFY(painted);
        screen->windowHandle()->close();

        // The launcher hands the start over once the app's library is open.
        bool launched = false;
        screen->then([&]() -> QWidget * {
            launched = true;
            m_app.reset(new QWidget);
            m_app->show();
            return m_app.get();
        });
        QCOMPARE(runUntilQuit(), 0);
        QVERIFY(!launched);
        QTRY_VERIFY(!screen);
    }

    // A close that waited while the app was being started (the launcher is
    // busy opening the app's library) reaches the app once it is up behind
    // the picture: the app's window closes and the run ends.
    void aCloseThatWaitedForTheStartClosesTheApp()
    {
        QPointer<ui::LaunchScreen> screen;
        screen = ui::LaunchScreen::showThen(QStringLiteral("kaiji_white_6.png"), screenSize(), [&]() -> QWidget * {
            m_app.reset(new QWidget);
            // Never drawn, so the picture stays up over it.
            m_app->setUpdatesEnabled(false);
            m_app->show();
            ui::LaunchScreen *launch = screen;
            QTimer::singleShot(0, launch, [launch] { launch->windowHandle()->close(); });
            return m_app.get();
        });
        QCOMPARE(runUntilQuit(), 0);
        QVERIFY(m_app);
        QVERIFY(!m_app->isVisible());
        QTRY_VERIFY(!screen);
    }

private:
    static QSize screenSize() { return sys::Device::screenSize().toSize(); }

    std::unique_ptr<ui::Window> m_window;
    std::unique_ptr<QWidget> m_app;
};

ZELVARA_TEST(TestLaunchScreen)
#include "tst_LaunchScreen.moc"
