/*
 * Keeps an on/off value and draws it as a track with a round thumb whose place is a number from 0
 * to 1. Taps and code both end in changeTo, which stores the value, moves the thumb at once or
 * through the thumbPosition property, then runs the stored actions and emits valueChanged.
 * Painting goes by the thumb position, not by the value, so colour, outline and texts follow the
 * thumb while it moves.
 */
#include "Switch.h"

#include "Animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

Switch::Switch(QWidget *parent) : View(parent)
{
    setFrame(QRectF(0, 0, 51, 31));
}

Switch::Switch(const QRectF &frame, QWidget *parent) : Switch(parent)
{
    setFrame(frame);
}

Switch::~Switch() = default;

void Switch::setOn(bool on)
{
    setOnAnimated(on, false);
}

void Switch::setOnAnimated(bool on, bool animated)
{
    // Setting the value it already has runs no action and emits nothing, so an action that sets
    // the same value again ends here instead of looping.
    if (on == m_on)
        return;
    changeTo(on, animated);
}

// Does not compare with the old value; callers pass only a real change. The value is stored first,
// so an action that asks isOn() gets the new one.
void Switch::changeTo(bool on, bool animated)
{
    m_on = on;
    if (animated)
        Animation::animate(this, "thumbPosition", on ? 1.0 : 0.0, 250);
    else
        setThumbPosition(on ? 1 : 0);
    // An action may delete the switch; the guard then turns null and the loop leaves before
    // touching a member. Running over a copy lets an action register another, which is first
    // called on the next change.
    const QPointer<Switch> self(this);
    const auto actions = m_actions;
    for (const auto &action : actions) {
        action(this);
        if (!self)
            return;
    }
    emit valueChanged();
}

void Switch::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::setThumbTintColor(const QColor &color)
{
    m_thumbTint = color;
    update();
}

void Switch::setOnText(const QString &text)
{
    m_onText = text;
    update();
}

void Switch::setOffText(const QString &text)
{
    m_offText = text;
    update();
}

void Switch::setTextFont(const Font &font)
{
    m_textFont = font;
    update();
}

void Switch::onValueChanged(std::function<void()> action)
{
    // An empty function is dropped here, since calling one throws. The form without an argument is
    // wrapped to fit the same list, so both kinds run in the order they were added.
    if (action)
        m_actions.append([action = std::move(action)](Switch *) { action(); });
}

void Switch::onValueChanged(std::function<void(Switch *)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

QSizeF Switch::sizeThatFits(const QSizeF &) const
{
    return QSizeF(51, 31);
}

void Switch::setThumbPosition(qreal position)
{
    m_thumb = std::clamp<qreal>(position, 0, 1);
    update();
}

namespace {
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintBackground(painter);
    // The outline is 1 wide and lies half on each side of its path, so half a unit of inset keeps
    // it inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    const QColor fill = mix(m_tint, m_onTint, m_thumb);
    painter.fillPath(path, fill);
    if (m_thumb < 1) {
        // The off state's outline in the tint colour, as the phone draws it.
        painter.setPen(QPen(m_tint.darker(110), 1));
        painter.drawPath(path);
    }
    const qreal inset = 1.5;
    const qreal d = track.height() - 2 * inset;
    // At 51 by 31 the track is 50 by 30 and the thumb 27 wide, which leaves 20 to travel: x runs
    // from 2 (off) to 22 (on).
    const qreal x = track.left() + inset + (track.width() - 2 * inset - d) * m_thumb;
    const QRectF thumb(x, track.top() + inset, d, d);

    if (!m_onText.isEmpty() || !m_offText.isEmpty()) {
        painter.setFont(m_textFont.qfont());
        painter.setPen(Qt::white);
        if (m_thumb >= 0.5 && !m_onText.isEmpty())
            painter.drawText(QRectF(track.left(), track.top(), thumb.left() - track.left(), track.height()),
                             Qt::AlignCenter, m_onText);
        else if (m_thumb < 0.5 && !m_offText.isEmpty())
            painter.drawText(QRectF(thumb.right(), track.top(), track.right() - thumb.right(), track.height()),
                             Qt::AlignCenter, m_offText);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 0x30), 0.5));
    painter.setBrush(m_pressed ? m_thumbTint.darker(105) : m_thumbTint);
    painter.drawEllipse(thumb);
}

void Switch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_pressed = true;
    update();
}

void Switch::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Cleared before changeTo, which comes last because an action may delete the switch.
    m_pressed = false;
    update();
    // A release far outside is a touch taken over by a scroll.
    if (rect().adjusted(-20, -20, 20, 20).contains(event->position().toPoint()))
        changeTo(!m_on, true);
}

} // namespace ui
