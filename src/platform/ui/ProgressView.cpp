/*
 * Paints a progress bar from one stored fraction; the setters store a value and request a repaint,
 * and the animated route names the "progress" property, whose write method is setProgress.
 */
#include "ProgressView.h"

#include "Animation.h"

#include <QPainter>

namespace ui {

ProgressView::ProgressView(QWidget *parent) : View(parent)
{
    setFrame(QRectF(0, 0, 150, 2));
}

ProgressView::ProgressView(const QRectF &frame, QWidget *parent) : View(frame, parent) { }

ProgressView::~ProgressView() = default;

void ProgressView::setProgress(float progress)
{
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    update();
}

void ProgressView::setProgressAnimated(float progress, bool animated)
{
    // Clamped here too, so the animation aims at a value the bar can hold: 1.4 becomes 1.
    if (animated)
        Animation::animate(this, "progress", std::clamp(progress, 0.0f, 1.0f), 250);
    else
        setProgress(progress);
}

void ProgressView::setProgressTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void ProgressView::setTrackTintColor(const QColor &color)
{
    m_track = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const QRectF r(rect());
    painter.fillRect(r, m_track);
    // Drawn after the track, so it covers it: at 0.25 a 150-point bar gets 37.5 points of tint.
    painter.fillRect(QRectF(r.left(), r.top(), r.width() * m_progress, r.height()), m_tint);
}

} // namespace ui
