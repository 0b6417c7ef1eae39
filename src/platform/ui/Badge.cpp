/*
 * Draws a small text or dot marker that takes no input and is hidden while it has no text. Text
 * and font changes refit the frame through sizeThatFits before repainting, while colour changes
 * only repaint.
 */
#include "Badge.h"

#include <QPainter>
#include <cmath>

namespace ui {

Badge::Badge(QWidget *parent) : View(parent)
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

Badge::~Badge() = default;

void Badge::setBadgeText(const QString &text)
{
    m_text = text;
    setHidden(text.isEmpty());
    resizeAroundCentre();
    update();
}

void Badge::setBadgeColor(const QColor &color)
{
    m_color = color;
    update();
}

void Badge::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Badge::setFont(const Font &font)
{
    m_font = font;
    resizeAroundCentre();
    update();
}

QSizeF Badge::sizeThatFits(const QSizeF &) const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    if (isDot())
        return QSizeF(dotSize, dotSize);
    // Text 20.3 wide gives 21 + 10 = 31; text 6.2 wide gives 17, raised to 18 so the pill is never
    // narrower than high.
    const qreal width = std::ceil(m_font.widthOfText(m_text)) + 10;
    return QSizeF(std::max(pillHeight, width), pillHeight);
}

void Badge::resizeAroundCentre()
{
    // Empty text shrinks the frame to 0 by 0, so its top left then holds the centre for the next
    // text.
    const QPointF centre = frame().isNull() ? frame().topLeft() : frame().center();
    QRectF next(QPointF(0, 0), sizeThatFits(QSizeF()));
    next.moveCenter(centre);
    setFrame(next);
}

void Badge::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(QPointF(0, 0), QSizeF(size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const qreal radius = std::min(r.width(), r.height()) / 2;
    painter.drawRoundedRect(r, radius, radius);
    // The dot's text "0" is only a marker and is not drawn.
    if (isDot())
        return;
    painter.setPen(m_textColor);
    painter.setFont(m_font.qfont());
    painter.drawText(r, Qt::AlignCenter, m_text);
}

} // namespace ui
