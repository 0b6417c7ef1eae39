/*
 * Draws a fraction as an arc over a full ring; the setters store a value and ask for a repaint,
 * and painting reads them.
 */
#include "platform/ui/CircularProgressView.h"

#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

constexpr qreal kLineWidth = 2;

} // namespace

CircularProgressView::CircularProgressView(const QRectF &frame, QWidget *parent) : View(frame, parent)
{
    setUserInteractionEnabled(false);
}

void CircularProgressView::setProgress(float progress)
{
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    if (clamped == m_progress)
        return;
    m_progress = clamped;
    update();
}

void CircularProgressView::setProgressTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void CircularProgressView::setTrackTintColor(const QColor &color)
{
    m_track = color;
    update();
}

void CircularProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the ring moves in by half the line width: 30 x 30 gives a 28 x
    // 28 ring at (1, 1), with no edge cut off.
    const QRectF ring = QRectF(rect()).adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    painter.setPen(QPen(m_track, kLineWidth));
    painter.drawEllipse(ring);
    if (m_progress <= 0)
        return;
    // Starting at 90 degrees is the top, and the negative span runs clockwise: progress 0.25 gives
    // -1440, a quarter turn.
    painter.setPen(QPen(m_tint, kLineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -int(m_progress * 360 * 16));
}

} // namespace ui
