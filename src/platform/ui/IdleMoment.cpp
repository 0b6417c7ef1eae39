/*
 * Waits for a stretch without input or painting by watching the application's events: the events
 * listed in the filter restart a single-shot timer, and its timeout runs the action once.
 */
#include "IdleMoment.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace ui {

void IdleMoment::after(int quietMs, QObject *context, std::function<void()> action)
{
    // Owned by `context`: it goes with it, timer included, or deletes itself after the timeout.
    new IdleMoment(quietMs, context, std::move(action));
}

IdleMoment::IdleMoment(int quietMs, QObject *context, std::function<void()> action)
    : QObject(context), m_action(std::move(action))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        QCoreApplication::instance()->removeEventFilter(this);
        // Run from a local, so the action stays whole even if it deletes `context`, and this
        // object with it.
        const auto action = std::exchange(m_action, {});
        deleteLater();
        if (action)
            action();
    });
    QCoreApplication::instance()->installEventFilter(this);
    m_quiet.start();
}

bool IdleMoment::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        if (m_quiet.isActive())
            m_quiet.start();
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
