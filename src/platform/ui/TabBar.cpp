/*
 * Paints a row of equally wide entries and turns a press and release on the same entry into
 * itemTapped. A tap does not move the selection here: whoever receives the signal calls
 * setSelectedItem, and painting compares each item with that pointer. Items are held weakly, so a
 * deleted one leaves an empty cell, and the other indices stay as they were until the next
 * setItems.
 */
#include "TabBar.h"

#include "Font.h"
#include "Image.h"
#include "TabBarItem.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

constexpr qreal kTitleFontSize = 10;
constexpr qreal kTitleHeight = 12;
constexpr qreal kTitleBottom = 14;    // from the cell's bottom to the title's top
constexpr qreal kTitleElideSlack = 4; // a title is cut this much short of its cell
constexpr qreal kImageMaxHeight = 30;
// In a bar 49 high the tallest image covers 5 to 35, and the title starts right there, at 49 - 14
// = 35.
constexpr qreal kImageTop = 5;
constexpr qreal kBadgeFontSize = 13;
constexpr qreal kBadgeHeight = 18;
constexpr qreal kBadgeTextPadding = 10; // both sides together
constexpr qreal kBadgeTop = 2;
constexpr qreal kBadgeShift = 2;          // right of centring on the image's corner
constexpr qreal kBadgeAnchorNoImage = 10; // right of the cell's centre without an image
const QColor kBarColor(0xf7, 0xf7, 0xf7);
const QColor kTopLineColor(0, 0, 0, 77);
const QColor kTitleColor(0x92, 0x92, 0x92);
const QColor kBadgeColor(0xff, 0x3b, 0x30);

} // namespace

TabBar::TabBar(QWidget *parent) : View(parent) { }

TabBar::~TabBar() = default;

QList<TabBarItem *> TabBar::items() const
{
    // Deleted and null items are left out, so a position in this list can be lower than the index
    // of the item's cell.
    QList<TabBarItem *> list;
    for (const QPointer<TabBarItem> &item : m_items)
        if (item)
            list.append(item);
    return list;
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Without this, an item in both the old and the new list would be connected twice, and a
    // removed one would go on repainting the bar.
    for (const QPointer<TabBarItem> &item : m_items)
        if (item)
            disconnect(item, nullptr, this, nullptr);
    m_items.clear();
    for (TabBarItem *item : items) {
        // A null item is kept as an empty cell, so indices match the caller's list.
        m_items.append(item);
        if (item)
            connect(item, &TabBarItem::changed, this, [this] { update(); });
    }
    update();
}

TabBarItem *TabBar::selectedItem() const
{
    return m_selected;
}

void TabBar::setSelectedItem(TabBarItem *item)
{
    // Not checked against the items: null, or an item that is not in the bar, highlights no entry.
    m_selected = item;
    update();
}

void TabBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void TabBar::setBarTintColor(const QColor &color)
{
    m_barTintColor = color;
    update();
}

QRectF TabBar::itemRect(int index) const
{
    const int n = int(m_items.size());
    if (n == 0 || index < 0 || index >= n)
        return {};
    // Four entries in a width of 320 get 80 each, so index 2 covers 160 to 240.
    const qreal w = width() / qreal(n);
    return QRectF(w * index, 0, w, height());
}

int TabBar::indexAt(const QPointF &pos) const
{
    // Neighbouring cells share an edge that counts as inside both; the first match wins, so with
    // cells 80 wide x = 80 belongs to entry 0.
    for (int i = 0; i < m_items.size(); ++i)
        if (itemRect(i).contains(pos))
            return i;
    return -1;
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    // A touch on a view laid over the bar (the app's own bar) is not ours,
    // even when that view lets the event pass up.
    const bool covered = childAt(event->position().toPoint()) != nullptr;
    m_pressed = event->button() == Qt::LeftButton && !covered ? indexAt(event->position()) : -1;
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position());
    // Both indices are -1 outside the entries, so equality alone would count a press and release
    // there as a tap.
    const bool tapped = m_pressed >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    // The item may have been deleted between press and release, hence the null check.
    if (tapped && m_items.at(index) && m_items.at(index)->isEnabled())
        emit itemTapped(index);
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour means no bar tint was set; then the view's own background counts unless
    // fully transparent, and last the default grey.
    QColor background = m_barTintColor;
    if (!background.isValid())
        background = backgroundColor().alpha() > 0 ? backgroundColor() : kBarColor;
    painter.fillRect(rect(), background);
    painter.fillRect(QRectF(0, 0, width(), View::hairline()), kTopLineColor);

    QFont titleFont = Font::systemFontOfSize(kTitleFontSize).qfont();
    const QFontMetricsF metrics(titleFont);
    for (int i = 0; i < m_items.size(); ++i) {
        TabBarItem *item = m_items.at(i);
        if (!item)
            continue;
        const QRectF cell = itemRect(i);
        const bool selected = item == m_selected;
        const Image image = selected ? item->selectedImage() : item->image();
        QRectF imageRect;
        if (!image.isNull()) {
            QSizeF size = image.size();
            // Only the height is limited and the shape is kept: 60 by 40 becomes 45 by 30.
            if (size.height() > kImageMaxHeight)
                size.scale(QSizeF(size.width(), kImageMaxHeight), Qt::KeepAspectRatio);
            imageRect = QRectF(cell.center().x() - size.width() / 2, kImageTop, size.width(), size.height());
            // With a title the image stays at the top. Without one a lower image is centred in the
            // cell: 24 high in 49 starts at 12.5.
            if (!item->title().isEmpty() || size.height() < kImageMaxHeight)
                imageRect.moveTop(item->title().isEmpty() ? (cell.height() - size.height()) / 2 : kImageTop);
            image.drawInRect(painter, imageRect);
        }
        if (!item->title().isEmpty()) {
            painter.setFont(titleFont);
            painter.setPen(selected ? m_tintColor : kTitleColor);
            painter.drawText(QRectF(cell.left(), cell.bottom() - kTitleBottom, cell.width(), kTitleHeight),
                             Qt::AlignCenter,
                             metrics.elidedText(item->title(), Qt::ElideRight, cell.width() - kTitleElideSlack));
        }
        const QString badge = item->badgeValue();
        if (!badge.isEmpty()) {
            QFont badgeFont = Font::systemFontOfSize(kBadgeFontSize).qfont();
            const QFontMetricsF badgeMetrics(badgeFont);
            const qreal h = kBadgeHeight;
            // Never narrower than high, so a short text gets a circle: text 7 wide gives 18, text
            // 20 wide gives a pill of 30.
            const qreal w = std::max(h, badgeMetrics.horizontalAdvance(badge) + kBadgeTextPadding);
            // The rectangle is still empty when there was no image. With an image ending at 55 and
            // a badge 18 wide, the badge covers 48 to 66.
            const qreal anchorX = imageRect.isValid() ? imageRect.right() : cell.center().x() + kBadgeAnchorNoImage;
            const QRectF badgeRect(anchorX - w / 2 + kBadgeShift, kBadgeTop, w, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBadgeColor);
            painter.drawRoundedRect(badgeRect, h / 2, h / 2);
            painter.setPen(Qt::white);
            painter.setFont(badgeFont);
            painter.drawText(badgeRect, Qt::AlignCenter, badge);
        }
    }
}

} // namespace ui
