#include "Window.h"

#include "Animation.h"
#include "Application.h"
#include "InteractionPause.h"
#include "LaunchScreen.h"
#include "ViewController.h"
#include "WindowSize.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Device.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// The network activity mark: twelve spokes fading round the circle, as a
// spinner looks at one instant. Drawn still, so nothing repaints on a timer.
void drawActivitySpinner(QPainter &painter, const QPointF &center, qreal radius, const QColor &ink)
{
    painter.save();
    painter.translate(center);
    constexpr int kSpokes = 12;
    for (int i = 0; i < kSpokes; ++i) {
        QColor color = ink;
        color.setAlphaF(0.25 + 0.75 * (kSpokes - i) / kSpokes);
        painter.setPen(QPen(color, radius * 0.24, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius));
        painter.rotate(-360.0 / kSpokes);
    }
    painter.restore();
}

// The phone's status bar: time in the middle, signal dots, the carrier and
// the network activity spinner, and a battery, in dark or light content; it
// never takes a touch. Its clock keeps time by itself, whether or not
// anything else on the screen repaints.
class StatusBarView : public View
{
public:
    explicit StatusBarView(QWidget *parent) : View(parent)
    {
        setUserInteractionEnabled(false);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(Application::sharedApplication(), &Application::networkActivityIndicatorVisibleChanged, this,
                [this] { update(); });
        // A clock a test sets or moves shows at once.
        connect(sys::Clock::instance(), &sys::Clock::changed, this, [this] { update(); });
        m_minute.setSingleShot(true);
        m_minute.setTimerType(Qt::PreciseTimer);
        connect(&m_minute, &QTimer::timeout, this, [this] {
            update();
            armMinute();
        });
        armMinute();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool light = Application::sharedApplication()->statusBarStyle() == StatusBarStyle::LightContent;
        const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
        const qreal w = width();
        const qreal h = height();

        QFont font = this->font();
        font.setPixelSize(12);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(ink);
        const QString time = sys::Clock::now().toString(QStringLiteral("HH:mm"));
        painter.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, time);

        // Five signal dots.
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i)
            painter.drawEllipse(QRectF(6 + i * 6.5, h / 2 - 2.75, 5.5, 5.5));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(ink);
        const QString carrier = QStringLiteral("Zelvara");
        painter.drawText(QRectF(42, 0, 80, h), Qt::AlignVCenter | Qt::AlignLeft, carrier);

        if (Application::sharedApplication()->isNetworkActivityIndicatorVisible()) {
            const qreal carrierRight = 42 + std::min<qreal>(80, QFontMetricsF(font).horizontalAdvance(carrier));
            drawActivitySpinner(painter, QPointF(carrierRight + 5 + 5, h / 2), 5, ink);
        }

        // Battery.
        const QRectF battery(w - 32, h / 2 - 5, 24, 10);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink, 1));
        painter.drawRoundedRect(battery, 2.5, 2.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawRoundedRect(battery.adjusted(2, 2, -6, -2), 1, 1);
        painter.drawRect(QRectF(battery.right() + 1, battery.center().y() - 2, 1.5, 4));
    }

private:
    // Wakes when the shown minute turns.
    void armMinute()
    {
        constexpr int kMinuteMs = 60 * 1000;
        const int intoMinute = sys::Clock::now().time().msecsSinceStartOfDay() % kMinuteMs;
        m_minute.start(kMinuteMs - intoMinute);
    }

    QTimer m_minute;
};

// How long a new root takes to show through the old one, as the phone's
// cross-dissolve of a window's content.
constexpr int kRootDissolveMs = 300;

// The old root as it was last seen, fading out over the new one; it takes no
// tap (the fade holds every tap anyway).
class RootSnapshot : public View
{
public:
    RootSnapshot(const QPixmap &picture, QWidget *parent) : View(parent), m_picture(picture)
    {
        setUserInteractionEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(rect(), m_picture); }

private:
    QPixmap m_picture;
};

} // namespace

Window::Window(QWidget *parent) : View(parent)
{
    setWindowTitle(QStringLiteral("Zelvara"));
    setBackgroundColor(Qt::black);
    const QSizeF size = sys::Device::screenSize();
    fixSize(size.toSize());
    m_statusBar = new StatusBarView(this);
    connect(Application::sharedApplication(), &Application::statusBarChanged, this, [this] { layoutSubviews(); });
    Application::sharedApplication()->addWindow(this);
    layoutSubviews();
}

Window::~Window()
{
    Application::sharedApplication()->removeWindow(this);
    if (ViewController *root = m_root) {
        m_root = nullptr;
        root->dropPresentedTree();
        root->m_rootOfWindow = nullptr;
        if (root->isAdopted() && root->parent() == this) {
            // Now, while the window is whole, rather than among the children ~QWidget deletes.
            delete root;
        } else if (root->isViewLoaded()) {
            root->view()->hide();
            root->view()->setParent(nullptr);
        }
    }
}

ViewController *Window::rootViewController() const
{
    return m_root;
}

void Window::setRootViewController(ViewController *controller)
{
    if (m_root == controller)
        return;
    if (controller && controller->isShownElsewhere(nullptr)) {
        qWarning("ui::Window: the new root is already shown elsewhere");
        return;
    }
    QPixmap seen;
    if (ViewController *old = m_root) {
        if (Animation::isEnabled() && isVisible() && old->isViewLoaded() && old->view()->isVisible())
            seen = old->view()->grab();
        m_root = nullptr;
        old->dropPresentedTree();
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
        if (old->isViewLoaded()) {
            old->view()->hide();
            old->view()->setParent(nullptr);
        }
        old->m_rootOfWindow = nullptr;
        // Deleted once its replies are in, when the window owned it.
        ViewController::discard(old);
    }
    m_root = controller;
    if (!controller)
        return;
    controller->m_rootOfWindow = this;
    if (!controller->parent()) {
        controller->setParent(this);
        controller->m_adopted = true;
    } else {
        controller->m_adopted = controller->parent() == this;
    }
    controller->setFrameForLoading(bounds());
    View *view = controller->view();
    view->setParent(this);
    view->setFrame(bounds());
    view->show();
    restack();
    if (!seen.isNull())
        dissolveFrom(seen);
    if (isVisible())
        appearRoot();
}

void Window::dissolveFrom(const QPixmap &seen)
{
    // The new root shows through what she saw, and no tap lands meanwhile:
    // a tap meant for the old root (a second tap on the login's button, its
    // back arrow) would land on whatever the new one has there. It runs from
    // the first frame drawn: a busy phone may show the login a while yet.
    auto *snapshot = new RootSnapshot(seen, this);
    snapshot->setFrame(bounds());
    snapshot->show();
    restack();
    QPointer<RootSnapshot> guard(snapshot);
    Animation::animateFromFirstFrame(snapshot, "alpha", 0.0, kRootDissolveMs, InteractionPause::heldUntil([guard] {
                                         if (guard)
                                             guard->deleteLater();
                                     }));
}

void Window::appearRoot()
{
    if (m_root && !m_root->isOnScreen()) {
        m_root->beginAppearanceTransition(true, false);
        if (m_root)
            m_root->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    // The app's window made while the launch picture starts it is drawn in
    // the picture's own window: one window from the first frame to the last.
    if (!isVisible() && !parentWidget()) {
        if (LaunchScreen *launch = LaunchScreen::launching())
            launch->hold(this);
    }
    show();
    appearRoot();
}

void Window::makeKeyWindow()
{
    Application::sharedApplication()->setKeyWindow(this);
}

bool Window::isKeyWindow() const
{
    return Application::sharedApplication()->keyWindow() == this;
}

Window *Window::keyWindow()
{
    return Application::sharedApplication()->keyWindow();
}

Window *Window::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<const Window *>(w))
            return const_cast<Window *>(window);
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void Window::attemptRotationToDeviceOrientation()
{
    ViewController *top = m_root;
    if (!top)
        return;
    // A full-screen presented controller decides while it is up.
    for (ViewController *c = top->presentedViewController(); c; c = c->presentedViewController()) {
        if (c->modalPresentationStyle() == ModalPresentationStyle::FullScreen)
            top = c;
        if (c == c->presentedViewController())
            break;
    }
    if (!top->shouldAutorotate())
        return;
    const Orientation device = Application::sharedApplication()->deviceOrientation();
    if (top->supportedInterfaceOrientations() & orientationMaskBit(device))
        setInterfaceOrientation(device);
}

void Window::setInterfaceOrientation(Orientation orientation)
{
    if (orientation == Orientation::Unknown || orientation == m_orientation)
        return;
    m_orientation = orientation;
    QSizeF size = sys::Device::screenSize();
    if (isLandscape(orientation))
        size.transpose();
    fixSize(size.toSize());
    setFrame(QRectF(frame().topLeft(), size));
    layoutSubviews();
}

void Window::fixSize(const QSize &size)
{
    fixWindowSize(this, size);
}

void Window::addOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->setProperty("_ui_overlay", true);
    if (overlay->parentWidget() != this)
        overlay->setParent(this);
    overlay->show();
    overlay->raise();
    restack();
}

void Window::addPresentedWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->setProperty("_ui_presented", true);
    if (widget->parentWidget() != this)
        widget->setParent(this);
    if (auto *view = qobject_cast<View *>(widget))
        view->setFrame(bounds());
    else
        widget->setGeometry(rect());
    widget->show();
    widget->raise();
    restack();
}

void Window::restack()
{
    // Root below, presented widgets above it, then the status bar, then
    // the overlays in the order they came.
    m_statusBar->raise();
    const QObjectList children = this->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->property("_ui_overlay").toBool())
            widget->raise();
    }
}

void Window::layoutSubviews()
{
    const QRectF b = bounds();
    if (m_root && m_root->isViewLoaded()) {
        m_root->view()->setFrame(b);
        m_root->viewDidLayoutSubviews();
    }
    const QObjectList children = this->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget == m_statusBar)
            continue;
        if (widget->property("_ui_presented").toBool() || widget->property("_ui_overlay").toBool()) {
            if (auto *view = qobject_cast<View *>(widget))
                view->setFrame(QRectF(view->frame().topLeft(), b.size()));
            else
                widget->resize(b.size().toSize());
        }
    }
    if (m_statusBar) {
        const qreal height = Application::sharedApplication()->statusBarHeight();
        m_statusBar->setFrame(QRectF(0, 0, b.width(), 20));
        m_statusBar->setVisible(height > 0);
        m_statusBar->update();
    }
}

void Window::showEvent(QShowEvent *event)
{
    View::showEvent(event);
    if (!Application::sharedApplication()->keyWindow())
        makeKeyWindow();
    appearRoot();
}

void Window::closeEvent(QCloseEvent *event)
{
    // Closing the phone window ends the app.
    if (isKeyWindow())
        Application::sharedApplication()->terminate();
    View::closeEvent(event);
}

} // namespace ui
