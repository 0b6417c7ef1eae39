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
