// A scrolling view like the phone's: subviews are laid out in content
// coordinates and the content offset moves them all; content size and inset,
// bounce, paging, indicators, zoom of one view, and the delegate's scroll,
// drag and deceleration calls. Dragging (mouse or touch, which Qt turns into
// mouse events) starts once a press moves a few points, also over buttons
// and cells, which then get no tap; a release lets it glide and bounce back.
// The mouse wheel scrolls too, as a short drag.
#pragma once

#include "View.h"

#include <QElapsedTimer>
#include <QPointer>

class QTimer;

namespace ui {

class ScrollView;

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *) { }
    virtual void scrollViewWillBeginDragging(ScrollView *) { }
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView *, bool) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView *) { }
    virtual void scrollViewDidEndDecelerating(ScrollView *) { }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *) { }
    // The view that zooms (nullptr: no zooming).
    virtual QWidget *viewForZoomingInScrollView(ScrollView *) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView *) { }
};

class ScrollView : public View
{
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffset)
    Q_PROPERTY(qreal zoomScale READ zoomScale WRITE setZoomScale)
public:
    explicit ScrollView(QWidget *parent = nullptr);
    explicit ScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size);
    // Exact: subviews move by the offset in points, and scrollViewDidScroll
    // is called when it changes. Offsets set from code are not limited.
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF &offset);
    void setContentOffsetAnimated(const QPointF &offset, bool animated);
    // Scrolls the least that shows the rectangle (content coordinates).
    void scrollRectToVisibleAnimated(const QRectF &rect, bool animated);
    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets &inset);
    // A view floating over the scroll view's lower part (a round button) at
    // `overlay`, in the coordinates of the scroll view's frame: the bottom
    // inset grows so that the end of the content can be scrolled above it.
    void keepEndClearOf(const QRectF &overlay);
    // The offsets a drag rests between.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool always) { m_alwaysBounceVertical = always; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool always) { m_alwaysBounceHorizontal = always; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }

    // Zooming the delegate's view between the minimum and maximum scales:
    // its frame grows from its size at scale 1 and the content size follows.
    qreal minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(qreal scale) { m_minZoom = scale; }
    qreal maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(qreal scale) { m_maxZoom = scale; }
    qreal zoomScale() const { return m_zoom; }
    void setZoomScale(qreal scale);
    void setZoomScaleAnimated(qreal scale, bool animated);
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool bounces) { m_bouncesZoom = bounces; }

    ScrollViewDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    QPointF boundsOrigin() const override { return -m_offset; }
    QRectF visibleRect() const { return QRectF(m_offset, bounds().size()); }

    // Drags as a finger would (points in this view's frame coordinates):
    // used by the gesture handling; also handy for driving a scroll by hand.
    // `ms` is when the finger was there, on its events' clock
    // (QInputEvent::timestamp): a flick's speed is read from those times
    // alone, never from when the events happen to be handled, so a busy
    // screen's thread neither makes nor loses a flick. A drag by hand
    // without times never flicks.
    void beginDrag(const QPointF &position, qint64 ms = 0);
    void dragTo(const QPointF &position, qint64 ms = 0);
    void endDrag(qint64 ms = 0);

signals:
    void didScroll();

protected:
    // Called whenever the offset changes (before the delegate).
    virtual void contentOffsetChanged() { }
    // A horizontal swipe that a subclass handles instead of scrolling (a
    // table's swipe to delete): asked when a press starts moving sideways.
    virtual bool beginSwipe(const QPointF &position, qreal dx);
    virtual void swipeMoved(qreal dx);
    virtual void swipeEnded();
    // Moves the offset by `delta` because the content moved under it (rows
    // above the sight measured anew), so that what is in sight stays put: a
    // drag, glide or offset animation under way goes on from the moved place.
    void shiftContentOffset(const QPointF &delta);
    // A press stopped a glide: the tap that follows selects nothing.
    bool pressStoppedScrolling() const { return m_pressStoppedScrolling; }
    void setPressStoppedScrolling(bool stopped) { m_pressStoppedScrolling = stopped; }

    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class ScrollGesture;
    void placeSubviews();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    QPointF clampedOffset(const QPointF &offset) const;
    QPointF rubberBanded(const QPointF &offset) const;
    void startDeceleration(const QPointF &velocity, bool hasTarget, const QPointF &target);
    void stepDeceleration();
    void finishDeceleration();
    void stopMotion();
    QPointF pageTarget(const QPointF &velocity) const;
    void showIndicators();
    void hideIndicatorsSoon();
    void applyZoom(qreal scale);

    QSizeF m_contentSize;
    QPointF m_offset;
    EdgeInsets m_inset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    qreal m_minZoom = 1;
    qreal m_maxZoom = 1;
    qreal m_zoom = 1;
    bool m_bouncesZoom = true;
    QSizeF m_zoomBaseSize;
    ScrollViewDelegate *m_delegate = nullptr;

    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_pressStoppedScrolling = false;
    QPointF m_dragStartPosition;
    QPointF m_dragStartOffset;
    struct Sample
    {
        qint64 ms;
        QPointF offset;
    };
    QList<Sample> m_samples;

    QTimer *m_motionTimer = nullptr;
    QElapsedTimer m_motionClock;
    qint64 m_lastStep = 0;
    QPointF m_velocity; // points per millisecond
    bool m_hasTarget = false;
    QPointF m_target;
    bool m_animatingOffset = false;
    QPointF m_animationStart;

    QTimer *m_wheelTimer = nullptr;
    QWidget *m_indicators = nullptr;
};

} // namespace ui
