// Spinning wheels of rows, one per component: drag a wheel (or turn the
// mouse wheel over it, or tap a row off the centre) and it settles on the
// row under the centre band and tells the delegate. Rows come from the data
// source; titles from the delegate.
#pragma once

#include "Font.h"
#include "View.h"

#include <QPointer>
#include <QVector>

class QVariantAnimation;

namespace ui {

class PickerView;

class PickerViewDataSource
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView *pickerView) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView *pickerView, int component) = 0;
};

class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString pickerViewTitleForRowForComponent(PickerView *, int, int) { return QString(); }
    // 0 or less: the components share the width equally.
    virtual qreal pickerViewWidthForComponent(PickerView *, int) { return 0; }
    // 0 or less: 32 points.
    virtual qreal pickerViewRowHeightForComponent(PickerView *, int) { return 0; }
    virtual void pickerViewDidSelectRowInComponent(PickerView *, int, int) { }
};

class PickerView : public View
{
    Q_OBJECT
public:
    explicit PickerView(QWidget *parent = nullptr);
    explicit PickerView(const QRectF &frame, QWidget *parent = nullptr);
    ~PickerView() override;

    PickerViewDataSource *dataSource() const { return m_dataSource; }
    // Not owned.
    void setDataSource(PickerViewDataSource *dataSource);
    PickerViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(PickerViewDelegate *delegate);

    int numberOfComponents() const
    {
        ensureLoaded();
        return int(m_rows.size());
    }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // From code: no delegate call.
    void selectRowInComponentAnimated(int row, int component, bool animated);
    // -1 when the component has no rows.
    int selectedRowInComponent(int component) const;

    Font font() const { return m_font; }
    void setFont(const Font &font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // The column of a component (view coordinates).
    QRectF rectForComponent(int component) const;
    qreal rowHeightForComponent(int component) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void ensureLoaded() const;
    int componentAt(const QPointF &point) const;
    void settle(int component, int row, bool animated, bool notify);
    void stopAnimation(int component);

    PickerViewDataSource *m_dataSource = nullptr;
    PickerViewDelegate *m_delegate = nullptr;
    mutable bool m_loaded = false;
    mutable QVector<int> m_rows;
    mutable QVector<int> m_selected;
    mutable QVector<qreal> m_offsets; // in rows, fractional while moving
    QVector<QPointer<QVariantAnimation>> m_animations;
    Font m_font = Font::systemFontOfSize(21);
    QColor m_textColor = Qt::black;

    int m_dragComponent = -1;
    qreal m_dragStartY = 0;
    qreal m_dragStartOffset = 0;
    bool m_dragMoved = false;
};

} // namespace ui
