// The value ruler of the diary's record editors: a horizontal scale under a
// fixed centre pointer, read as whole grams or minutes (1 to 1000, 10 points
// a step) or, for a food's serving unit, as servings (0.5 to 20 in half
// steps, 50 points a step). The editor owns it, builds it into its bottom
// panel and is told after every change of value; at rest the ruler stands on
// a step of the scale shown (RulerRest).
#pragma once

#include "app/widgets/SlidingRuler.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

namespace ui {
class View;
}

class ValueRuler : public ui::ScrollViewDelegate
{
public:
    // The main scale (grams or minutes).
    static constexpr int keduLength = 10000;
    static constexpr int keduBigIntervalLength = 100;
    static constexpr int keduSmallIntervalLength = 10;
    // The unit scale (servings).
    static constexpr int keduLength2 = 2000;
    static constexpr int keduBigIntervalLength2 = 100;
    static constexpr int keduSmallIntervalLength2 = 50;

    // ---- Pure logic -------------------------------------------------------
    // The main value at an offset: x / 10 truncated, kept within 1 to 1000.
    static int valueForOffset(double offset);
    // Servings at an offset: x / 100 in single precision, kept within 0.5
    // to 20, then brought to the nearest half (a quarter rounds up).
    static float servingsForOffset(double offset);
    // "%.1f" of servings.
    static QString servingsText(float servings);
    // Grams of servings of a unit: "%.0f克" of the single-precision product.
    static QString gramsText(float servings, int unitWeight);
    // Where a ruler at rest settles: the whole offset moved to the nearer
    // step (a remainder above half a step goes on), never below one step.
    static int snappedOffset(double offset, int step);

    // ---- The view ---------------------------------------------------------
    ValueRuler() = default;
    ~ValueRuler() override;
    ValueRuler(const ValueRuler &) = delete;
    ValueRuler &operator=(const ValueRuler &) = delete;

    // Builds the strip at (0, y, width, 100) in `panel`: the scroll view at
    // `startOffset`, the main scale and (withUnitScale) the unit scale, hidden
    // until chosen. No change is reported while building.
    void buildInPanel(ui::View *panel, qreal y, qreal width, int startOffset, bool withUnitScale);

    // Called with every change of the value shown.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // The main scale at the offset of `value` (without animation).
    void showMainScale(int value);
    // The unit scale at one serving of a unit of `unitWeight` grams.
    void showUnitScale(int unitWeight);

    bool useKeduViewTwo() const { return m_useKeduViewTwo; }
    int unitWeight() const { return m_unitWeight; }
    ui::ScrollView *sv() const { return m_sv.data(); }
    ui::View *keduView() const { return m_keduView.data(); }
    ui::View *keduViewTwo() const { return m_keduViewTwo.data(); }

    // What the ruler shows now.
    int value() const;
    float servings() const;
    // The number label's text: the value ("%d") or the servings ("%.1f").
    QString numberText() const;
    // The grams the ruler stands for, as the gram label shows them ("150克").
    QString gramsLabelText() const;

    // Moves to the rest offset of the current scale (animated in the app).
    void scrollToTheSpecifiedLocation();

    void scrollViewDidScroll(ui::ScrollView *scrollView) override;

private:
    ui::View *createScale(int length, int big, int small, int divisor, qreal innerWidth, qreal height);
    void putScale(ui::View *scale, int offset);

    int step() const;

    QPointer<ui::ScrollView> m_sv;
    QPointer<RulerRest> m_rest;
    QPointer<ui::View> m_keduView;
    QPointer<ui::View> m_keduViewTwo;
    bool m_useKeduViewTwo = false;
    int m_unitWeight = 0;
    std::function<void()> m_changed;
};
