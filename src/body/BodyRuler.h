// The tick rulers of the body screens (a day's weight, the cycle length and
// the period length): each scale's numbers, the reading of an offset, the
// snapping, and the builder of the ruler view. The weight ruler is the
// sign-up's sliding ruler with the body screens' range and start; the day
// rulers draw their own coarser ticks.
#pragma once

#include <QRectF>
#include <QString>

class QWidget;

namespace ui {
class ScrollView;
class ScrollViewDelegate;
class View;
} // namespace ui

class BodyRuler
{
public:
    struct Scale
    {
        int length;        // points from the first to the last tick
        int pointsPerUnit; // 50 per kg, 20 or 50 per day
        int longStep;      // a long tick and its number every this many points
        int shortStep;     // a short tick where no long one; 0 for none
        int snapStep;      // a ruler at rest settles on a multiple of this
        double minValue;
        double maxValue;
        bool wholeDays;     // the value is whole days written "%d天"; else kg "%.1f"
        int fallbackNumber; // a day field without a number starts here
        int tag;            // of the scroll view; 0 for none
    };
    static const Scale kWeight; // 0 to 200 kg, read within 30 to 200
    static const Scale kCycle;  // 0 to 60 days, read within 15 to 60; tag 2000
    static const Scale kPeriod; // 0 to 15 days, read within 1 to 15; tag 3000

    BodyRuler() = delete;

    // The value under the marker at `offset`, kept within the scale's range.
    static double valueAtOffset(const Scale &scale, double offset);
    // What the screen writes for it: "55.2" or "27天".
    static QString textAtOffset(const Scale &scale, double offset);
    // Where a ruler at rest settles: whole points, then the nearer step
    // (a remainder of more than half a step goes on).
    static double snappedOffset(const Scale &scale, double offset);
    // The offset that shows a written value: the weight label's number
    // (decimals included), or the integer a day field starts with.
    static double startOffsetForText(const Scale &scale, const QString &text);

    // Builds the ruler in a container at `frame` in `parent`: set to the
    // notch of the start offset before the delegate is attached (so building
    // it writes nothing), then tagged, and resting on the scale's notches
    // (RulerRest) with its calls passed on to `delegate`. The scroll view is
    // handed back through `scrollView`.
    static ui::View *create(const Scale &scale, const QRectF &frame, double startOffset,
                            ui::ScrollViewDelegate *delegate, ui::ScrollView **scrollView, QWidget *parent = nullptr);
};
