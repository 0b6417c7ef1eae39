/*
 * Reports a left click on an image to a delegate, once press and release have both happened inside
 * the view. Accepting the press makes Qt send the release here too, and m_pressed ties the two
 * together.
 */
#include "app/widgets/TapImageView.h"

#include <QMouseEvent>

TapImageView::TapImageView(QWidget *parent) : ui::ImageView(parent)
{
    init();
}

TapImageView::TapImageView(const QRectF &frame, QWidget *parent) : ui::ImageView(frame, parent)
{
    init();
}

TapImageView::~TapImageView() = default;

void TapImageView::init()
{
    // An aspect fill covers the whole frame and overhangs it when the proportions differ, so the
    // overhang has to be clipped.
    setClipsToBounds(true);
    setContentMode(ui::ContentMode::ScaleAspectFill);
    setUserInteractionEnabled(true);
}

TapImageViewDelegate *TapImageView::t_delegate() const
{
    return m_delegate.get();
}

void TapImageView::setT_delegate(TapImageViewDelegate *delegate)
{
    m_delegate.set(delegate);
}

void TapImageView::Tapped()
{
    if (TapImageViewDelegate *delegate = t_delegate())
        delegate->tappedWithObject(this);
}

void TapImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void TapImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // Cleared before Tapped(), so the delegate meets a view that is ready for the next press.
    m_pressed = false;
    event->accept();
    // A drag that scrolled the list ends with a release far outside: no tap.
    if (rect().contains(event->position().toPoint()))
        Tapped();
}
