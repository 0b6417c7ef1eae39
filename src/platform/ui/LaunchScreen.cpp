#include "LaunchScreen.h"

#include "Application.h"
#include "Image.h"
#include "ImageView.h"
#include "Window.h"

#include "platform/sys/Device.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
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

LaunchScreen::~LaunchScreen()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void LaunchScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const Image image = Image::named(m_imageName);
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
    // Any widget of the window may paint first (an opaque screen covering
    // it spares the window its own paint), so every paint is watched.
    m_watched = window;
    QCoreApplication::instance()->installEventFilter(this);
}

bool LaunchScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_finishing || !m_watched)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == m_watched.data()) {
        m_finishing = true;
        // Taken away after the window's frame is out, so nothing blank shows.
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    return QWidget::eventFilter(watched, event);
}

void LaunchScreen::finish()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_watched = nullptr;
    hide();
    deleteLater();
}

} // namespace ui
