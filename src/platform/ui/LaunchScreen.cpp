#include "LaunchScreen.h"

#include "Application.h"
#include "FirstPaintWatcher.h"
#include "Image.h"
#include "ImageView.h"
#include "Window.h"

#include "platform/sys/Device.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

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

} // namespace

LaunchScreen *LaunchScreen::showThen(const QString &imageName, std::function<void()> launch)
{
    auto *screen = new LaunchScreen(imageName, std::move(launch));
    currentScreen() = screen;
    screen->show();
    return screen;
}

LaunchScreen *LaunchScreen::current()
{
    return currentScreen().data();
}

LaunchScreen::LaunchScreen(const QString &imageName, std::function<void()> launch)
    : m_imageName(imageName), m_launch(std::move(launch))
{
    setWindowTitle(QStringLiteral("Zelvara"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(sys::Device::screenSize().toSize());
    QTimer::singleShot(kUnpaintedFallbackMs, this, [this] { runLaunch(); });
}

LaunchScreen::~LaunchScreen() = default;

void LaunchScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Image image = Image::named(m_imageName);
    // The picture fills the screen; black shows only without one.
    if (image.isNull() || image.qimage().hasAlphaChannel())
        painter.fillRect(rect(), Qt::black);
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        image.drawInRect(painter, ImageView::imageRect(image.size(), QRectF(rect()), ContentMode::ScaleAspectFill));
    }
    if (m_painted)
        return;
    m_painted = true;
    emit painted();
    // The frame reaches the screen before the app starts building.
    QTimer::singleShot(0, this, [this] { runLaunch(); });
}

void LaunchScreen::runLaunch()
{
    if (!m_launch)
        return;
    std::function<void()> launch = std::exchange(m_launch, {});
    launch();
    Window *window = Application::sharedApplication()->keyWindow();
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
    hide();
    deleteLater();
}

} // namespace ui
