/*
 * Flips an image view between two pictures on a repeating timer. Showing, hiding and reparenting
 * all end in updateTimer(), which alone starts or stops that timer. Each timeout makes one flip,
 * and since the phase sits in the image view's tag, a stopped timer resumes where it left off.
 */
#include "LoadingView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QEvent>
#include <QTimer>

LoadingView::LoadingView(const QRectF &frame, QWidget *parent) : ui::View(parent)
{
    setFrame(frame);
    m_imageView = new ui::ImageView(QRectF(0, 0, frame.width(), frame.height()));
    addSubview(m_imageView);
    m_timer = new QTimer(this);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &LoadingView::switchLoadingImage);
    // A widget under construction is not visible yet, so the timer stays stopped until a show
    // event.
    updateTimer();
}

LoadingView::~LoadingView() = default;

void LoadingView::switchLoadingImage()
{
    // Tag 1 leads to the second picture; any other value leads to the first.
    if (m_imageView->tag() == 1) {
        m_imageView->setImage(ui::Image::named(QStringLiteral("loadingpic2")));
        m_imageView->setTag(2);
    } else {
        m_imageView->setImage(ui::Image::named(QStringLiteral("loadingpic1")));
        m_imageView->setTag(1);
    }
}

bool LoadingView::isFlipping() const
{
    return m_timer->isActive();
}

void LoadingView::showEvent(QShowEvent *event)
{
    ui::View::showEvent(event);
    updateTimer();
}

void LoadingView::hideEvent(QHideEvent *event)
{
    ui::View::hideEvent(event);
    updateTimer();
}

bool LoadingView::event(QEvent *event)
{
    const bool result = ui::View::event(event);
    if (event->type() == QEvent::ParentChange)
        updateTimer();
    return result;
}

void LoadingView::layoutSubviews()
{
    // Also reached from setFrame() in the constructor, before the parts exist.
    if (m_imageView)
        m_imageView->setFrame(bounds());
}

void LoadingView::updateTimer()
{
    // isVisible() is false unless every ancestor up to a shown window is
    // shown: exactly when flipping can be seen.
    if (isVisible()) {
        // Calling start() on a running QTimer restarts its interval, which would delay the next
        // flip.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}
