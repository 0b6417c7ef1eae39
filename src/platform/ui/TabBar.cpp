#include "TabBar.h"

#include "Font.h"
#include "Image.h"
#include "TabBarItem.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

TabBar::TabBar(QWidget *parent) : View(parent) { }

TabBar::~TabBar() = default;

QList<TabBarItem *> TabBar::items() const
{
    QList<TabBarItem *> list;
    for (const QPointer<TabBarItem> &item : m_items)
        if (item)
            list.append(item);
    return list;
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    for (const QPointer<TabBarItem> &item : m_items)
        if (item)
            disconnect(item, nullptr, this, nullptr);
    m_items.clear();
    for (TabBarItem *item : items) {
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
    const qreal w = width() / qreal(n);
    return QRectF(w * index, 0, w, height());
}

int TabBar::indexAt(const QPointF &pos) const
{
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
    const bool tapped = m_pressed >= 0 && index == m_pressed;
    m_pressed = -1;
    event->accept();
    if (tapped && m_items.at(index) && m_items.at(index)->isEnabled())
        emit itemTapped(index);
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = m_barTintColor;
    if (!background.isValid())
        background = backgroundColor().alpha() > 0 ? backgroundColor() : QColor(0xf7, 0xf7, 0xf7);
    painter.fillRect(rect(), background);
    painter.fillRect(QRectF(0, 0, width(), View::hairline()), QColor(0, 0, 0, 77));

    QFont titleFont = Font::systemFontOfSize(10).qfont();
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
            if (size.height() > 30)
                size.scale(QSizeF(size.width(), 30), Qt::KeepAspectRatio);
            imageRect = QRectF(cell.center().x() - size.width() / 2, 5, size.width(), size.height());
            if (!item->title().isEmpty() || size.height() < 30)
                imageRect.moveTop(item->title().isEmpty() ? (cell.height() - size.height()) / 2 : 5);
            image.drawInRect(painter, imageRect);
        }
        if (!item->title().isEmpty()) {
            painter.setFont(titleFont);
            painter.setPen(selected ? m_tintColor : QColor(0x92, 0x92, 0x92));
            painter.drawText(QRectF(cell.left(), cell.bottom() - 14, cell.width(), 12), Qt::AlignCenter,
                             metrics.elidedText(item->title(), Qt::ElideRight, cell.width() - 4));
        }
        const QString badge = item->badgeValue();
        if (!badge.isEmpty()) {
            QFont badgeFont = Font::systemFontOfSize(13).qfont();
            const QFontMetricsF badgeMetrics(badgeFont);
            const qreal h = 18;
            const qreal w = std::max(h, badgeMetrics.horizontalAdvance(badge) + 10);
            const qreal anchorX = imageRect.isValid() ? imageRect.right() : cell.center().x() + 10;
            const QRectF badgeRect(anchorX - w / 2 + 2, 2, w, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xff, 0x3b, 0x30));
            painter.drawRoundedRect(badgeRect, h / 2, h / 2);
            painter.setPen(Qt::white);
            painter.setFont(badgeFont);
            painter.drawText(badgeRect, Qt::AlignCenter, badge);
        }
    }
}

} // namespace ui
