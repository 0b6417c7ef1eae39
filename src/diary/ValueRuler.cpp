/*
 * Draws a scrollable scale under a fixed pointer and reads the scroll offset as a number. The
 * offset is the only store of the value: value() and servings() compute it afresh from the scroll
 * view, and m_useKeduViewTwo decides which reading, text and step apply. buildInPanel has to run
 * before showMainScale or showUnitScale, which move the views it makes. Scrolls come in through
 * m_rest's delegate and go out through m_changed.
 */
#include "diary/ValueRuler.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cmath>

namespace {

constexpr qreal kStripHeight = 100;
constexpr qreal kStripMargin = 10;

// Interaction is off by default because most of these shapes are ticks and pointer parts;
// buildInPanel turns it on again for the two containers around the scroll view.
ui::View *filled(const QRectF &frame, const QColor &color, QWidget *parent)
{
    auto *view = new ui::View(frame, parent);
    view->setBackgroundColor(color);
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

ValueRuler::~ValueRuler()
{
    // The rest helper is attached to the scroll view and may outlive this object; its delegate
    // pointer would then dangle.
    if (m_rest)
        m_rest->setDelegate(nullptr);
}

int ValueRuler::valueForOffset(double offset)
{
    // An offset of 309 gives 30 and 310 gives 31. Anything below 10 gives 1 and anything past
    // 10000 gives 1000; the limits are checked on the double, so an oversized offset never reaches
    // the int cast.
    const double v = std::trunc(offset / keduSmallIntervalLength);
    const int largest = keduLength / keduSmallIntervalLength;
    if (v > largest)
        return largest;
    if (v < 1)
        return 1;
    return int(v);
}

float ValueRuler::servingsForOffset(double offset)
{
    float u = float(offset) / float(keduBigIntervalLength2);
    const float largest = float(keduLength2 / keduBigIntervalLength2);
    if (u > largest)
        u = largest;
    else if (u <= 0.5f)
        u = 0.5f;
    // Offset 130 is 1.3, whose fraction 0.3 gives 1.5; offset 180 is 1.8 and gives 2.0. As u is
    // already limited to 20, where the fraction is 0, rounding up cannot pass the end of the
    // scale.
    const float whole = std::trunc(u);
    const float fraction = u - whole;
    if (fraction < 0.25f)
        return whole;
    if (fraction < 0.75f)
        return whole + 0.5f;
    return whole + 1.0f;
}

QString ValueRuler::servingsText(float servings)
{
    return Function::stringWithFormat("%.1f", double(servings));
}

QString ValueRuler::gramsText(float servings, int unitWeight)
{
    const float grams = servings * float(unitWeight);
    return Function::stringWithFormat("%.0f克", double(grams));
}

int ValueRuler::snappedOffset(double offset, int step)
{
    // With step 10, offset 126 leaves 6 and moves on to 130, while 125 leaves exactly half and
    // goes back to 120. Offset 3 would go back to 0 and is raised to 10, the lowest value of the
    // scale.
    const int x = int(std::trunc(offset));
    const int r = x % step;
    int t = x - r;
    if (r > step / 2)
        t += step;
    return t < step ? step : t;
}

void ValueRuler::buildInPanel(ui::View *panel, qreal y, qreal width, int startOffset, bool withUnitScale)
{
    auto *strip = filled(QRectF(0, y, width, kStripHeight), Qt::white, panel);
    strip->setUserInteractionEnabled(true);
    const qreal innerWidth = width - 2 * kStripMargin;
    auto *inner = filled(QRectF(kStripMargin, 0, innerWidth, kStripHeight), Qt::white, strip);
    inner->setUserInteractionEnabled(true);

    auto *sv = new ui::ScrollView(QRectF(0, 8, innerWidth, kStripHeight - 16), inner);
    sv->setBackgroundColor(Function::getColorForRulerBg());
    sv->setBorderWidth(ui::View::hairline());
    sv->setBorderColor(Function::getColorForLine());
    sv->setCornerRadius(3);
    sv->setClipsToBounds(true);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);
    m_sv = sv;
    // step() is asked at the time of settling, so a switch of scale changes the snapping without
    // attaching again.
    m_rest = RulerRest::attach(sv, Qt::Horizontal, [this](double offset) { return snappedOffset(offset, step()); },
                               nullptr);

    const qreal scaleHeight = kStripHeight - 16;
    // The last interval is the label divisor: the tick at 300 reads 30 on the main scale, divided
    // by 10, and 3 on the unit scale, divided by 100.
    m_keduView = createScale(keduLength, keduBigIntervalLength, keduSmallIntervalLength, keduSmallIntervalLength,
                             innerWidth, scaleHeight);
    if (withUnitScale)
        m_keduViewTwo = createScale(keduLength2, keduBigIntervalLength2, keduSmallIntervalLength2,
                                    keduBigIntervalLength2, innerWidth, scaleHeight);
    putScale(m_keduView, startOffset);

    const QColor pointer = Function::getColorForTitle1();
    // The pointer is a child of the inner view, not of the scroll view, so it stays put while the
    // scale moves beneath it; being created later, it lies on top.
    filled(QRectF(innerWidth * 0.5, 0, 1, kStripHeight), pointer, inner);
    filled(QRectF(innerWidth * 0.5 - 2, 0, 5, 3), pointer, inner)->setCornerRadius(1.5);
    filled(QRectF(innerWidth * 0.5 - 2, kStripHeight - 3, 5, 3), pointer, inner)->setCornerRadius(1.5);

    // The delegate comes last, so building reports no scroll.
    m_rest->setDelegate(this);
}

ui::View *ValueRuler::createScale(int length, int big, int small, int divisor, qreal innerWidth, qreal height)
{
    // Both scales live in the scroll view; the one not in use is hidden.
    auto *scale = new ui::View(QRectF(0, 0, length + innerWidth, height), m_sv);
    scale->hide();
    scale->setBackgroundColor(Qt::transparent);
    scale->setUserInteractionEnabled(false);
    // Half the visible width stays blank at either end, so that tick i stands under the pointer at
    // offset i, from 0 to length. With an inner width of 300, tick 0 is drawn at x 150.
    const int h = int(innerWidth * 0.5);
    const QColor longColor = Function::getColorForMemo2();
    const QColor shortColor = Function::getColorForRulerShortTick();
    for (int i = 0; i <= length; ++i) {
        // The big interval is tested first, since its multiples are multiples of the small one too
        // and would otherwise get a short tick without a label.
        if (i % big == 0) {
            filled(QRectF(h + i, 0, 1, 30), longColor, scale);
            auto *label = new ui::Label(QRectF(h + i - 25, 45, 50, 20), scale);
            label->setFont(ui::Font::systemFontOfSize(14));
            label->setTextColor(longColor);
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setText(Function::stringWithFormat("%ld", long(i / divisor)));
        } else if (i % small == 0) {
            filled(QRectF(h + i, 0, 1, 15), shortColor, scale);
        }
    }
    return scale;
}

void ValueRuler::putScale(ui::View *scale, int offset)
{
    Q_ASSERT(m_sv && scale);
    for (ui::View *other : {m_keduView.data(), m_keduViewTwo.data()})
        if (other && other != scale)
            other->hide();
    // The scales differ in length, so the content size is set first and the offset then applies to
    // the range of the scale about to be shown.
    m_sv->setContentSize(scale->frame().size());
    // Moved without telling the editor: it writes the labels.
    if (m_rest)
        m_rest->setOffset(offset);
    scale->show();
}

void ValueRuler::showMainScale(int value)
{
    // The flag changes before the move, so step() and the texts already follow the new scale. A
    // value of 30 goes to offset 300.
    m_useKeduViewTwo = false;
    putScale(m_keduView, value * keduSmallIntervalLength);
}

void ValueRuler::showUnitScale(int unitWeight)
{
    Q_ASSERT(m_keduViewTwo);
    // The unit scale exists only if buildInPanel was asked for it. Where asserts are compiled out,
    // the call returns with the flag, weight and offset unchanged.
    if (!m_keduViewTwo)
        return;
    m_unitWeight = unitWeight;
    m_useKeduViewTwo = true;
    putScale(m_keduViewTwo, keduBigIntervalLength2);
}

int ValueRuler::value() const
{
    // Without a scroll view, before building or after its destruction, the lowest value is
    // returned; servings() does the same with 0.5.
    return m_sv ? valueForOffset(m_sv->contentOffset().x()) : 1;
}

float ValueRuler::servings() const
{
    return m_sv ? servingsForOffset(m_sv->contentOffset().x()) : 0.5f;
}

QString ValueRuler::numberText() const
{
    return m_useKeduViewTwo ? servingsText(servings()) : QString::number(value());
}

QString ValueRuler::gramsLabelText() const
{
    return m_useKeduViewTwo ? gramsText(servings(), m_unitWeight) : QString::number(value()) + QStringLiteral("克");
}

int ValueRuler::step() const
{
    return m_useKeduViewTwo ? keduSmallIntervalLength2 : keduSmallIntervalLength;
}

void ValueRuler::scrollToTheSpecifiedLocation()
{
    if (m_rest)
        m_rest->settle();
}

void ValueRuler::scrollViewDidScroll(ui::ScrollView *)
{
    // Runs for each scroll reported, even if the reading stays the same: moving from 300 to 304
    // still calls back with 30.
    if (m_changed)
        m_changed();
}
