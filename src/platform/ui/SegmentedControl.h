// A row of segments with titles in the phone's style: outlined in the tint
// colour, the selected segment filled with it and its title cut out of the
// fill (what lies behind the control shows through). A tap selects a segment and
// reports the change; setting the index from code reports nothing.
#pragma once

#include "Font.h"
#include "View.h"

#include <functional>

class QPainter;
class QPainterPath;

namespace ui {

class SegmentedControl : public View
{
    Q_OBJECT
public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(const QStringList &items = {}, QWidget *parent = nullptr);
    ~SegmentedControl() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    int numberOfSegments() const { return int(m_items.size()); }
    QString titleForSegmentAtIndex(int index) const { return m_items.value(index); }
    void setTitleForSegmentAtIndex(const QString &title, int index);

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    Font font() const { return m_font; }
    void setFont(const Font &font);

    void onValueChanged(std::function<void()> action);
    void onValueChanged(std::function<void(SegmentedControl *)> action);

    QRectF rectForSegmentAtIndex(int index) const;

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int segmentAt(const QPointF &point) const;
    static QRectF titleRect(const QRectF &segment);
    void paintSelectedSegment(QPainter &painter, const QPainterPath &segment, const QColor &tint,
                              const QString &title);

    QStringList m_items;
    int m_selected = noSegment;
    int m_pressed = noSegment;
    QColor m_tint = QColor(0x00, 0x7a, 0xff);
    Font m_font = Font::systemFontOfSize(13);
    QList<std::function<void(SegmentedControl *)>> m_actions;
};

} // namespace ui
