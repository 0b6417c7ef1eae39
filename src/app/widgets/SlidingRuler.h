// The sliding ruler of the sign-up's height and weight steps: a strip of
// ticks in a scroll view, read at a fixed marker in the middle of the view.
// The height ruler runs vertically (values grow upwards, 5 points per
// centimetre), the weight ruler horizontally (50 points per kilogram). The
// screen that builds one is the scroll view's delegate: it writes the value
// on every scroll and snaps the ruler when it comes to rest.
#pragma once

#include <QRectF>
#include <QString>

class QWidget;

namespace ui {
class ScrollView;
class ScrollViewDelegate;
class View;
} // namespace ui

class SlidingRuler
{
public:
    SlidingRuler() = delete;

    enum class Kind { Height, Weight };

    // Ruler lengths in points (`keduLength`) and the resting offsets that put
    // 160 cm and 60.0 kg under the marker.
    static constexpr int kHeightLength = 1000;
    static constexpr int kWeightLength = 10000;
    static constexpr int kHeightStartOffset = 200;
    static constexpr int kWeightStartOffset = 3000;

    // Builds the container at `frame` in `parent`: the scroll view (set to
    // the start offset before the delegate is attached, so building it
    // reports no scroll), the ticks and numbers, and the marker on top.
    // The scroll view is handed back through `scrollView`.
    static ui::View *createRuler(Kind kind, const QRectF &frame, int keduLength, ui::ScrollViewDelegate *delegate,
                                 ui::ScrollView **scrollView, QWidget *parent = nullptr);

    // The label texts for an offset along the ruler: whole centimetres
    // between 50 and 200 ("%d"), kilograms between 0.0 and 200.0 ("%.1f").
    // The limits act on the text only; the ruler itself runs further.
    static QString heightTextForOffset(double offset, int keduLength = kHeightLength);
    static QString weightTextForOffset(double offset);

    // Where a ruler at rest settles: the offset cut to whole points, moved to
    // the nearer 5-point step (a remainder of 3 or 4 goes on, 1 or 2 back).
    static double snappedOffset(double offset);

    // The offset along the ruler (y for the height, x for the weight).
    static double offsetAlongRuler(Kind kind, const ui::ScrollView *scrollView);
};
