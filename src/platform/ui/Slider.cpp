/*
 * Maps pointer positions to a value between two bounds and paints the thumb at the matching place.
 * Presses, moves and releases go through valueAt and then moveTo, which clamps, stores, repaints
 * and reports if asked; setValue uses moveTo with reporting off. The bound setters keep m_min <=
 * m_max and the value between them, which the clamps rely on.
 */
#include "Slider.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {
// Diameter of the thumb; half of it is also the track's inset at each end, so the thumb stays
// inside at both limits.
constexpr qreal kThumb = 28;
} // namespace

Slider::Slider(QWidget *parent) : View(parent)
{
    // The thumb follows the finger; a scroll view around it does not take over.
    setProperty("ui_claimsDrags", true);
}

Slider::Slider(const QRectF &frame, QWidget *parent) : Slider(parent)
{
    setFrame(frame);
}

Slider::~Slider() = default;

void Slider::setMinimumValue(float value)
{
    m_min = value;
    // The bound set last wins: with 0 to 1, a minimum of 5 moves the maximum and the value to 5 as
    // well. Nothing is reported.
    if (m_max < m_min)
        m_max = m_min;
    m_value = std::clamp(m_value, m_min, m_max);
    update();
}

void Slider::setMaximumValue(float value)
{
    m_max = value;
    if (m_min > m_max)
        m_min = m_max;
    m_value = std::clamp(m_value, m_min, m_max);
    update();
}

void Slider::setValue(float value)
{
    moveTo(value, false);
}

void Slider::setValueAnimated(float value, bool)
{
    moveTo(value, false);
}

void Slider::setMinimumTrackTintColor(const QColor &color)
{
    m_minColor = color;
    update();
}

void Slider::setMaximumTrackTintColor(const QColor &color)
{
    m_maxColor = color;
    update();
}

void Slider::setThumbTintColor(const QColor &color)
{
    m_thumbColor = color;
    update();
}

void Slider::onValueChanged(std::function<void()> action)
{
    if (action)
        m_actions.append(std::move(action));
}

float Slider::valueAt(qreal x) const
{
    const qreal travel = bounds().width() - kThumb;
    // No wider than the thumb means no room to move, and the division below needs a positive
    // travel.
    if (travel <= 0)
        return m_min;
    // At width 228 the travel is 200, so x = 114 gives (114 - 14) / 200 = 0.5. Positions within 14
    // of either end give the limit itself.
    const qreal t = std::clamp<qreal>((x - kThumb / 2) / travel, 0, 1);
    return float(m_min + (m_max - m_min) * t);
}

void Slider::moveTo(float value, bool reportIt)
{
    value = std::clamp(value, m_min, m_max);
    // An unchanged value ends here, so a drag held past the end of the track does not repeat its
    // report.
    if (value == m_value)
        return;
    m_value = value;
    update();
    if (reportIt)
        report();
}

void Slider::report()
{
    // An action may delete the slider or add another action, hence the guard and the copied list.
    const QPointer<Slider> self(this);
    const auto actions = m_actions;
    for (const auto &action : actions) {
        action();
        if (!self)
            return;
    }
    emit valueChanged();
}

void Slider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintBackground(painter);
    const qreal cy = bounds().height() / 2;
    // Equal bounds would divide by zero; the thumb then rests at the left end.
    const qreal span = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0;
    // The reverse of valueAt: at width 228 a span of 0.5 puts the thumb's centre at 114.
    const qreal x = kThumb / 2 + (bounds().width() - kThumb) * span;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_maxColor);
    painter.drawRoundedRect(QRectF(kThumb / 2, cy - 1, bounds().width() - kThumb, 2), 1, 1);
    painter.setBrush(isEnabled() ? m_minColor : QColor(0x99, 0x99, 0x99));
    painter.drawRoundedRect(QRectF(kThumb / 2, cy - 1, x - kThumb / 2, 2), 1, 1);
    painter.setPen(QPen(QColor(0, 0, 0, 0x30), 0.5));
    painter.setBrush(m_thumbColor);
    painter.drawEllipse(QRectF(x - kThumb / 2, cy - kThumb / 2, kThumb, kThumb));
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_tracking = true;
    // The thumb's centre jumps to the press, wherever on the slider it lands.
    moveTo(valueAt(event->position().x()), m_continuous);
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking)
        moveTo(valueAt(event->position().x()), m_continuous);
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts only after a press that this slider accepted.
    if (!m_tracking)
        return;
    m_tracking = false;
    moveTo(valueAt(event->position().x()), m_continuous);
    // Not continuous: one report when the finger lifts.
    if (!m_continuous)
        report();
}

} // namespace ui
