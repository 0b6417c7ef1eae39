#include "WebFinger.h"

#include "TapSlop.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>

namespace ui {

WebFinger::WebFinger(QWidget *engineView, std::function<bool()> enabled, std::function<bool()> scrolls,
                     std::function<void()> tapped)
    : QObject(engineView), m_engineView(engineView), m_enabled(std::move(enabled)), m_scrolls(std::move(scrolls)),
      m_tapped(std::move(tapped))
{
    engineView->installEventFilter(this);
    for (QObject *child : engineView->children())
        watch(child);
}

const QPointingDevice *WebFinger::device()
{
    // Made once and kept for the process: events name it to the end.
    static const QPointingDevice *finger = [] {
        auto *made = new QPointingDevice(QStringLiteral("zelvara finger"), 0x7a6c,
                                         QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                                         QInputDevice::Capability::Position | QInputDevice::Capability::Area
                                             | QInputDevice::Capability::NormalizedPosition,
                                         1, 0);
        QWindowSystemInterface::registerInputDevice(made);
        return made;
    }();
    return finger;
}

void WebFinger::watch(QObject *child)
{
    if (child->isWidgetType())
        child->installEventFilter(this);
}

bool WebFinger::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_engineView)
            watch(static_cast<QChildEvent *>(event)->child());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (watched == m_engineView || !watched->isWidgetType())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Touches a window system sends as mice are the engine's already.
        if (mouse->source() != Qt::MouseEventNotSynthesized)
            return false;
        touch(static_cast<QWidget *>(watched), mouse);
        return true;
    }
    default:
        return false;
    }
}

void WebFinger::cancel()
{
    if (!m_target)
        return;
    m_cancelled = true;
    send(std::exchange(m_target, nullptr), QEvent::TouchCancel, int(QEventPoint::State::Released), {}, m_pressGlobal,
         m_lastAt);
}

bool WebFinger::touch(QWidget *target, QMouseEvent *mouse)
{
    const QPointF local = mouse->position();
    const QPointF global = mouse->globalPosition();
    const quint64 at = mouse->timestamp();
    m_lastAt = at;
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() != Qt::LeftButton || !m_enabled())
            return false;
        if (m_target) // a press never released (its window lost it): ended first
            send(m_target, QEvent::TouchCancel, int(QEventPoint::State::Released), local, global, at);
        m_cancelled = false;
        m_target = target;
        m_pressGlobal = global;
        m_farthest = 0;
        m_ahead = QPointF();
        send(target, QEvent::TouchBegin, int(QEventPoint::State::Pressed), local, global, at);
        return true;
    case QEvent::MouseMove:
        if (!m_target || !(mouse->buttons() & Qt::LeftButton))
            return m_cancelled;
    {
        const QPointF moved = global - m_pressGlobal;
        const qreal distance = std::hypot(moved.x(), moved.y());
        if (distance >= TapSlop::kSlop && !m_scrolls()) {
            // A page that does not scroll: a drag is no touch of it at all.
            send(std::exchange(m_target, nullptr), QEvent::TouchCancel, int(QEventPoint::State::Released), {},
                 m_pressGlobal, at);
            return true;
        }
        // The engine starts to scroll once the touch has moved its own slop,
        // and scrolls by what came after: the touch is sent that much
        // further along, so the page follows the finger from the press on.
        if (m_farthest < kEngineSlop && distance >= kEngineSlop)
            m_ahead = moved * (kEngineSlop / distance);
        m_farthest = std::max(m_farthest, distance);
        send(m_target, QEvent::TouchUpdate, int(QEventPoint::State::Updated), {}, global + m_ahead, at);
        return true;
    }
    default: {
        if (mouse->button() == Qt::LeftButton && std::exchange(m_cancelled, false))
            return true;
        if (!m_target || mouse->button() != Qt::LeftButton)
            return false;
        QWidget *pressed = m_target;
        m_target = nullptr;
        // Moved past the slop but not far enough for the page to scroll: the
        // engine would still call it a tap; the kit never does.
        const bool cancelled = TapSlop::isCancellingRelease(mouse)
            || (m_farthest >= TapSlop::kSlop && m_farthest < kScrollDistance);
        const QPointF at2 = cancelled ? m_pressGlobal : global + m_ahead;
        if (!cancelled && m_farthest < TapSlop::kSlop && m_tapped)
            m_tapped();
        send(pressed, cancelled ? QEvent::TouchCancel : QEvent::TouchEnd, int(QEventPoint::State::Released),
             pressed->mapFromGlobal(at2), at2, at);
        return true;
    }
    }
}

void WebFinger::send(QWidget *target, int type, int state, QPointF, QPointF global, quint64 timestamp)
{
    // As a touch screen's own touches: Qt finds the widget under the finger
    // and gives the point its every position, as for a phone's finger.
    QWindow *window = target->window()->windowHandle();
    if (!window)
        return;
    if (type == QEvent::TouchCancel) {
        QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, ulong(timestamp), device());
        return;
    }
    QWindowSystemInterface::TouchPoint point;
    point.id = 0;
    point.state = QEventPoint::State(state);
    point.pressure = point.state == QEventPoint::State::Released ? 0 : 1;
    point.area = QRectF(global - QPointF(2, 2), QSizeF(4, 4));
    const QRect screen = window->screen() ? window->screen()->geometry() : QRect(0, 0, 1, 1);
    point.normalPosition = QPointF((global.x() - screen.x()) / std::max(1, screen.width()),
                                   (global.y() - screen.y()) / std::max(1, screen.height()));
    QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(window, ulong(timestamp),
                                                                                       device(), {point});
}

} // namespace ui
