// Tells an application-wide event filter whether it sees a mouse event for
// the first time: Qt hands such a filter the same event again for each
// parent the event is passed on to.
#pragma once

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <tuple>

namespace ui {

class MouseSight
{
public:
    // A press, double click, move or release on a widget; empty for any other
    // event. `first` as isFirst() tells.
    struct Seen
    {
        QWidget *widget = nullptr;
        QMouseEvent *mouse = nullptr;
        bool first = false;
        explicit operator bool() const { return widget != nullptr; }
    };

    Seen see(QObject *watched, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return {};
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return {};
        auto *mouse = static_cast<QMouseEvent *>(event);
        return {widget, mouse, isFirst(widget, mouse)};
    }

    // True at the event's first sight; false when it comes again on its way
    // up from the widget that saw it first.
    bool isFirst(QWidget *widget, const QMouseEvent *mouse)
    {
        const auto key = std::make_tuple(int(mouse->type()), mouse->timestamp(), mouse->globalPosition());
        if (key == m_last && m_widget && widget->isAncestorOf(m_widget))
            return false;
        m_last = key;
        m_widget = widget;
        return true;
    }

private:
    std::tuple<int, quint64, QPointF> m_last{0, 0, QPointF()};
    QPointer<QWidget> m_widget;
};

} // namespace ui
