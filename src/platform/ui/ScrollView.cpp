/*
 * Moves subviews by one content offset, which changes in setContentOffset alone; that call places
 * the subviews, then tells the subclass hook, the delegate and the signal. An application-wide
 * event filter turns mouse presses into beginDrag, dragTo and endDrag, and the wheel plays the
 * same drag with a timer as its end. endDrag works out a velocity or a page and hands it to a
 * timer-driven glide, which runs until the offset rests within its limits. The dragging,
 * decelerating and animating flags say who moves the offset, and stopMotion comes before a new
 * mover starts. Delegates may delete the view, hence the QPointer checks after calls to them.
 */
#include "ScrollView.h"

#include "Animation.h"
#include "MouseSight.h"
#include "TapSlop.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QPropertyAnimation>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// The factors are raised to a step's length in milliseconds, so the motion does not depend on how
// regularly the timer fires. Over 16 ms this one keeps about 97% of the velocity, the next about
// 44%.
constexpr qreal kDeceleration = 0.998;    // velocity kept per millisecond
constexpr qreal kOvershootDamping = 0.95; // velocity kept per millisecond past an edge
// A 16 ms step closes about 21% of the remaining distance.
constexpr qreal kSpring = 0.985;          // distance kept per millisecond when settling
constexpr qreal kStopVelocity = 0.02;     // points per millisecond
constexpr qreal kWheelStep = 40;          // points per wheel notch
constexpr qreal kWheelOvershoot = 80;     // how far the wheel pulls past an edge
constexpr qreal kWheelPastEdgeWeight = 0.75; // a notch's share that moves past an edge
constexpr int kScrollAnimationMs = 300;

// The scroll bars shown while scrolling, above the content.
class IndicatorOverlay : public QWidget
{
public:
    explicit IndicatorOverlay(ScrollView *owner) : QWidget(owner), m_owner(owner)
    {
        // The overlay covers the whole view, so without this it would take the presses meant for
        // the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("ui_scrollIndicators"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QSizeF content = m_owner->contentSize();
        const QRectF visible = m_owner->visibleRect();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 0x70));
        const qreal thickness = 2.5;
        // These conditions also keep both divisors below above zero.
        if (m_owner->showsVerticalScrollIndicator() && content.height() > visible.height() && visible.height() > 0) {
            const qreal track = height() - 6;
            // With a view 400 high and content of 1600, the track is 394 and the bar 98.5 long; at
            // offset 600, half of the 1200 that can scroll, it starts at 147.75.
            qreal length = std::max<qreal>(track * visible.height() / content.height(), 7);
            qreal pos = (track - length) * (visible.top() / (content.height() - visible.height()));
            // Past an edge the bar shortens, as the phone's does.
            if (pos < 0) {
                // In the same example an offset of -120 gives a position of -29.55, so the bar
                // shrinks to 68.95 and stays at the top.
                length = std::max<qreal>(7, length + pos);
                pos = 0;
            } else if (pos + length > track) {
                length = std::max<qreal>(7, track - pos);
                pos = track - length;
            }
            painter.drawRoundedRect(QRectF(width() - thickness - 2.5, 3 + pos, thickness, length), 1.25, 1.25);
        }
        if (m_owner->showsHorizontalScrollIndicator() && content.width() > visible.width() && visible.width() > 0) {
            const qreal track = width() - 6;
            const qreal length = std::max<qreal>(track * visible.width() / content.width(), 7);
            // Unlike the vertical bar, this one keeps its length past an edge and just stops at
            // the end of the track.
            const qreal pos = std::clamp<qreal>(
                (track - length) * (visible.left() / (content.width() - visible.width())), 0, track - length);
            painter.drawRoundedRect(QRectF(3 + pos, height() - thickness - 2.5, length, thickness), 1.25, 1.25);
        }
    }

private:
    ScrollView *m_owner;
};

} // namespace

// Turns presses that move into drags of the innermost scroll view that can
// move that way, over whatever widget was pressed (which then gets a release
// far outside itself, so a button or a cell does not take it as a tap).
class ScrollGesture : public QObject
{
public:
    // Called by each ScrollView constructor, but one filter serves the whole application: it is
    // made on the first call that finds a QApplication, which then owns it.
    static void install()
    {
        static ScrollGesture *gesture = nullptr;
        if (!gesture && qApp) {
            gesture = new ScrollGesture(qApp);
            qApp->installEventFilter(gesture);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The gesture follows presses, moves and releases; not double clicks.
        if (m_sending || event->type() == QEvent::MouseButtonDblClick)
            return false;
        const MouseSight::Seen seen = m_sight.see(watched, event);
        if (!seen)
            return false;
        // An event seen before gets the answer it got the first time, so one mouse move does not
        // drag twice.
        if (!seen.first)
            return m_lastResult;
        m_lastResult = handle(seen.widget, seen.mouse);
        return m_lastResult;
    }

private:
    explicit ScrollGesture(QObject *parent) : QObject(parent) { }

    // Possible is a press over a scroll view that has not yet moved past the slop; from there
    // move() goes to Dragging, to Swiping, or back to Idle when no view takes the movement.
    enum class State { Idle, Possible, Dragging, Swiping };

    bool handle(QWidget *widget, QMouseEvent *mouse)
    {
        switch (mouse->type()) {
        case QEvent::MouseButtonPress:
            return press(widget, mouse);
        case QEvent::MouseMove:
            return move(mouse);
        default:
            return release(mouse);
        }
    }

    // Collects the scroll views under the press and stops their motion. It returns false on each
    // path, so the pressed widget still gets its press and can act as a button until a drag
    // begins.
    bool press(QWidget *widget, QMouseEvent *mouse)
    {
        // A further press during a drag or swipe must not replace the chain that gesture works
        // with.
        if (mouse->button() != Qt::LeftButton || m_state == State::Dragging || m_state == State::Swiping)
            return false;
        m_chain.clear();
        m_stopped.clear();
        // Controls that follow the finger themselves (a slider, a picker
        // wheel) keep the press from turning into a scroll of what holds them.
        for (QWidget *w = widget; w && !qobject_cast<ScrollView *>(w); w = w->parentWidget()) {
            // The walk ends at the innermost scroll view, so a claim made by something further out
            // does not count.
            if (w->property("ui_claimsDrags").toBool()) {
                m_state = State::Idle;
                return false;
            }
            if (w->isWindow())
                break;
        }
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (auto *scroll = qobject_cast<ScrollView *>(w)) {
                // A press on a gliding view stops it; that press taps nothing.
                const bool moving = scroll->m_decelerating || scroll->m_animatingOffset;
                if (moving) {
                    // stopMotion() clears both flags, which is why they were read into `moving`
                    // first.
                    scroll->stopMotion();
                    m_stopped.append(scroll);
                }
                // Written for still views too, so that a mark left by an earlier press is cleared.
                scroll->m_pressStoppedScrolling = moving;
                scroll->m_tracking = true;
                // Walking up from the pressed widget puts the innermost view first, the order in
                // which move() offers the drag.
                m_chain.append(scroll);
            }
            if (w->isWindow())
                break;
        }
        if (m_chain.isEmpty()) {
            m_state = State::Idle;
            return false;
        }
        m_state = State::Possible;
        m_receiver = widget;
        m_pressGlobal = mouse->globalPosition();
        return false;
    }

    bool move(QMouseEvent *mouse)
    {
        const QPointF global = mouse->globalPosition();
        if (m_state == State::Possible) {
            const QPointF delta = global - m_pressGlobal;
            // Distance in any direction counts, and the press stays a possible tap until it
            // reaches the slop.
            if (std::hypot(delta.x(), delta.y()) < TapSlop::kSlop)
                return false;
            // An exact diagonal counts as vertical.
            const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
            // The first view able to move that way wins: a sideways drag over a list that scrolls
            // only vertically passes on to a pager around it.
            for (const QPointer<ScrollView> &candidate : m_chain) {
                ScrollView *scroll = candidate.data();
                if (!scroll || !scroll->m_scrollEnabled || !scroll->isEnabled())
                    continue;
                // The drag starts from the press position, not from where the slop was passed, so
                // the distance already covered is not lost: pressed at y 300 and now at 288, the
                // content moves 12 points at once.
                const QPointF pressLocal = scroll->mapFromGlobal(m_pressGlobal);
                // Asked before scrolling, so a subclass's swipe wins even where the same view
                // could scroll sideways.
                if (horizontal && scroll->beginSwipe(pressLocal, delta.x())) {
                    cancelReceiver();
                    m_active = scroll;
                    m_state = State::Swiping;
                    scroll->swipeMoved(delta.x());
                    return true;
                }
                if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically()) {
                    cancelReceiver();
                    m_active = scroll;
                    m_state = State::Dragging;
                    scroll->beginDrag(pressLocal, qint64(mouse->timestamp()));
                    // beginDrag() calls the delegate, which may delete the view; the QPointer is
                    // then null.
                    if (m_active)
                        m_active->dragTo(m_active->mapFromGlobal(global), qint64(mouse->timestamp()));
                    return true;
                }
            }
            // Nothing moves that way: no drag, and (past the slop) no tap either.
            endTracking();
            // m_stopped is kept, so the release still settles the views whose glide this press
            // stopped.
            m_state = State::Idle;
            return false;
        }
        if (m_state == State::Dragging) {
            if (m_active)
                m_active->dragTo(m_active->mapFromGlobal(global), qint64(mouse->timestamp()));
            // Moves stay swallowed even when the dragged view is gone, so the widget below does
            // not see the rest of the gesture.
            return true;
        }
        if (m_state == State::Swiping) {
            if (m_active)
                m_active->swipeMoved(global.x() - m_pressGlobal.x());
            return true;
        }
        return false;
    }

    bool release(QMouseEvent *mouse)
    {
        // Letting go of another button does not end the gesture.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const State state = m_state;
        // The state is reset before endDrag() or swipeEnded() runs, so code called from there
        // finds the gesture finished.
        m_state = State::Idle;
        QPointer<ScrollView> active = m_active;
        m_active = nullptr;
        endTracking();
        const QList<QPointer<ScrollView>> stopped = std::exchange(m_stopped, {});
        if (state == State::Dragging) {
            if (active)
                active->endDrag(qint64(mouse->timestamp()));
            // The pressed widget had its press cancelled when the drag began, so the real release
            // is kept from it.
            return true;
        }
        if (state == State::Swiping) {
            if (active)
                active->swipeEnded();
            return true;
        }
        settleStopped(stopped);
        return false;
    }

    // A press held a gliding view where it was and let go without moving:
    // as a drag that did not move, it ends the way a drag does (a paging
    // view goes to the nearest page, a view past its edge springs back, and
    // the delegate hears the end of a drag), so nothing rests where a finger
    // happened to catch it.
    static void settleStopped(const QList<QPointer<ScrollView>> &stopped)
    {
        for (const QPointer<ScrollView> &scroll : stopped) {
            // A view that something has set moving again since the press is left to that motion.
            if (!scroll || scroll->m_dragging || scroll->m_decelerating || scroll->m_animatingOffset)
                continue;
            // Both calls use time 0 and leave a single sample, so endDrag() finds no velocity: it
            // can only spring back, snap to a page or rest.
            scroll->beginDrag(QPointF());
            if (scroll)
                scroll->endDrag();
        }
    }

    // Clears the flag for the whole chain, not just the dragged view; setContentInset() does not
    // slide a view while it is set.
    void endTracking()
    {
        for (const QPointer<ScrollView> &scroll : std::as_const(m_chain))
            if (scroll)
                scroll->m_tracking = false;
    }

    // Takes the press back from the widget under the finger once a drag or swipe claims it, and
    // marks the chain so that a view in it does not treat the press as a selection.
    void cancelReceiver()
    {
        QWidget *receiver = m_receiver.data();
        if (!receiver)
            return;
        // While this is set eventFilter() lets events through, so those sent by the cancel are not
        // taken for the user's own mouse input.
        m_sending = true;
        TapSlop::cancelPress(receiver);
        m_sending = false;
        for (const QPointer<ScrollView> &scroll : std::as_const(m_chain))
            if (scroll)
                scroll->m_pressStoppedScrolling = true;
    }

    State m_state = State::Idle;
    // The scroll views under the press, innermost first. Guarded pointers, as a view may be
    // deleted between two events; the entries stay until the next press.
    QList<QPointer<ScrollView>> m_chain;
    // The views of m_chain whose glide the press stopped.
    QList<QPointer<ScrollView>> m_stopped;
    QPointer<QWidget> m_receiver;
    QPointer<ScrollView> m_active;
    QPointF m_pressGlobal;
    bool m_sending = false;
    MouseSight m_sight;
    bool m_lastResult = false;
};

ScrollView::ScrollView(QWidget *parent) : View(parent)
{
    ScrollGesture::install();
    setClipsToBounds(true);
    // A direct child like the content's subviews, so placeSubviews() has to leave it out.
    m_indicators = new IndicatorOverlay(this);
    m_motionTimer = new QTimer(this);
    // About 60 steps a second; stepDeceleration() measures the real time between them.
    m_motionTimer->setInterval(16);
    connect(m_motionTimer, &QTimer::timeout, this, &ScrollView::stepDeceleration);
    m_wheelTimer = new QTimer(this);
    m_wheelTimer->setSingleShot(true);
    // Each wheel event starts this anew, so a wheel drag ends 150 ms after the last turn.
    m_wheelTimer->setInterval(150);
    connect(m_wheelTimer, &QTimer::timeout, this, [this] {
        if (m_dragging)
            endDrag();
    });
}

// The delegated constructor runs first, so m_indicators already exists if setting the frame leads
// to resizeEvent().
ScrollView::ScrollView(const QRectF &frame, QWidget *parent) : ScrollView(parent)
{
    setFrame(frame);
}

ScrollView::~ScrollView() = default;

// The offset stays as it is, even when the content now ends before it; the new limits count from
// the next drag, glide step or inset change.
void ScrollView::setContentSize(const QSizeF &size)
{
    m_contentSize = size;
    if (m_indicators->isVisible())
        m_indicators->update();
}

void ScrollView::setContentOffset(const QPointF &offset)
{
    // An unchanged offset tells no one, which also ends the loop when a listener sets the same
    // offset again.
    if (offset == m_offset)
        return;
    // Stored before the subviews are placed, because boundsOrigin() is read from it.
    m_offset = offset;
    placeSubviews();
    if (m_indicators->isVisible())
        m_indicators->update();
    // The delegate may delete this view (a screen closing on a scroll).
    const QPointer<ScrollView> self(this);
    contentOffsetChanged();
    if (!self)
        return;
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
}

void ScrollView::shiftContentOffset(const QPointF &delta)
{
    if (delta.isNull())
        return;
    // dragTo() computes from the start of the drag, so that must move too. Started at 100 and now
    // at 130, a shift of 50 gives 150 and 180; without it the next move would jump back by 50.
    m_dragStartOffset += delta;
    // Otherwise the shift would look like finger movement: 50 points within 100 ms would read as a
    // flick of 0.5 points per millisecond.
    for (Sample &sample : m_samples)
        sample.offset += delta;
    if (m_hasTarget)
        m_target += delta;
    if (m_animatingOffset) {
        // Direct children only, since a scroll view nested in the content may have a contentOffset
        // animation of its own.
        for (auto *animation : findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (animation->propertyName() != "contentOffset" || animation->state() != QAbstractAnimation::Running)
                continue;
            // animate() leaves the start to the animation: it is where the slide began.
            const QVariant start = animation->startValue();
            animation->setStartValue((start.isValid() ? start.toPointF() : m_animationStart) + delta);
            animation->setEndValue(animation->endValue().toPointF() + delta);
        }
    }
    // Comes last, so that listeners find the drag, glide and animation already moved.
    setContentOffset(m_offset + delta);
}

// Ends whatever motion is under way, then jumps or slides to the offset without limiting it. An
// animation that stopMotion() cuts short does not report its end, because the flag the callback
// checks is then cleared.
void ScrollView::setContentOffsetAnimated(const QPointF &offset, bool animated)
{
    stopMotion();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    m_animatingOffset = true;
    m_animationStart = m_offset;
    const QPointer<ScrollView> self(this);
    Animation::animate(this, "contentOffset", offset, kScrollAnimationMs, [self] {
        if (!self || !self->m_animatingOffset)
            return;
        // Cleared before the delegate is told, so that an animation it starts in reply keeps its
        // own flag.
        self->m_animatingOffset = false;
        if (self->m_delegate)
            self->m_delegate->scrollViewDidEndScrollingAnimation(self);
    });
}

// With 0 to 400 in sight, a rectangle from 380 to 440 moves the offset to 40. A rectangle wider
// than the view leaves the horizontal offset alone. Motion under way is stopped even if nothing
// needs to scroll.
void ScrollView::scrollRectToVisibleAnimated(const QRectF &rect, bool animated)
{
    const QRectF visible = visibleRect();
    QPointF target = m_offset;
    if (rect.width() <= visible.width()) {
        if (rect.left() < visible.left())
            target.setX(rect.left());
        else if (rect.right() > visible.right())
            target.setX(rect.right() - visible.width());
    }
    if (rect.top() < visible.top())
        target.setY(rect.top());
    else if (rect.bottom() > visible.bottom())
        target.setY(rect.bottom() - visible.height());
    setContentOffsetAnimated(clampedOffset(target), animated);
}

namespace {
// An offset animation (ui::Animation parents it to its target) running to
// `target`.
bool isSlidingTo(const QObject *scrollView, const QPointF &target)
{
    // Direct children only, so that the slide of a nested scroll view is not taken for this one's.
    for (const auto *animation :
         scrollView->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == "contentOffset" && animation->state() == QAbstractAnimation::Running
            && animation->endValue().toPointF() == target)
            return true;
    return false;
}
} // namespace

void ScrollView::setContentInset(const EdgeInsets &inset)
{
    m_inset = inset;
    // At rest past the new limits (a refresh header closing): slide back
    // within them, as the phone does.
    if (!m_dragging && !m_decelerating && !m_tracking) {
        const QPointF target = clampedOffset(m_offset);
        // Each step of the slide scrolls, and a refresh header answers a
        // scroll with the same inset: a slide already under way is kept, as
        // starting it again from each step would creep along for seconds.
        if (target != m_offset && !isSlidingTo(this, target)) {
            // m_animatingOffset stays false for this slide, so the delegate hears its steps but no
            // end of an animation.
            stopMotion();
            Animation::animate(this, "contentOffset", target, kScrollAnimationMs);
        }
    }
}

void ScrollView::keepEndClearOf(const QRectF &overlay)
{
    EdgeInsets inset = m_inset;
    // With the frame's bottom at 600 and the overlay's top at 520 the inset becomes at least 80; a
    // larger one is kept, so calling this again never shrinks it.
    inset.bottom = std::max<qreal>(inset.bottom, frame().bottom() - overlay.top());
    setContentInset(inset);
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-m_inset.left, -m_inset.top);
}

// Content 1000 high with a bottom inset of 80 in a view of 400 ends at 680. Content shorter than
// the view would give less than the minimum, so the minimum is used; std::clamp in the callers
// needs the limits in that order.
QPointF ScrollView::maximumContentOffset() const
{
    const QPointF min = minimumContentOffset();
    const QSizeF size = bounds().size();
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right - size.width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom - size.height()));
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVertical = shows;
    m_indicators->update();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontal = shows;
    m_indicators->update();
}

bool ScrollView::canScrollHorizontally() const
{
    // The half point of tolerance keeps content that is larger only by rounding from scrolling:
    // 400.3 in a room of 400 does not.
    const qreal room = bounds().width() - m_inset.left - m_inset.right;
    return m_contentSize.width() > room + 0.5 || (m_bounces && m_alwaysBounceHorizontal);
}

bool ScrollView::canScrollVertically() const
{
    const qreal room = bounds().height() - m_inset.top - m_inset.bottom;
    return m_contentSize.height() > room + 0.5 || (m_bounces && m_alwaysBounceVertical);
}

QPointF ScrollView::clampedOffset(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()), std::clamp(offset.y(), min.y(), max.y()));
}

// With a limit of 600, a raw offset of 700 becomes 650, or 600 when the view does not bounce.
QPointF ScrollView::rubberBanded(const QPointF &offset) const
{
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    auto band = [this](qreal value, qreal lo, qreal hi) {
        if (!m_bounces)
            return std::clamp(value, lo, hi);
        // Past an edge the content follows the finger at half speed.
        if (value < lo)
            return lo - (lo - value) / 2;
        if (value > hi)
            return hi + (value - hi) / 2;
        return value;
    };
    return QPointF(band(offset.x(), min.x(), max.x()), band(offset.y(), min.y(), max.y()));
}

// Frames stay in content coordinates; setting each one again, unchanged, puts the widget where the
// new boundsOrigin() wants it. Children that are not a View are not moved.
void ScrollView::placeSubviews()
{
    for (QObject *child : children()) {
        if (child == m_indicators)
            continue;
        if (auto *view = qobject_cast<View *>(child))
            view->setFrame(view->frame());
    }
}

void ScrollView::beginDrag(const QPointF &position, qint64 ms)
{
    // A glide or animation still running would go on writing the offset against the finger, and
    // the start offset below must be the one it stopped at.
    stopMotion();
    m_dragging = true;
    m_tracking = true;
    m_dragStartPosition = position;
    m_dragStartOffset = m_offset;
    m_samples.clear();
    m_samples.append({ms, m_offset});
    showIndicators();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::dragTo(const QPointF &position, qint64 ms)
{
    if (!m_dragging)
        return;
    // Start minus current, as the content follows the finger: moving up from 300 to 260 adds 40 to
    // the offset.
    QPointF delta = m_dragStartPosition - position;
    if (!canScrollHorizontally())
        delta.setX(0);
    if (!canScrollVertically())
        delta.setY(0);
    // The raw position past an edge, then pulled back like a rubber band.
    const QPointF raw = m_dragStartOffset + delta;
    // Differs from the start only if the drag began past an edge. Banding the raw offset would
    // then halve the old overshoot at once, from -60 to -30. Banding only the new movement and
    // adding the -60 back turns a further pull of 20 into -70.
    const QPointF clamped = clampedOffset(m_dragStartOffset);
    QPointF target = rubberBanded(raw);
    // A drag that started past an edge (pulled-down header) keeps its place.
    if (m_dragStartOffset != clamped && m_bounces)
        target = rubberBanded(clamped + delta) + (m_dragStartOffset - clamped);
    // Samples older than 100 ms are dropped while more than two remain, so endDrag() measures the
    // last stretch and not the whole drag.
    m_samples.append({ms, target});
    while (m_samples.size() > 2 && ms - m_samples.first().ms > 100)
        m_samples.removeFirst();
    setContentOffset(target);
}

void ScrollView::endDrag(qint64 ms)
{
    if (!m_dragging)
        return;
    // Cleared before the delegate is called, so that it sees the drag as over.
    m_dragging = false;
    m_tracking = false;
    m_wheelTimer->stop();
    QPointF velocity;
    // A wheel drag records no samples and a drag without times gives dt 0; both leave the velocity
    // at zero. Going from 200 to 260 in 80 ms gives 0.75 points per millisecond.
    if (m_samples.size() >= 2) {
        const Sample &first = m_samples.first();
        const Sample &last = m_samples.last();
        const qint64 dt = last.ms - first.ms;
        const qint64 held = ms - last.ms; // still, before the finger left
        if (dt >= 5 && held >= 0 && held < 100)
            velocity = (last.offset - first.offset) / qreal(dt);
    }
    m_samples.clear();

    const QPointer<ScrollView> self(this);
    // Past an edge the view must return however slowly it was let go, and even with animations
    // off.
    const bool outside = clampedOffset(m_offset) != m_offset;
    QPointF target;
    bool decelerate = false;
    if (m_paging) {
        // This first target only tells the delegate whether a glide follows; it is worked out
        // again after that call.
        target = pageTarget(velocity);
        decelerate = target != m_offset;
    } else {
        decelerate = outside || (Animation::isEnabled() && std::hypot(velocity.x(), velocity.y()) > 0.1);
    }
    if (m_delegate)
        m_delegate->scrollViewDidEndDraggingWillDecelerate(this, decelerate);
    if (!self)
        return;
    if (!decelerate) {
        hideIndicatorsSoon();
        return;
    }
    // The delegate may have changed the inset (a refresh header holding
    // its place): aim with the new limits.
    if (m_paging)
        target = pageTarget(velocity);
    // Set before the delegate call and the start, as the deferred landing without animation checks
    // it and finishDeceleration() reports an end only if it is set.
    m_decelerating = true;
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(this);
    if (self)
        startDeceleration(velocity, m_paging, target);
}

QPointF ScrollView::pageTarget(const QPointF &velocity) const
{
    const QSizeF page = bounds().size();
    auto snap = [](qreal offset, qreal start, qreal size, qreal v, qreal lo, qreal hi) {
        if (size <= 0)
            return std::clamp(offset, lo, hi);
        qreal index = std::round(offset / size);
        // A flick turns one page in its direction.
        if (v > 0.3)
            index = std::floor(start / size) + 1;
        else if (v < -0.3)
            index = std::ceil(start / size) - 1;
        return std::clamp(index * size, lo, hi);
    };
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(snap(m_offset.x(), m_dragStartOffset.x(), page.width(), velocity.x(), min.x(), max.x()),
                   snap(m_offset.y(), m_dragStartOffset.y(), page.height(), velocity.y(), min.y(), max.y()));
}

void ScrollView::startDeceleration(const QPointF &velocity, bool hasTarget, const QPointF &target)
{
    m_velocity = velocity;
    m_hasTarget = hasTarget;
    m_target = target;
    if (!Animation::isEnabled()) {
        // No motion: land on the next turn, as a glide would end.
        const QPointer<ScrollView> self(this);
        // Deferred so that endDrag() has returned before the end is reported; a press or new drag
        // in between clears m_decelerating and cancels the landing.
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->m_decelerating)
                return;
            self->setContentOffset(self->m_hasTarget ? self->m_target : self->clampedOffset(self->m_offset));
            if (self)
                self->finishDeceleration();
        });
        return;
    }
    m_motionClock.start();
    m_lastStep = 0;
    m_motionTimer->start();
}

// Advances the glide by one timer step. Each axis either closes in on a page target, slows down
// freely, or past an edge brakes and then springs back; `done` stays true only if both have come
// to rest.
void ScrollView::stepDeceleration()
{
    const qint64 now = m_motionClock.elapsed();
    // After a stall of 300 ms the step counts as 50, and the rest of the time is dropped, so the
    // content does not leap.
    const qreal dt = std::clamp<qreal>(qreal(now - m_lastStep), 1, 50);
    m_lastStep = now;
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    bool done = true;
    auto axis = [&](qreal p, qreal &v, qreal lo, qreal hi, qreal target) {
        if (m_hasTarget) {
            p += (target - p) * (1 - std::pow(kSpring, dt));
            // The distance shrinks by a share each step and would not reach zero by itself, so the
            // last half point is jumped.
            if (std::abs(target - p) < 0.5)
                p = target;
            else
                done = false;
            return p;
        }
        if (p < lo || p > hi) {
            const qreal bound = p < lo ? lo : hi;
            const bool outward = (p < lo && v < 0) || (p > hi && v > 0);
            // Still moving outward, the content runs on against strong braking; once the velocity
            // drops to zero the other branch pulls it back in the following steps.
            if (outward) {
                v *= std::pow(kOvershootDamping, dt);
                p += v * dt;
                if (std::abs(v) < kStopVelocity)
                    v = 0;
            } else {
                v = 0;
                p += (bound - p) * (1 - std::pow(kSpring, dt));
                if (std::abs(bound - p) < 0.5)
                    p = bound;
            }
            if (p < lo || p > hi || v != 0)
                done = false;
            return p;
        }
        v *= std::pow(kDeceleration, dt);
        // At 1 point per millisecond a 16 ms step keeps about 0.97 and moves some 15.5 points.
        p += v * dt;
        if ((p < lo || p > hi) && !m_bounces) {
            p = std::clamp(p, lo, hi);
            v = 0;
        }
        if (std::abs(v) < kStopVelocity)
            v = 0;
        // A step that has just crossed an edge is not done: the next one takes the branch above.
        if (v != 0 || p < lo || p > hi)
            done = false;
        return p;
    };
    qreal vx = m_velocity.x();
    qreal vy = m_velocity.y();
    const QPointF next(axis(m_offset.x(), vx, min.x(), max.x(), m_target.x()),
                       axis(m_offset.y(), vy, min.y(), max.y(), m_target.y()));
    // Stored before the offset is set, because a listener may call stopMotion(), and writing it
    // afterwards would bring the old velocity back.
    m_velocity = QPointF(vx, vy);
    const QPointer<ScrollView> self(this);
    setContentOffset(next);
    if (self && done)
        finishDeceleration();
}

void ScrollView::finishDeceleration()
{
    m_motionTimer->stop();
    m_velocity = QPointF();
    // Already false when a listener stopped the glide during its last step; the delegate then gets
    // no end of deceleration.
    if (!m_decelerating)
        return;
    m_decelerating = false;
    hideIndicatorsSoon();
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}

// Stops glide and animation where they are, without telling the delegate. The flag is cleared
// before the animation is stopped, so its callback has nothing left to report.
void ScrollView::stopMotion()
{
    m_motionTimer->stop();
    m_velocity = QPointF();
    m_decelerating = false;
    if (m_animatingOffset) {
        m_animatingOffset = false;
        Animation::stop(this, "contentOffset");
    }
}

void ScrollView::showIndicators()
{
    if (!m_showsVertical && !m_showsHorizontal)
        return;
    m_indicators->setGeometry(rect());
    // Subviews added since the last time would otherwise cover the bars.
    m_indicators->raise();
    m_indicators->show();
    m_indicators->update();
}

void ScrollView::hideIndicatorsSoon()
{
    const QPointer<QWidget> indicators = m_indicators;
    // The flags are checked when the 400 ms are over, so a drag or glide begun meanwhile keeps the
    // bars in sight.
    Animation::after(400, this, [this, indicators] {
        if (indicators && !m_dragging && !m_decelerating)
            indicators->hide();
    });
}

// Refusing lets move() go on to ordinary scrolling; swipeMoved() and swipeEnded() are called only
// after a subclass has answered true.
bool ScrollView::beginSwipe(const QPointF &, qreal)
{
    return false;
}

void ScrollView::swipeMoved(qreal) { }

void ScrollView::swipeEnded() { }

void ScrollView::setZoomScale(qreal scale)
{
    // The inner maximum keeps the bounds in order when the maximum scale is set below the minimum;
    // the minimum then wins.
    applyZoom(std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom)));
}

void ScrollView::setZoomScaleAnimated(qreal scale, bool animated)
{
    const qreal target = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (!animated) {
        applyZoom(target);
        return;
    }
    // Runs through the zoomScale property, so each step goes through setZoomScale() and the
    // delegate hears it.
    Animation::animate(this, "zoomScale", target, kScrollAnimationMs);
}

void ScrollView::applyZoom(qreal scale)
{
    QWidget *target = m_delegate ? m_delegate->viewForZoomingInScrollView(this) : nullptr;
    auto *view = qobject_cast<View *>(target);
    if (!view || scale <= 0)
        return;
    // Measured anew whenever the zoom is 1, so a view resized while unzoomed is scaled from its
    // new size. Later scales multiply this base and not the current frame: 300 by 200 at scale 2
    // is 600 by 400, whatever steps led there.
    if (m_zoomBaseSize.isEmpty() || m_zoom == 1)
        m_zoomBaseSize = view->frame().size() / m_zoom;
    m_zoom = scale;
    const QSizeF size = m_zoomBaseSize * scale;
    // The top left corner and the content offset stay, so the view grows to the right and down,
    // not around the pointer.
    view->setFrame(QRectF(view->frame().topLeft(), size));
    setContentSize(size);
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    m_indicators->setGeometry(rect());
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        // An ignored wheel event goes on to the parent widget, so a scroll view around this one
        // can use it.
        event->ignore();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) && m_maxZoom > m_minZoom) {
        // A notch is 120 units and multiplies the scale by 1.25, so two notches give 1.5625.
        const qreal steps = event->angleDelta().y() / 120.0;
        setZoomScale(m_zoom * std::pow(1.25, steps));
        return;
    }
    // Exact pixel distances are preferred where the device sends them; otherwise a notch of 120
    // becomes 40 points.
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                  : QPointF(event->angleDelta()) / 120.0 * kWheelStep;
    delta = -delta;
    if (!canScrollVertically())
        delta.setY(0);
    if (!canScrollHorizontally())
        delta.setX(0);
    // A turn along an axis this view cannot scroll is left to the parent in the same way.
    if (delta.isNull()) {
        event->ignore();
        return;
    }
    // A turn of the wheel is a short drag: the same delegate calls, and a
    // pull a little past the edge that springs back (so "pull to refresh"
    // and "load more" work with a wheel too).
    if (!m_dragging) {
        stopMotion();
        m_dragging = true;
        // endDrag() must find no samples of an earlier drag, or the wheel would end in a flick.
        m_samples.clear();
        m_dragStartOffset = m_offset;
        showIndicators();
        const QPointer<ScrollView> self(this);
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(this);
        if (!self)
            return;
    }
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    auto move = [this](qreal value, qreal d, qreal lo, qreal hi) {
        qreal next = value + d;
        if (!m_bounces)
            return std::clamp(next, lo, hi);
        // Heavier past the edge: only the part of the turn beyond it, and
        // that at less than its weight. A single notch at rest on the edge
        // still pulls further than a list's "load more" distance.
        if (next > hi && d > 0) {
            // From 590 with the limit at 600, a notch of 40 reaches 630, of which 30 lie beyond
            // and count as 22.5, giving 622.5. From 600 the same notch gives 630.
            const qreal from = std::max(value, hi);
            next = from + (next - from) * kWheelPastEdgeWeight;
        } else if (next < lo && d < 0) {
            const qreal from = std::min(value, lo);
            next = from + (next - from) * kWheelPastEdgeWeight;
        }
        // However long the wheel turns, the pull ends 80 points past the edge.
        return std::clamp(next, lo - kWheelOvershoot, hi + kWheelOvershoot);
    };
    setContentOffset(
        QPointF(move(m_offset.x(), delta.x(), min.x(), max.x()), move(m_offset.y(), delta.y(), min.y(), max.y())));
    m_wheelTimer->start();
}

void ScrollView::childEvent(QChildEvent *event)
{
    View::childEvent(event);
    // A subview given this parent with setParent() after its frame was set:
    // place it in content coordinates once it is complete.
    if (event->added() && event->child()->isWidgetType() && !m_offset.isNull()) {
        // While it is being added, a child may still be under construction and not yet be
        // recognised as a View; by the next turn it may also be gone, which the guarded pointer
        // shows.
        const QPointer<QObject> child = event->child();
        QTimer::singleShot(0, this, [child] {
            if (auto *view = qobject_cast<View *>(child.data()))
                view->setFrame(view->frame());
        });
    }
}

bool ScrollView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_maxZoom > m_minZoom) {
            // The gesture reports a relative change: 0.1 at scale 2 gives 2.2, before the limits
            // apply.
            setZoomScale(m_zoom * (1 + gesture->value()));
            return true;
        }
    }
    return View::event(event);
}

} // namespace ui
