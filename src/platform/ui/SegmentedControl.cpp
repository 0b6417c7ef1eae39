/*
 * Draws a row of equal-width segments and lets a left click choose one. A press stores the segment
 * under the pointer in m_pressed; the release selects it only if the pointer is still over that
 * segment, then runs the stored actions and emits valueChanged. Painting and hit testing both
 * divide the bounds by the number of items, so what is drawn and what is hit agree. Changes made
 * through the setters repaint without reporting.
 */
#include "SegmentedControl.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent) : View(parent), m_items(items)
{
    // Three items give 180 x 29; an empty list still gets the width of one segment.
    setFrame(QRectF(0, 0, std::max<qreal>(60, 60 * items.size()), 29));
}

SegmentedControl::~SegmentedControl() = default;

void SegmentedControl::setItems(const QStringList &items)
{
    m_items = items;
    // The selection is kept by index, not by title. With index 2 selected, a new list of two items
    // clears it, while a list of three keeps it on whatever title is now third.
    if (m_selected >= m_items.size())
        m_selected = noSegment;
    update();
}

void SegmentedControl::setTitleForSegmentAtIndex(const QString &title, int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = title;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index outside the list clears the selection instead of being ignored, unlike
    // setTitleForSegmentAtIndex.
    m_selected = (index >= 0 && index < m_items.size()) ? index : noSegment;
    update();
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void SegmentedControl::setFont(const Font &font)
{
    m_font = font;
    update();
}

void SegmentedControl::onValueChanged(std::function<void()> action)
{
    // Wrapped to take the control, so both overloads share one list and run in the order they were
    // added. Empty functions are left out, as calling one would throw.
    if (action)
        m_actions.append([action = std::move(action)](SegmentedControl *) { action(); });
}

void SegmentedControl::onValueChanged(std::function<void(SegmentedControl *)> action)
{
    if (action)
        m_actions.append(std::move(action));
}

QRectF SegmentedControl::rectForSegmentAtIndex(int index) const
{
    if (m_items.isEmpty() || index < 0 || index >= m_items.size())
        return QRectF();
    const qreal w = bounds().width() / m_items.size();
    return QRectF(index * w, 0, w, bounds().height());
}

int SegmentedControl::segmentAt(const QPointF &point) const
{
    if (m_items.isEmpty() || !bounds().contains(point))
        return noSegment;
    // QRectF::contains accepts the edges, so in a 180-wide control with three items x = 180 gives
    // 3, which the clamp brings back to 2.
    return std::clamp(int(point.x() / (bounds().width() / m_items.size())), 0, int(m_items.size()) - 1);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintBackground(painter);
    // Half a unit in on each side, so that the 1-wide outline stroke stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 4, 4);
    const QColor tint = isEnabled() ? m_tint : QColor(0x99, 0x99, 0x99);
    painter.setFont(m_font.qfont());
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF r = rectForSegmentAtIndex(i);
        QPainterPath segment;
        segment.addRect(r);
        // Cutting with the outline gives the outer segments their rounded corners and leaves the
        // inner ones square.
        segment = segment.intersected(outline);
        if (i == m_selected) {
            paintSelectedSegment(painter, segment, tint, m_items.at(i));
        } else {
            if (i == m_pressed) {
                QColor pressed = tint;
                pressed.setAlphaF(0.15);
                painter.fillPath(segment, pressed);
            }
            painter.setPen(tint);
            painter.drawText(titleRect(r), Qt::AlignCenter, m_items.at(i));
        }
        // Both neighbours are already painted here, so neither fill can cover half of the divider.
        if (i > 0)
            painter.fillRect(QRectF(r.left() - 0.5, frame.top(), 1, frame.height()), tint);
    }
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

QRectF SegmentedControl::titleRect(const QRectF &segment)
{
    return segment.adjusted(4, 0, -4, 0);
}

void SegmentedControl::paintSelectedSegment(QPainter &painter, const QPainterPath &segment, const QColor &tint,
                                            const QString &title)
{
    // The title is cut out of the filled segment, so whatever lies behind the
    // control shows through it: readable on any tint, white on a coloured bar
    // included, with no second colour to keep in step with the tint.
    const qreal ratio = devicePixelRatioF();
    // Covers the whole control in device pixels, 360 x 58 for 180 x 29 at ratio 2, so segment
    // coordinates need no shifting. A separate image is needed because clearing directly on the
    // widget's painter would also erase the background.
    QImage fill((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    fill.setDevicePixelRatio(ratio);
    fill.fill(Qt::transparent);
    QPainter cut(&fill);
    cut.setRenderHint(QPainter::Antialiasing, true);
    cut.fillPath(segment, tint);
    // From here drawing removes what it covers, so the pen's colour does not matter.
    cut.setCompositionMode(QPainter::CompositionMode_Clear);
    cut.setFont(m_font.qfont());
    cut.setPen(Qt::black);
    cut.drawText(titleRect(segment.boundingRect()), Qt::AlignCenter, title);
    cut.end();
    painter.drawImage(QPointF(0, 0), fill);
}

void SegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_pressed = segmentAt(event->position());
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed == noSegment)
        return;
    const int pressed = m_pressed;
    m_pressed = noSegment;
    update();
    // Hit-tested again against the present items; sliding off the segment or tapping the selected
    // one reports nothing.
    if (segmentAt(event->position()) != pressed || pressed == m_selected)
        return;
    m_selected = pressed;
    // An action may delete the control, so self is checked after each call. The list is copied
    // because an action may also add to it during the loop.
    const QPointer<SegmentedControl> self(this);
    const auto actions = m_actions;
    for (const auto &action : actions) {
        action(this);
        if (!self)
            return;
    }
    emit valueChanged();
}

} // namespace ui
