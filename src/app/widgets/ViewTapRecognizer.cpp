#include "ViewTapRecognizer.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

namespace {

// Farther than this between press and release is a drag, not a tap.
constexpr qreal kTapSlop = 8;

} // namespace

ViewTapRecognizer::ViewTapRecognizer(ui::View *view, bool cancelsTouchesInView, std::function<void()> action)
    : QObject(view), m_view(view), m_cancelsTouchesInView(cancelsTouchesInView), m_action(std::move(action))
{
    // Seen before any widget takes the press, so buttons and the scroll
    // view's own handling leave it unchanged.
    if (qApp)
        qApp->installEventFilter(this);
}

ViewTapRecognizer::~ViewTapRecognizer() = default;

bool ViewTapRecognizer::counts(QWidget *widget) const
{
    ui::View *view = m_view.data();
    if (!view || !widget || (widget != view && !view->isAncestorOf(widget)))
        return false;
    for (QWidget *w = widget; w && w != view; w = w->parentWidget()) {
        if (qobject_cast<ui::TextField *>(w) || qobject_cast<ui::TextView *>(w))
            return false;
        if (m_cancelsTouchesInView && qobject_cast<ui::Button *>(w))
            return false;
    }
    return true;
}

bool ViewTapRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    // The second press of a quick double tap comes as a double click.
    QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick)
        type = QEvent::MouseButtonPress;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->isWidgetType())
        return false;

    if (type == QEvent::MouseButtonPress) {
        // An event passed on to a parent is seen again: only the widget first
        // pressed decides, and a parent inside the view agrees with it.
        if (!m_pressed || mouse->globalPosition() != m_pressGlobal) {
            m_pressed = counts(widget);
            m_pressGlobal = mouse->globalPosition();
        }
        return false;
    }

    if (!m_pressed)
        return false;
    m_pressed = false;
    const QPointF delta = mouse->globalPosition() - m_pressGlobal;
    if (std::hypot(delta.x(), delta.y()) > kTapSlop)
        return false;
    if (m_action) {
        // The release still reaches its widget first (a button acts on it).
        QPointer<ViewTapRecognizer> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_action)
                    self->m_action();
            },
            Qt::QueuedConnection);
    }
    return false;
}
