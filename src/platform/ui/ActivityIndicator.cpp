/*
 * Draws a wheel of twelve spokes and turns it with a timer: each tick moves m_step on by one and
 * repaints, and paintEvent derives the spokes' opacity from it. The running timer is the only
 * record of whether the wheel is animating.
 */
#include "ActivityIndicator.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace ui {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style, QWidget *parent) : View(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(80);
    // Twelve steps of 80 ms make a full turn in 960 ms.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
    setUserInteractionEnabled(false);
    setStyle(style);
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator() = default;

// Also resets the colour, so a custom setColor has to come after it. The top left corner stays
// while the size follows the style.
void ActivityIndicator::setStyle(ActivityIndicatorStyle style)
{
    m_style = style;
    m_color = style == ActivityIndicatorStyle::Gray ? QColor(0x99, 0x99, 0x99) : QColor(Qt::white);
    const QSizeF size = sizeThatFits(QSizeF());
    setFrame(QRectF(frame().topLeft(), size));
    update();
}

void ActivityIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// Acts at once only on a stopped wheel: false brings the still wheel into view.
void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicator::startAnimating()
{
    setHidden(false);
    m_timer->start();
}

void ActivityIndicator::stopAnimating()
{
    m_timer->stop();
    if (m_hidesWhenStopped)
        setHidden(true);
}

bool ActivityIndicator::isAnimating() const
{
    return m_timer->isActive();
}

QSizeF ActivityIndicator::sizeThatFits(const QSizeF &) const
{
    return m_style == ActivityIndicatorStyle::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal size = std::min(bounds().width(), bounds().height());
    const qreal outer = size / 2;
    const qreal inner = outer * 0.5;
    const qreal thickness = std::max<qreal>(1.5, size / 12);
    painter.translate(bounds().center());
    for (int i = 0; i < 12; ++i) {
        // The spoke at the current step is darkest; the ones behind fade.
        const int age = (m_step - i + 12) % 12;
        QColor color = m_color;
        color.setAlphaF(std::max(0.2, 1.0 - age / 12.0));
        painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        // Spokes stand 30 degrees apart, and the quarter turn taken off puts spoke 0 at the top.
        const qreal angle = i * M_PI / 6 - M_PI / 2;
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * (outer - thickness / 2), std::sin(angle) * (outer - thickness / 2)));
    }
}

} // namespace ui
