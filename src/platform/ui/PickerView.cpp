/*
 * Draws columns of rows that turn like wheels and settles each on a row. Three arrays with one
 * entry per component hold the state: the row count, the selected row, and the offset, which is
 * the row (with a fraction) now under the centre. They are filled from the data source on first
 * use, so ensureLoaded() has to run before they are indexed. Dragging writes the offset directly;
 * releases, taps, wheel turns and selection from code go through settle(), which sets the
 * selection at once and then moves the offset to it.
 */
#include "PickerView.h"

#include "Animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace ui {

namespace {
constexpr qreal kRowHeight = 32;
constexpr qreal kDragThreshold = 4;
} // namespace

PickerView::PickerView(QWidget *parent) : View(parent)
{
    setFrame(QRectF(0, 0, 320, 216));
    // The wheels follow the finger; a scroll view around them does not take over.
    setProperty("ui_claimsDrags", true);
}

PickerView::PickerView(const QRectF &frame, QWidget *parent) : PickerView(parent)
{
    setFrame(frame);
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(PickerViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    update();
}

void PickerView::setDelegate(PickerViewDelegate *delegate)
{
    m_delegate = delegate;
    update();
}

// Const because getters bring it about as well as painting; the arrays it fills are mutable for
// that.
void PickerView::ensureLoaded() const
{
    if (m_loaded)
        return;
    // Set before the data source is asked, so that a call back into the picker from there returns
    // here instead of recursing.
    m_loaded = true;
    const int components
        = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(const_cast<PickerView *>(this))) : 0;
    const QVector<int> oldSelected = m_selected;
    m_rows.resize(components);
    m_selected.resize(components);
    m_offsets.resize(components);
    for (int c = 0; c < components; ++c) {
        m_rows[c] = std::max(0, m_dataSource->pickerViewNumberOfRowsInComponent(const_cast<PickerView *>(this), c));
        // A selection outlives a reload where it can: with row 7 selected and 5 rows now, it
        // becomes row 4. A component without rows gets -1, with its offset at 0.
        const int keep = c < oldSelected.size() ? oldSelected.at(c) : 0;
        m_selected[c] = m_rows[c] > 0 ? std::clamp(keep, 0, m_rows[c] - 1) : -1;
        m_offsets[c] = std::max(0, m_selected[c]);
    }
}

int PickerView::numberOfRowsInComponent(int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_rows.size() ? m_rows.at(component) : 0;
}

void PickerView::reloadAllComponents()
{
    // A wheel still turning would go on writing its old course over the offsets loaded below.
    for (int c = 0; c < m_animations.size(); ++c)
        stopAnimation(c);
    m_loaded = false;
    ensureLoaded();
    update();
}

void PickerView::reloadComponent(int component)
{
    ensureLoaded();
    if (!m_dataSource || component < 0 || component >= m_rows.size())
        return;
    stopAnimation(component);
    m_rows[component] = std::max(0, m_dataSource->pickerViewNumberOfRowsInComponent(this, component));
    const int rows = m_rows[component];
    m_selected[component] = rows > 0 ? std::clamp(m_selected[component], 0, rows - 1) : -1;
    m_offsets[component] = std::max(0, m_selected[component]);
    update();
}

void PickerView::selectRowInComponentAnimated(int row, int component, bool animated)
{
    ensureLoaded();
    if (component < 0 || component >= m_rows.size())
        return;
    settle(component, row, animated, false);
}

int PickerView::selectedRowInComponent(int component) const
{
    ensureLoaded();
    return component >= 0 && component < m_selected.size() ? m_selected.at(component) : -1;
}

void PickerView::setFont(const Font &font)
{
    m_font = font;
    update();
}

void PickerView::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

qreal PickerView::rowHeightForComponent(int component) const
{
    const qreal h
        = m_delegate ? m_delegate->pickerViewRowHeightForComponent(const_cast<PickerView *>(this), component) : 0;
    return h > 0 ? h : kRowHeight;
}

// Components with a width of their own keep it, and the others share what is left. In a view 320
// wide the room is 304, so one component of 100 leaves two flexible ones 102 each. With two of 100
// and none flexible, the first begins at 8 + 104 / 2 = 60.
QRectF PickerView::rectForComponent(int component) const
{
    ensureLoaded();
    const int count = int(m_rows.size());
    if (component < 0 || component >= count)
        return QRectF();
    QVector<qreal> widths(count, 0);
    qreal fixed = 0;
    int flexible = 0;
    for (int c = 0; c < count; ++c) {
        widths[c] = m_delegate ? m_delegate->pickerViewWidthForComponent(const_cast<PickerView *>(this), c) : 0;
        if (widths[c] > 0)
            fixed += widths[c];
        else
            ++flexible;
    }
    const qreal margin = 8;
    const qreal room = bounds().width() - 2 * margin;
    const qreal share = flexible > 0 ? std::max<qreal>(0, room - fixed) / flexible : 0;
    // Fixed widths are centred as a group, as the phone lays them out.
    qreal x = margin + (flexible == 0 ? std::max<qreal>(0, room - fixed) / 2 : 0);
    for (int c = 0; c < component; ++c)
        x += widths[c] > 0 ? widths[c] : share;
    return QRectF(x, 0, widths[component] > 0 ? widths[component] : share, bounds().height());
}

// The first match wins, so a point on the edge between two columns belongs to the left one; a
// point in the side margins gives -1.
int PickerView::componentAt(const QPointF &point) const
{
    for (int c = 0; c < numberOfComponents(); ++c)
        if (rectForComponent(c).contains(point))
            return c;
    return -1;
}

// The offset stays where the wheel had got to, which lets a press catch it in mid-turn. The size
// check is needed because the list of animations is empty until the first one is made.
void PickerView::stopAnimation(int component)
{
    if (component < m_animations.size() && m_animations[component]) {
        m_animations[component]->stop();
        m_animations[component] = nullptr;
    }
}

// The row may lie outside the range and is clamped here, so callers can pass a selection plus or
// minus some rows. With `notify`, the delegate hears of a changed row once the wheel has arrived,
// not when the selection changes.
void PickerView::settle(int component, int row, bool animated, bool notify)
{
    const int rows = m_rows.value(component);
    stopAnimation(component);
    if (rows <= 0) {
        m_selected[component] = -1;
        m_offsets[component] = 0;
        update();
        return;
    }
    row = std::clamp(row, 0, rows - 1);
    const bool changed = row != m_selected[component];
    m_selected[component] = row;
    const int duration = animated ? Animation::duration(200) : 0;
    const QPointer<PickerView> self(this);
    auto done = [self, component, row, notify, changed] {
        if (self && notify && changed && self->m_delegate)
            self->m_delegate->pickerViewDidSelectRowInComponent(self, row, component);
    };
    if (duration <= 0 || m_offsets[component] == row) {
        m_offsets[component] = row;
        update();
        done();
        return;
    }
    if (m_animations.size() < m_rows.size())
        m_animations.resize(m_rows.size());
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_offsets[component]);
    // Converted because the animation interpolates only between two values of the same type, and
    // the start is a qreal.
    animation->setEndValue(qreal(row));
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, component](const QVariant &value) {
        // The components may have become fewer since this animation began.
        if (component < m_offsets.size()) {
            m_offsets[component] = value.toReal();
            update();
        }
    });
    connect(animation, &QVariantAnimation::finished, this, done);
    m_animations[component] = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PickerView::paintEvent(QPaintEvent *)
{
    ensureLoaded();
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal height = bounds().height();
    const qreal centre = height / 2;
    painter.setFont(m_font.qfont());
    for (int c = 0; c < m_rows.size(); ++c) {
        const QRectF column = rectForComponent(c);
        const qreal rowHeight = rowHeightForComponent(c);
        const qreal offset = m_offsets.at(c);
        // Only rows near the view are drawn, with one to spare at each end. At height 216, row
        // height 32 and offset 10, the centre is 3.375 rows from the edge, so rows 5 to 15 are
        // drawn, as far as they exist.
        const int first = std::max(0, int(std::floor(offset - centre / rowHeight)) - 1);
        const int last = std::min(m_rows.at(c) - 1, int(std::ceil(offset + centre / rowHeight)) + 1);
        for (int r = first; r <= last; ++r) {
            const qreal y = centre + (r - offset) * rowHeight - rowHeight / 2;
            // 0 under the band and 1 where a row's centre is at the view's edge. At height 216 a
            // row of 32 that is two away has 64 / 108 = 0.59, which gives an opacity of about 0.56
            // and a squeeze of 0.85.
            const qreal distance = std::abs(r - offset) * rowHeight / std::max<qreal>(1, centre);
            QColor color = m_textColor;
            // Rows fade and shrink toward the wheel's edges.
            color.setAlphaF(std::clamp(1.0 - distance * 0.75, 0.15, 1.0));
            painter.setPen(color);
            painter.save();
            const qreal squeeze = std::clamp(1.0 - distance * 0.25, 0.6, 1.0);
            // The origin goes to the row's centre, so the scaling squeezes the row in place rather
            // than shifting it.
            painter.translate(column.center().x(), y + rowHeight / 2);
            painter.scale(1, squeeze);
            const QString title = m_delegate ? m_delegate->pickerViewTitleForRowForComponent(this, r, c) : QString();
            painter.drawText(QRectF(-column.width() / 2, -rowHeight / 2, column.width(), rowHeight), Qt::AlignCenter,
                             title);
            painter.restore();
        }
    }
    // The selection band.
    const qreal band = m_rows.isEmpty() ? kRowHeight : rowHeightForComponent(0);
    painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
    painter.drawLine(QPointF(0, centre - band / 2), QPointF(bounds().width(), centre - band / 2));
    painter.drawLine(QPointF(0, centre + band / 2), QPointF(bounds().width(), centre + band / 2));
}

void PickerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_dragComponent = componentAt(event->position());
    if (m_dragComponent < 0)
        return;
    // Stopped before the offset is read below, so the drag starts from where the wheel stands.
    stopAnimation(m_dragComponent);
    m_dragStartY = event->position().y();
    m_dragStartOffset = m_offsets[m_dragComponent];
    m_dragMoved = false;
}

void PickerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragComponent < 0)
        return;
    const qreal dy = event->position().y() - m_dragStartY;
    // Until the pointer has moved 4 points the press still counts as a tap; after that it stays a
    // drag, even if it comes back to where it began.
    if (!m_dragMoved && std::abs(dy) < kDragThreshold)
        return;
    m_dragMoved = true;
    const int rows = m_rows[m_dragComponent];
    // Always reckoned from the press, so rounding does not build up over many moves. Dragging down
    // goes to earlier rows: from offset 5, 48 points down at row height 32 gives 3.5.
    const qreal offset = m_dragStartOffset - dy / rowHeightForComponent(m_dragComponent);
    // The wheel can be pulled half a row past either end; settle() clamps the rounded row and so
    // brings it back.
    m_offsets[m_dragComponent] = std::clamp<qreal>(offset, -0.5, std::max(0, rows - 1) + 0.5);
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent *event)
{
    const int component = m_dragComponent;
    m_dragComponent = -1;
    if (component < 0)
        return;
    if (m_dragMoved) {
        settle(component, int(std::lround(m_offsets[component])), true, true);
        return;
    }
    // A tap on a row above or below the band turns the wheel to it.
    const qreal rowHeight = rowHeightForComponent(component);
    // At height 216 and row height 32, a tap at 180 is 72 below the centre, 2.25 rows, and selects
    // the second row down. A tap within half a row of the centre does nothing.
    const int rowsAway = int(std::lround((event->position().y() - bounds().height() / 2) / rowHeight));
    if (rowsAway != 0)
        settle(component, m_selected[component] + rowsAway, true, true);
}

void PickerView::wheelEvent(QWheelEvent *event)
{
    const int component = componentAt(event->position());
    if (component < 0 || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // One row per event, however large its delta. It counts from the selection and not the moving
    // offset, so quick turns add up while the wheel is still on its way.
    settle(component, m_selected[component] + (event->angleDelta().y() > 0 ? -1 : 1), true, true);
}

} // namespace ui
