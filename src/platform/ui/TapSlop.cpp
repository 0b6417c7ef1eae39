#include "TapSlop.h"

#include "MouseSight.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <tuple>

namespace ui {

namespace {

const QPointF kFar(-100000, -100000);

// On the pressed widget, once its press moved past the slop: its release is
// swapped for a cancelling one. It sits on the widget, not the application,
// so every application-wide gesture (a scroll, the drag back, a cell's pan)
// still sees the real release and ends as it would.
class ReleaseSwap : public QObject
{
public:
    ReleaseSwap(QWidget *pressed, QObject *parent) : QObject(parent), m_pressed(pressed)
    {
        pressed->installEventFilter(this);
    }

    // Stops at once: a tap that follows in the same turn of the loop keeps
    // its release.
    void disarm()
    {
        if (m_pressed)
            m_pressed->removeEventFilter(this);
        m_pressed = nullptr;
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!m_pressed || watched != m_pressed
            || (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress
                && type != QEvent::MouseButtonDblClick))
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A new press (this one's release went to another gesture) or a
        // cancel already: nothing to swap.
        if (type != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton
            || TapSlop::isCancellingRelease(mouse)) {
            disarm();
            return false;
        }
        const QPointer<QWidget> pressed = m_pressed;
        disarm();
        TapSlop::cancelPress(pressed);
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> m_pressed;
};

// Follows each left press of the application from the widget pressed to its
// release and arms the swap when it moves past the slop.
class SlopWatcher : public QObject
{
public:
    explicit SlopWatcher(QObject *parent) : QObject(parent) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const MouseSight::Seen seen = m_sight.see(watched, event);
        if (!seen || !seen.first)
            return false;
        if (event->type() == QEvent::MouseMove)
            moved(seen.mouse);
        else if (event->type() == QEvent::MouseButtonRelease)
            released(seen.mouse);
        else
            pressed(seen.widget, seen.mouse);
        return false;
    }

private:
    enum class State { Idle, Pressed, Moved };

    void pressed(QWidget *widget, QMouseEvent *mouse)
    {
        if (mouse->button() != Qt::LeftButton)
            return;
        disarm();
        m_state = State::Idle;
        // Controls that follow the finger themselves (a slider, a picker
        // wheel, a graph she reads along) end their drags as they like.
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (w->property("ui_claimsDrags").toBool())
                return;
            if (w->isWindow())
                break;
        }
        m_state = State::Pressed;
        m_pressed = widget;
        m_pressGlobal = mouse->globalPosition();
    }

    void moved(QMouseEvent *mouse)
    {
        if (m_state != State::Pressed || !(mouse->buttons() & Qt::LeftButton))
            return;
        const QPointF delta = mouse->globalPosition() - m_pressGlobal;
        if (std::hypot(delta.x(), delta.y()) < TapSlop::kSlop)
            return;
        m_state = State::Moved;
        if (m_pressed)
            m_swap = new ReleaseSwap(m_pressed, this);
    }

    void released(QMouseEvent *mouse)
    {
        if (mouse->button() != Qt::LeftButton)
            return;
        // Another gesture took the press over and ended it: so does this.
        if (TapSlop::isCancellingRelease(mouse))
            disarm();
        m_state = State::Idle;
        m_pressed = nullptr;
    }

    void disarm()
    {
        if (m_swap)
            m_swap->disarm();
        m_swap = nullptr;
    }

    State m_state = State::Idle;
    QPointer<QWidget> m_pressed;
    QPointer<ReleaseSwap> m_swap;
    QPointF m_pressGlobal;
    MouseSight m_sight;
};

} // namespace

void TapSlop::install()
{
    static QPointer<SlopWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new SlopWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

void TapSlop::cancelPress(QWidget *widget)
{
    if (!widget)
        return;
    QMouseEvent cancel(QEvent::MouseButtonRelease, kFar, widget->mapToGlobal(kFar), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &cancel);
}

bool TapSlop::isCancellingRelease(const QMouseEvent *release)
{
    return release->position().x() < -50000 || release->position().y() < -50000
           || release->globalPosition().x() < -50000 || release->globalPosition().y() < -50000;
}

} // namespace ui
