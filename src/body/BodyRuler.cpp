/*
 * Turns scroll offsets into weights or day counts and back, and builds the rulers that show them.
 * A screen passes its field's text to startOffsetForText, gives the result to create, and then
 * reads each new offset through textAtOffset. All the arithmetic comes from a Scale, so ticks,
 * snapping and reading agree as long as they use the same one. The day rulers are drawn here,
 * while the weight ruler is taken from SlidingRuler.
 */
#include "body/BodyRuler.h"

#include "app/util/Function.h"
#include "app/widgets/SlidingRuler.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// A snap step is 5 / 50 = 0.1 kg, so the one-decimal text shows a resting offset exactly.
const BodyRuler::Scale BodyRuler::kWeight{10000, 50, 50, 5, 5, 30, 200, false, 0, 0};
// Numbers stand every 100 / 20 = 5 days with a short tick for each day between, and a snap step is
// one day.
const BodyRuler::Scale BodyRuler::kCycle{1200, 20, 100, 20, 20, 15, 60, true, 28, 2000};
const BodyRuler::Scale BodyRuler::kPeriod{750, 50, 50, 0, 50, 1, 15, true, 5, 3000};

namespace {

ui::View *tick(const QRectF &frame, const QColor &color, QWidget *parent)
{
    auto *view = new ui::View(frame, parent);
    view->setBackgroundColor(color);
    // The marker's pieces lie over the scroll view; if they took touches, a drag begun on them
    // would not scroll the ruler.
    view->setUserInteractionEnabled(false);
    return view;
}

// The day rulers: a scroll view over the container's width with the ticks
// and "n天" numbers, and the marker on top.
ui::View *createDayRuler(const BodyRuler::Scale &scale, const QRectF &frame, ui::ScrollView **scrollView,
                         QWidget *parent)
{
    const qreal width = frame.width();
    const qreal height = frame.height();
    auto *container = new ui::View(frame, parent);
    container->setBackgroundColor(Qt::transparent);

    auto *sv = new ui::ScrollView(QRectF(0, 8, width, height - 16), container);
    sv->setBackgroundColor(Function::getColorForRulerBg());
    sv->setBorderWidth(ui::View::hairline());
    sv->setBorderColor(Function::getColorForLine());
    sv->setCornerRadius(3);
    sv->setClipsToBounds(true);
    sv->setShowsHorizontalScrollIndicator(false);
    sv->setShowsVerticalScrollIndicator(false);

    // The extra width makes the scroll range exactly scale.length: half a width of blank lies
    // before the first tick and after the last, so both ends can come under the marker.
    const QSizeF contentSize(scale.length + width, height - 16);
    auto *strip = new ui::View(QRectF(QPointF(0, 0), contentSize), sv);
    strip->setBackgroundColor(Qt::transparent);
    const int half = int(width / 2);
    const QColor longColor = Function::getColorForMemo2();
    const QColor shortColor = Function::getColorForRulerShortTick();
    for (int i = 0; i <= scale.length; ++i) {
        const qreal at = half + i;
        // The long step is tested first because its points are also multiples of the short step:
        // at 100 on the cycle ruler only the long tick is drawn. The test for a short step above 0
        // keeps the period ruler from a modulo by zero.
        if (i % scale.longStep == 0) {
            tick(QRectF(at, 0, 1, 30), longColor, strip);
            auto *label = new ui::Label(QRectF(at - 25, 45, 50, 20), strip);
            label->setFont(ui::Font::systemFontOfSize(14));
            label->setTextColor(longColor);
            label->setTextAlignment(ui::TextAlignment::Center);
            label->setText(QStringLiteral("%1天").arg(i / scale.pointsPerUnit));
        } else if (scale.shortStep > 0 && i % scale.shortStep == 0) {
            tick(QRectF(at, 0, 1, 15), shortColor, strip);
        }
    }
    sv->setContentSize(contentSize);

    const QColor markerColor = Function::getColorForTitle1();
    const qreal middle = width / 2;
    tick(QRectF(middle, 0, 1, height), markerColor, container);
    tick(QRectF(middle - 2, 0, 5, 3), markerColor, container)->setCornerRadius(1.5);
    tick(QRectF(middle - 2, height - 3, 5, 3), markerColor, container)->setCornerRadius(1.5);

    *scrollView = sv;
    return container;
}

} // namespace

double BodyRuler::valueAtOffset(const Scale &scale, double offset)
{
    // A day counts once its tick is reached: on the cycle ruler 559 / 20 = 27.95 reads as 27. An
    // offset of 200 gives 10, which the clamp lifts to 15.
    double value = offset / scale.pointsPerUnit;
    if (scale.wholeDays)
        value = std::trunc(value);
    return std::clamp(value, scale.minValue, scale.maxValue);
}

QString BodyRuler::textAtOffset(const Scale &scale, double offset)
{
    const double value = valueAtOffset(scale, offset);
    if (scale.wholeDays)
        return QStringLiteral("%1天").arg(int(value));
    return Function::stringWithFormat("%.1f", value);
}

double BodyRuler::snappedOffset(const Scale &scale, double offset)
{
    const long a = long(std::trunc(offset));
    // The half step is an integer division. With a step of 5, 2758.6 becomes 2758 with remainder
    // 3, more than 2, and settles on 2760; 2757 goes back to 2755. With a step of 20, a remainder
    // of exactly 10 goes back.
    const long r = a % scale.snapStep;
    return double(r > scale.snapStep / 2 ? a - r + scale.snapStep : a - r);
}

double BodyRuler::startOffsetForText(const Scale &scale, const QString &text)
{
    // "55.2" gives 2760. Text that is no number converts to 0 and starts the ruler at its
    // beginning, as fallbackNumber serves the day rulers only.
    if (!scale.wholeDays)
        return text.trimmed().toDouble() * scale.pointsPerUnit;
    // Only the leading digits count, so the unit may stay in the text: "28天" gives 28 * 20 = 560
    // on the cycle ruler.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leadingNumber.match(text);
    const int number = m.hasMatch() ? m.captured(1).toInt() : scale.fallbackNumber;
    return double(number) * scale.pointsPerUnit;
}

ui::View *BodyRuler::create(const Scale &scale, const QRectF &frame, double startOffset,
                            ui::ScrollViewDelegate *delegate, ui::ScrollView **scrollView, QWidget *parent)
{
    ui::ScrollView *sv = nullptr;
    ui::View *container = nullptr;
    if (scale.wholeDays) {
        container = createDayRuler(scale, frame, &sv, parent);
    } else {
        container = SlidingRuler::createRuler(SlidingRuler::Kind::Weight, frame, scale.length, nullptr, &sv, parent);
        container->setBackgroundColor(Qt::white);
    }
    // The sliding ruler's notches are the weight's 5-point steps; the day
    // rulers have their own.
    RulerRest *rest = RulerRest::of(sv);
    if (!rest)
        rest = RulerRest::attach(sv, Qt::Horizontal, nullptr, nullptr);
    // The scale is captured by value, so the snapping does not depend on the caller's Scale
    // staying alive.
    rest->setSnap([scale](double offset) { return snappedOffset(scale, offset); });
    rest->setOffset(startOffset);
    // The tag must be in place before the delegate is attached, since a delegate serving two
    // rulers tells them apart by it.
    if (scale.tag)
        sv->setTag(scale.tag);
    rest->setDelegate(delegate);
    if (scrollView)
        *scrollView = sv;
    return container;
}
