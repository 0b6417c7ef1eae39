// The base of every view: a QWidget whose frame is kept exactly as set (in
// floating-point points), with a tag, a background colour, corner radius,
// border, alpha, hidden and user-interaction flags, like a phone view.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;
class QPainterPath;

namespace ui {

// Insets of a rectangle's edges, in points (positive values shrink it).
struct EdgeInsets
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(qreal t, qreal l, qreal b, qreal r) : top(t), left(l), bottom(b), right(r) { }

    bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    QRectF apply(const QRectF &rect) const { return rect.adjusted(left, top, -right, -bottom); }
    bool operator==(const EdgeInsets &o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    bool operator!=(const EdgeInsets &o) const { return !(*this == o); }
};

class View : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(QPointF center READ center WRITE setCenter)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    explicit View(QWidget *parent = nullptr);
    explicit View(const QRectF &frame, QWidget *parent = nullptr);
    ~View() override;

    // Frame in the parent's coordinates, kept exactly as set; the widget's
    // geometry is its rounding (edges rounded, so neighbours stay flush).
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
    // The same search from any widget (which itself has no tag).
    static View *viewWithTag(const QWidget *root, int tag);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Clips the view's own drawing and its subviews to its (rounded) bounds.
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    // While a fade runs, taps are weighed by the alpha it goes to, as on the
    // phone: an overlay fading in takes the next tap at once, one fading out
    // lets it through. Animation tells the view of its fades.
    void fadeStarted(const QObject *fade, qreal targetAlpha);
    // The fade ended or was stopped (null: whichever runs).
    void fadeEnded(const QObject *fade);

    // A view not yet added anywhere only remembers being shown: shown now, a
    // parentless widget would open a window of its own and take the focus
    // from the app's window. addSubview shows it.
    bool isHidden() const
    {
        return QWidget::isHidden() && (parentWidget() || testAttribute(Qt::WA_WState_ExplicitShowHide));
    }
    void setHidden(bool hidden);

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled);

    // Adding keeps a view hidden that was hidden on purpose; otherwise it shows.
    void addSubview(QWidget *view);
    void insertSubviewAtIndex(QWidget *view, int index);
    void insertSubviewBelowSubview(QWidget *view, QWidget *sibling);
    void insertSubviewAboveSubview(QWidget *view, QWidget *sibling);
    void bringSubviewToFront(QWidget *view);
    void sendSubviewToBack(QWidget *view);
    // Detaches the view; it is not deleted (the caller may add it again or
    // delete it).
    void removeFromSuperview();
    // Subviews back to front.
    QList<QWidget *> subviews() const;
    View *superview() const;

    // Converts between this view's coordinates and another widget's (or the
    // window's when `other` is null), with fractions kept.
    QPointF convertPointToView(const QPointF &point, const QWidget *other) const;
    QRectF convertRectToView(const QRectF &rect, const QWidget *other) const;
    QRectF convertRectFromView(const QRectF &rect, const QWidget *other) const;

    // Text input: editors (text fields and views) take and give up the
    // keyboard; plain views never do.
    virtual bool becomeFirstResponder() { return false; }
    virtual bool resignFirstResponder() { return true; }
    virtual bool isFirstResponder() const { return false; }
    // Makes the editor inside this view (itself included) give up the
    // keyboard; true when none is left editing.
    bool endEditing(bool force = true);

    // A view kept by its container out of the view tree (a table's queued
    // cells): searches by tag and subviews() pass over it.
    bool isDetachedFromTree() const { return m_detachedFromTree; }
    void setDetachedFromTree(bool detached) { m_detachedFromTree = detached; }

    // Size that fits its content; the base answers its own size.
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // Lays out subviews after a size change; override as needed.
    virtual void layoutSubviews() { }
    // After setUserInteractionEnabled(): a view whose children take events
    // themselves follows it.
    virtual void userInteractionChanged() { }
    // Lays out on the next event-loop turn (several requests make one layout).
    void setNeedsLayout();
    // Runs a pending layout now.
    void layoutIfNeeded();
    void setNeedsDisplay() { update(); }

    // One device pixel: 0.5 point on scale 2 or more.
    static qreal hairline();

    // Where subviews' frame origin (0, 0) lies in this widget's pixels: the
    // origin of the bounds, moved by scrolling in a scroll view.
    virtual QPointF boundsOrigin() const { return QPointF(); }

protected:
    // Places the widget at its frame, moved by the superview's bounds origin.
    void applyFrameGeometry();
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void childEvent(QChildEvent *event) override;
    // Paints background, corner radius and border; subclasses paint on top.
    void paintBackground(QPainter &painter);
    // Paints the border alone (subclasses that paint content call it last).
    void paintBorder(QPainter &painter);
    QPainterPath clipPath() const;
    // Clips the painter to the rounded bounds when clipping is on.
    void applyClip(QPainter &painter) const;
    bool hasBackgroundOrBorder() const;

private:
    // Whether taps pass through: out of sight, or fading out of it.
    bool isOutOfReach() const;
    void reachChanged(bool wasOutOfReach);
    void updateMask();
    void updateOpaque();

    QRectF m_frame;
    int m_tag = 0;
    QColor m_backgroundColor = Qt::transparent;
    qreal m_cornerRadius = 0;
    bool m_clipsToBounds = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    qreal m_alpha = 1;
    // The running fade and the alpha it goes to (none: no fade).
    const QObject *m_fade = nullptr;
    qreal m_fadeTarget = 1;
    bool m_userInteractionEnabled = true;
    bool m_layoutPending = false;
    bool m_masked = false;
    bool m_detachedFromTree = false;
};

} // namespace ui
