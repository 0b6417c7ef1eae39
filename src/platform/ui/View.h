// The base of every view: a QWidget whose frame is kept exactly as set (in
// floating-point points), with a tag, a background colour, corner radius,
// border, alpha, hidden and user-interaction flags, like a phone view.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

namespace ui {

class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    explicit View(const QRectF &frame, QWidget *parent = nullptr);
    ~View() override;

    // Frame in the parent's coordinates, kept exactly as set; the widget's
    // geometry is its rounding.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    QPointF center() const { return m_frame.center(); }
    void setCenter(const QPointF &center);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Itself when its tag matches, else the first match among all descendants
    // (depth first, in subview order); nullptr when none.
    View *viewWithTag(int tag) const;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    bool isHidden() const { return QWidget::isHidden(); }
    void setHidden(bool hidden) { setVisible(!hidden); }

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);

    void addSubview(QWidget *view);
    void insertSubviewAtIndex(QWidget *view, int index);
    void bringSubviewToFront(QWidget *view);
    void sendSubviewToBack(QWidget *view);
    void removeFromSuperview();
    QList<QWidget *> subviews() const;
    View *superview() const;

    // Size that fits its content; the base answers its own size.
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // Lays out subviews after a frame change; override as needed.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void setNeedsDisplay() { update(); }

    // One device pixel: 0.5 point on scale 2 or more.
    static qreal hairline();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Paints background, corner radius and border; subclasses paint on top.
    void paintBackground(QPainter &painter);
    QPainterPath clipPath() const;

private:
    QRectF m_frame;
    int m_tag = 0;
    QColor m_backgroundColor = Qt::transparent;
    qreal m_cornerRadius = 0;
    bool m_clipsToBounds = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    qreal m_alpha = 1;
    bool m_userInteractionEnabled = true;
};

} // namespace ui
