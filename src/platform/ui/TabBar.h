// The 49-point platform tab bar: one entry per tab (picture, 10-point title,
// badge), the selected one in the tint colour. An app that draws its own bar
// adds its views on top of this one; taps on them never reach the platform
// entries beneath.
#pragma once

#include "View.h"

#include <QPointer>

namespace ui {

class TabBarItem;

class TabBar : public View
{
    Q_OBJECT
public:
    explicit TabBar(QWidget *parent = nullptr);
    ~TabBar() override;

    static constexpr qreal kHeight = 49;

    QList<TabBarItem *> items() const;
    void setItems(const QList<TabBarItem *> &items);
    TabBarItem *selectedItem() const;
    void setSelectedItem(TabBarItem *item);

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    QColor barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const QColor &color);

    // The rectangle of an entry in the bar.
    QRectF itemRect(int index) const;

signals:
    void itemTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int indexAt(const QPointF &pos) const;

    QList<QPointer<TabBarItem>> m_items;
    QPointer<TabBarItem> m_selected;
    QColor m_tintColor = QColor(0x00, 0x7a, 0xff);
    QColor m_barTintColor;
    int m_pressed = -1;
};

} // namespace ui
