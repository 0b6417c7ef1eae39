// The sliding ruler of the sign-up's height and weight steps: a strip of
// ticks in a scroll view, read at a fixed marker in the middle of the view.
// The height ruler runs vertically (values grow upwards, 5 points per
// centimetre), the weight ruler horizontally (50 points per kilogram). The
// screen that builds one hears its scrolls and writes the value; the ruler
// itself rests on its notches (RulerRest).
#pragma once

#include "platform/ui/ScrollView.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;

namespace ui {
class View;
} // namespace ui

// What keeps a ruler on its notches: the delegate of the ruler's scroll view,
// passing every call on to the screen's delegate, which moves the ruler onto
// the nearest notch whenever it comes to rest off one: a drag let go without
// momentum, the end of a glide, a wheel turn, a press that caught a glide, an
// animation cut short. Owned by the scroll view's parent, so it outlives the
// scroll view.
class RulerRest : public QObject, public ui::ScrollViewDelegate
{
public:
    // The notch an offset along the ruler settles on.
    using Snap = std::function<double(double offset)>;

    static RulerRest *attach(ui::ScrollView *scrollView, Qt::Orientation along, Snap snap,
                             ui::ScrollViewDelegate *delegate);
    // The rest a ruler's scroll view has, or nullptr.
    static RulerRest *of(const ui::ScrollView *scrollView);

    ui::ScrollViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ui::ScrollViewDelegate *delegate) { m_delegate = delegate; }
    void setSnap(Snap snap) { m_snap = std::move(snap); }

    double offset() const;
    bool isOnNotch() const;
    // Puts the ruler at once on the notch nearest `offset`, without telling
    // the screen (a start offset is not a choice).
    void setOffset(double offset);
    // Slides onto the nearest notch when off one.
    void settle();

    void scrollViewDidScroll(ui::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView *scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView *scrollView) override;

private:
    RulerRest(ui::ScrollView *scrollView, Qt::Orientation along, Snap snap, ui::ScrollViewDelegate *delegate);
    QPointF pointAt(double offset) const;

    QPointer<ui::ScrollView> m_scrollView;
    Qt::Orientation m_along;
    Snap m_snap;
    ui::ScrollViewDelegate *m_delegate = nullptr;
};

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
    // reports no scroll), the ticks and numbers, the marker on top, and the
    // ruler's RulerRest passing the scroll view's calls on to `delegate`.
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
