/*
 * Draws a ruler inside a scroll view and turns the scroll offset into a value. createRuler lays
 * out ticks, numbers and a fixed marker, then puts a RulerRest between the scroll view and the
 * screen's delegate. Scroll calls reach RulerRest first, which passes them on and, after those
 * that end a movement, calls settle to slide onto a notch. The text functions and snappedOffset
 * work on the same offsets, one point per unit of keduLength.
 */
#include "SlidingRuler.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace {

const int kStep = 5;      // a short tick: 1 cm or 0.1 kg
const int kLongStep = 50; // a long tick with its number: 10 cm or 1 kg

// Takes no touches itself, so a tick or the marker does not claim a drag meant for the ruler.
ui::View *tick(const QRectF &frame, const QColor &color, QWidget *parent)
{
    auto *view = new ui::View(frame, parent);
    view->setBackgroundColor(color);
    view->setUserInteractionEnabled(false);
    return view;
}

ui::Label *number(const QRectF &frame, const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new ui::Label(frame, parent);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    return label;
}

} // namespace

ui::View *SlidingRuler::createRuler(Kind kind, const QRectF &frame, int keduLength, ui::ScrollViewDelegate *delegate,
                                    ui::ScrollView **scrollView, QWidget *parent)
{
    const bool vertical = kind == Kind::Height;
    const qreal width = frame.width();
    const qreal height = frame.height();

    auto *container = new ui::View(frame, parent);
    container->setBackgroundColor(Qt::transparent);

    // The scroll view is 8 points short of the container on both sides across the ruler, so the
    // marker, drawn in the container, sticks out past it. Along the ruler it keeps the full
    // extent, on which the offset arithmetic rests.
    const QRectF svFrame = vertical ? QRectF(8, 0, width - 16, height) : QRectF(0, 8, width, height - 16);
    auto *sv = new ui::ScrollView(svFrame, container);
    sv->setBackgroundColor(Function::getColorForRulerBg());
    sv->setBorderWidth(ui::View::hairline());
    sv->setBorderColor(Function::getColorForLine());
    sv->setCornerRadius(3);
    sv->setClipsToBounds(true);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);

    // The content is the ruler plus the view's extent, so both ends of the
    // ruler can reach the marker in the middle.
    const int half = int((vertical ? height : width) / 2);
    // The offset can thus run from 0 to keduLength: a height ruler of 1000 in a view 300 high has
    // content 1300 high, and 1300 - 300 leaves 1000.
    const QSizeF contentSize
        = vertical ? QSizeF(svFrame.width(), keduLength + height) : QSizeF(keduLength + width, svFrame.height());
    auto *content = new ui::View(QRectF(QPointF(0, 0), contentSize), sv);
    content->setBackgroundColor(Qt::transparent);

    const QColor longColor = Function::getColorForMemo2();
    const QColor shortColor = Function::getColorForRulerShortTick();
    for (int k = 0; k <= keduLength; ++k) {
        // Tick k starts half a view into the content, so it stands under the marker when the
        // offset is k.
        const qreal at = half + k;
        // Tested before the short step, because a multiple of 50 is also a multiple of 5 and would
        // otherwise get a short tick.
        if (k % kLongStep == 0) {
            if (vertical) {
                tick(QRectF(0, at, 30, 1), longColor, content);
                // The numbers fall as k grows, so that larger heights stand higher: with a length
                // of 1000, k = 0 reads 200, k = 200 reads 160 and k = 1000 reads 0.
                number(QRectF(35, at - 10, 50, 20), Function::stringWithFormat("%d", (keduLength - k) / 5), longColor,
                       content);
            } else {
                tick(QRectF(at, 0, 1, 30), longColor, content);
                // Centred on its tick by starting half its width of 50 before it; k = 3000 reads
                // 60.
                number(QRectF(at - 25, 45, 50, 20), Function::stringWithFormat("%d", k / kLongStep), longColor,
                       content);
            }
        } else if (k % kStep == 0) {
            tick(vertical ? QRectF(0, at, 15, 1) : QRectF(at, 0, 1, 15), shortColor, content);
        }
    }
    sv->setContentSize(contentSize);
    // Attached with no delegate, moved to the start offset and only then given the screen's
    // delegate, so the screen hears nothing of the first move.
    RulerRest *rest = RulerRest::attach(sv, vertical ? Qt::Vertical : Qt::Horizontal, snappedOffset, nullptr);
    rest->setOffset(vertical ? kHeightStartOffset : kWeightStartOffset);
    rest->setDelegate(delegate);

    // The marker stands over the scroll view, across the whole container.
    const QColor markerColor = Function::getColorForTitle1();
    auto mark = [&](const QRectF &rect, qreal radius) {
        ui::View *view = tick(rect, markerColor, container);
        view->setCornerRadius(radius);
    };
    if (vertical) {
        const qreal middle = height / 2;
        mark(QRectF(0, middle, width, 1), 0);
        // The end pieces are 5 long from middle - 2 to middle + 3, which centres them on the
        // 1-point line running from middle to middle + 1.
        mark(QRectF(0, middle - 2, 3, 5), 1.5);
        mark(QRectF(width - 3, middle - 2, 3, 5), 1.5);
    } else {
        const qreal middle = width / 2;
        mark(QRectF(middle, 0, 1, height), 0);
        mark(QRectF(middle - 2, 0, 5, 3), 1.5);
        mark(QRectF(middle - 2, height - 3, 5, 3), 1.5);
    }

    if (scrollView)
        *scrollView = sv;
    return container;
}

QString SlidingRuler::heightTextForOffset(double offset, int keduLength)
{
    // Cut down to whole centimetres, then limited: with a length of 1000, offset 203 gives 797 / 5
    // = 159.4 and reads 159, while offset 990 gives 2 and reads 50.
    const double centimetres = std::trunc((keduLength - offset) / 5.0);
    const int value = int(std::clamp(centimetres, 50.0, 200.0));
    return Function::stringWithFormat("%d", value);
}

QString SlidingRuler::weightTextForOffset(double offset)
{
    // One notch of 5 points is 0.1 kg, so each notch has its own text: 3000 reads 60.0 and 3005
    // reads 60.1.
    const double kilograms = std::clamp(offset / 50.0, 0.0, 200.0);
    return Function::stringWithFormat("%.1f", kilograms);
}

double SlidingRuler::snappedOffset(double offset)
{
    const long c = long(std::trunc(offset));
    const long r = c % kStep; // keeps the sign of c
    // 203 has remainder 3 and goes on to 205; 202.9 is cut to 202 and goes back to 200. A negative
    // remainder is never above 2, so -3 goes to 0.
    return double(r > 2 ? c + kStep - r : c - r);
}

double SlidingRuler::offsetAlongRuler(Kind kind, const ui::ScrollView *scrollView)
{
    return kind == Kind::Height ? scrollView->contentOffset().y() : scrollView->contentOffset().x();
}

// ---- RulerRest ---------------------------------------------------------------------

RulerRest::RulerRest(ui::ScrollView *scrollView, Qt::Orientation along, Snap snap, ui::ScrollViewDelegate *delegate)
    : QObject(scrollView->parentWidget()), m_scrollView(scrollView), m_along(along), m_snap(std::move(snap)),
      m_delegate(delegate)
{
}

RulerRest *RulerRest::attach(ui::ScrollView *scrollView, Qt::Orientation along, Snap snap,
                             ui::ScrollViewDelegate *delegate)
{
    Q_ASSERT(scrollView && scrollView->parentWidget());
    auto *rest = new RulerRest(scrollView, along, std::move(snap), delegate);
    // The rest now holds the scroll view's delegate place; a screen's delegate set on the scroll
    // view itself would push it out and end the settling, so it belongs in setDelegate of the
    // rest.
    scrollView->setDelegate(rest);
    return rest;
}

RulerRest *RulerRest::of(const ui::ScrollView *scrollView)
{
    // The cast gives nullptr when the scroll view's delegate is of another type.
    return scrollView ? dynamic_cast<RulerRest *>(scrollView->delegate()) : nullptr;
}

double RulerRest::offset() const
{
    // The rest can outlive the scroll view; the QPointer is null from then on.
    if (!m_scrollView)
        return 0;
    return m_along == Qt::Vertical ? m_scrollView->contentOffset().y() : m_scrollView->contentOffset().x();
}

bool RulerRest::isOnNotch() const
{
    // Without a snap, any offset counts as a notch. The exact comparison needs a snap that returns
    // its own results unchanged, as snappedOffset does: 205 stays 205.
    return !m_snap || m_snap(offset()) == offset();
}

QPointF RulerRest::pointAt(double offset) const
{
    // Keeps the coordinate across the ruler as it is. The scroll view must still exist, which both
    // callers check first.
    QPointF point = m_scrollView->contentOffset();
    if (m_along == Qt::Vertical)
        point.setY(offset);
    else
        point.setX(offset);
    return point;
}

void RulerRest::setOffset(double offset)
{
    if (!m_scrollView)
        return;
    // With the delegate taken out, calls arriving during the move are passed on to nobody; it is
    // put back right after.
    ui::ScrollViewDelegate *delegate = std::exchange(m_delegate, nullptr);
    m_scrollView->setContentOffsetAnimated(pointAt(m_snap ? m_snap(offset) : offset), false);
    m_delegate = delegate;
}

void RulerRest::settle()
{
    // Being on a notch ends the matter, which also stops a slide's own end from starting another
    // slide.
    if (!m_scrollView || isOnNotch())
        return;
    const QPointF target = pointAt(m_snap(offset()));
    // The screen may have set off for the same notch already.
    for (const auto *animation :
         m_scrollView->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->propertyName() == "contentOffset" && animation->state() == QAbstractAnimation::Running
            && animation->endValue().toPointF() == target)
            return;
    m_scrollView->setContentOffsetAnimated(target, true);
}

void RulerRest::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    if (m_delegate)
        m_delegate->scrollViewDidScroll(scrollView);
}

void RulerRest::scrollViewWillBeginDragging(ui::ScrollView *scrollView)
{
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(scrollView);
}

void RulerRest::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate)
{
    // The screen's delegate may delete this object during the call, so the guard is checked before
    // members are touched again.
    const QPointer<RulerRest> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    // With momentum left the ruler is still moving, and settling waits for
    // scrollViewDidEndDecelerating.
    if (self && !decelerate)
        settle();
}

void RulerRest::scrollViewWillBeginDecelerating(ui::ScrollView *scrollView)
{
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(scrollView);
}

void RulerRest::scrollViewDidEndDecelerating(ui::ScrollView *scrollView)
{
    const QPointer<RulerRest> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(scrollView);
    // Settles after the screen was told, so a slide the screen started to the same notch is found
    // and left running.
    if (self)
        settle();
}

void RulerRest::scrollViewDidEndScrollingAnimation(ui::ScrollView *scrollView)
{
    const QPointer<RulerRest> self(this);
    if (m_delegate)
        m_delegate->scrollViewDidEndScrollingAnimation(scrollView);
    // An animation may end between notches, so its end is checked like that of a glide.
    if (self)
        settle();
}
