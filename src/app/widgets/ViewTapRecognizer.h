// A tap on a screen's view, as a tap gesture recognizer on the phone: a
// press and release without moving, anywhere on the view or its subviews
// except inside a text field or text view (which take the tap to edit). The
// forms use it to put the keyboard away when the user taps beside the
// fields.
//
// With `cancelsTouchesInView` false a tap on a button also counts (the
// button still acts); with it true buttons keep their taps to themselves.
// The recognizer belongs to the view and goes with it.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>

class QWidget;

namespace ui {
class View;
}

class ViewTapRecognizer : public QObject
{
    Q_OBJECT
public:
    ViewTapRecognizer(ui::View *view, bool cancelsTouchesInView, std::function<void()> action);
    ~ViewTapRecognizer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool counts(QWidget *widget) const;

    QPointer<ui::View> m_view;
    bool m_cancelsTouchesInView;
    std::function<void()> m_action;
    bool m_pressed = false;
    QPointF m_pressGlobal;
};
