#include "LaunchScreen.h"

#include "FirstPaintWatcher.h"
#include "PictureDecoder.h"
#include "WindowBackdrop.h"
#include "WindowSize.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <future>

namespace ui {

namespace {

// A launch screen that is never exposed (a minimised window, a platform
// that shows nothing) must not hold the app back for good.
constexpr int kUnpaintedFallbackMs = 1000;

QPointer<LaunchScreen> &currentScreen()
{
    static QPointer<LaunchScreen> screen;
    return screen;
}

QPointer<LaunchScreen> &launchingScreen()
{
    static QPointer<LaunchScreen> screen;
    return screen;
}

// The picture being read ahead of the screen (see preload).
struct Preloaded
{
    QString name;
    std::future<QImage> picture;
};

Preloaded &preloaded()
{
    static Preloaded preload;
    return preload;
}

// The picture filling `area` without distortion, cut at its sides.
QRectF aspectFill(const QSizeF &picture, const QRectF &area)
{
    if (picture.isEmpty())
        return area;
    const qreal scale = std::max(area.width() / picture.width(), area.height() / picture.height());
    const QSizeF size = picture * scale;
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

QString LaunchScreen::picturePath(const QString &imageName)
{
    return QStringLiteral(":/images/") + imageName;
}

QImage LaunchScreen::heldPicture(const QString &path)
{
    const LaunchScreen *screen = current();
    if (!screen || !screen->m_pictureRead || picturePath(screen->m_imageName) != path)
        return QImage();
    return screen->m_picture;
}

QImage LaunchScreen::picture(const QString &imageName)
{
    return imageName.isEmpty() ? QImage() : PictureDecoder::decodeFile(picturePath(imageName));
}

void LaunchScreen::preload(const QString &imageName)
{
    Preloaded &preload = preloaded();
    if (preload.picture.valid())
        return;
    preload.name = imageName;
    preload.picture = std::async(std::launch::async, [imageName] { return picture(imageName); });
}

LaunchScreen *LaunchScreen::show(const QString &imageName, const QSize &screenSize)
{
    auto *screen = new LaunchScreen(imageName, screenSize);
    currentScreen() = screen;
    // The window system shows the picture the moment the window is mapped,
    // not black until the first paint has been flushed.
    screen->readPicture();
    WindowBackdrop::set(screen, [screen](QPainter &painter, const QRect &area) { screen->drawPicture(painter, area); });
    screen->QWidget::show();
    return screen;
}

LaunchScreen *LaunchScreen::showThen(const QString &imageName, const QSize &screenSize, Launch launch)
{
    LaunchScreen *screen = show(imageName, screenSize);
    screen->then(std::move(launch));
    return screen;
}

LaunchScreen *LaunchScreen::current()
{
    return currentScreen().data();
}

LaunchScreen *LaunchScreen::launching()
{
    return launchingScreen().data();
}

void LaunchScreen::hold(QWidget *appWindow)
{
    if (!appWindow || appWindow == m_appWindow)
        return;
    m_holding = true;
    m_appWindow = appWindow;
    appWindow->setParent(this);
    appWindow->move(0, 0);
    fixWindowSize(this, appWindow->size());
    appWindow->installEventFilter(this);
    // Nothing is left to show once the app's window has gone.
    connect(appWindow, &QObject::destroyed, this, &QObject::deleteLater);
}

bool LaunchScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The app's window turning (landscape) turns the window it is drawn in.
    if (watched == m_appWindow && event->type() == QEvent::Resize)
        fixWindowSize(this, static_cast<QResizeEvent *>(event)->size());
    return QWidget::eventFilter(watched, event);
}

LaunchScreen::LaunchScreen(const QString &imageName, const QSize &screenSize) : m_imageName(imageName)
{
    setWindowTitle(QStringLiteral("Zelvara"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    fixWindowSize(this, screenSize);
}

LaunchScreen::~LaunchScreen() = default;

void LaunchScreen::then(Launch launch)
{
    m_launch = std::move(launch);
    if (m_painted) {
        QTimer::singleShot(0, this, [this] { runLaunch(); });
        return;
    }
    QTimer::singleShot(kUnpaintedFallbackMs, this, [this] { runLaunch(); });
}

void LaunchScreen::paintEvent(QPaintEvent *)
{
    if (m_covered) {
        // Only where the app's window does not paint: its ground.
        QPainter(this).fillRect(rect(), Qt::black);
        return;
    }
    readPicture();
    {
        QPainter painter(this);
        drawPicture(painter, rect());
    }
    if (m_painted)
        return;
    m_painted = true;
    // The window paints itself from here on.
    WindowBackdrop::clear(this);
    emit painted();
    // The frame reaches the screen before the app starts building.
    if (m_launch)
        QTimer::singleShot(0, this, [this] { runLaunch(); });
}

void LaunchScreen::readPicture()
{
    if (m_pictureRead)
        return;
    m_pictureRead = true;
    Preloaded &preload = preloaded();
    if (preload.picture.valid() && preload.name == m_imageName)
        m_picture = preload.picture.get();
    else
        m_picture = picture(m_imageName);
}

void LaunchScreen::drawPicture(QPainter &painter, const QRect &area) const
{
    // The picture fills the screen; black shows only without one.
    if (m_picture.isNull() || m_picture.hasAlphaChannel())
        painter.fillRect(area, Qt::black);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(aspectFill(m_picture.size(), QRectF(area)), m_picture);
    }
}

void LaunchScreen::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The app's window, up behind the picture already (a close that waited
    // while the app's library was opened), closes as the user asked.
    if (m_appWindow && !m_appWindow->close())
        return;
    // Before the app has started it never does. The run ends on an outright
    // quit: the one a last closed window asks for gives way to any window
    // shown meanwhile, and the app's would be.
    m_launch = {};
    m_closed = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    // A held app window is the app's to delete; this one goes with it.
    if (!m_holding)
        deleteLater();
}

void LaunchScreen::runLaunch()
{
    if (!m_launch || m_closed)
        return;
    const Launch launch = std::exchange(m_launch, {});
    launchingScreen() = this;
    QWidget *window = launch();
    launchingScreen() = nullptr;
    if (!m_holding)
        m_appWindow = window;
    if (!window || !window->isVisible()) {
        finish();
        return;
    }
    // Taken away once the window's frame is out, so nothing blank shows.
    new FirstPaintWatcher(
        window, [this] { finish(); }, this);
}

void LaunchScreen::finish()
{
    if (!m_holding) {
        hide();
        deleteLater();
        return;
    }
    // The app's window covers the picture now: the picture is let go, and
    // this is no longer the launch picture on display.
    m_covered = true;
    m_picture = QImage();
    if (currentScreen() == this)
        currentScreen() = nullptr;
}

} // namespace ui
