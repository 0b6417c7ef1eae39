/*
 * Swaps the picture of one image view on a timer. The constructor, the show and hide events and a
 * change of parent all lead to updateTimer, which starts or stops the timer by the current
 * visibility. Each timeout calls switchLoadingImage, whose phase lives in the image view's tag and
 * so survives a stop.
 */
#include "app/widgets/RotationImageView.h"

#include "platform/ui/ImageView.h"

#include <QEvent>
#include <QTimer>

RotationImageView::RotationImageView(const QRectF &frame, QWidget *parent)
    : RotationImageView(frame, kIntervalMs, parent)
{ }

RotationImageView::RotationImageView(const QRectF &frame, int intervalMs, QWidget *parent) : ui::View(parent)
{
    setFrame(frame);
    m_imageView = new ui::ImageView(QRectF(0, 0, frame.width(), frame.height()));
    addSubview(m_imageView);
    m_timer = new QTimer(this);
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &RotationImageView::switchLoadingImage);
    // A new widget is not visible yet, so this leaves the timer stopped until a later event finds
    // the view shown.
    updateTimer();
}

RotationImageView::~RotationImageView() = default;

void RotationImageView::switchLoadingImage()
{
    if (m_imageView->tag() == 1) {
        m_imageView->setImage(image1());
        m_imageView->setTag(2);
    } else {
        m_imageView->setImage(image2());
        m_imageView->setTag(1);
    }
}

bool RotationImageView::isFlipping() const
{
    return m_timer->isActive();
}

void RotationImageView::showEvent(QShowEvent *event)
{
    ui::View::showEvent(event);
    updateTimer();
}

void RotationImageView::hideEvent(QHideEvent *event)
{
    ui::View::hideEvent(event);
    updateTimer();
}

bool RotationImageView::event(QEvent *event)
{
    // The base class handles the event first, so the visibility is read after its own work on the
    // new parent.
    const bool result = ui::View::event(event);
    if (event->type() == QEvent::ParentChange)
        updateTimer();
    return result;
}

void RotationImageView::layoutSubviews()
{
    // Also reached from setFrame() in the constructor, before the parts exist.
    if (m_imageView)
        m_imageView->setFrame(bounds());
}

void RotationImageView::updateTimer()
{
    // isVisible() is false unless every ancestor up to a shown window is
    // shown: exactly when flipping can be seen.
    if (isVisible()) {
        // Starting a running QTimer again restarts its interval, so repeated calls would put off
        // the next flip.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}
