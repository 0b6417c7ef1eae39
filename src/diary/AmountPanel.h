// The bottom panel of the diary's record editors: the big number, its unit,
// the gram label and the value ruler, and for a food with serving units the
// row of unit buttons that switches the ruler between grams and servings.
// The editor reads the amount back from it when saving.
#pragma once

#include "diary/FoodDetail.h"
#include "diary/ValueRuler.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

class AmountPanel
{
public:
    static constexpr int kGramButtonTag = 1000;
    static constexpr qreal kUnitRowHeight = 44;

    struct Setup
    {
        int start = 100;               // grams or minutes shown first, and again after "克"
        QString unitText;              // "克" or "分钟"
        qreal unitLabelWidth = 100;    // 50 for minutes
        bool gramLabel = true;         // the food editors' grams label
        QList<FoodDetail::Unit> units; // empty: no unit buttons
    };

    // 210 with a unit button row, 170 without.
    static qreal heightFor(bool withUnits) { return withUnits ? 210 : 170; }

    AmountPanel() = default;
    AmountPanel(const AmountPanel &) = delete;
    AmountPanel &operator=(const AmountPanel &) = delete;

    // The white panel (0, y, width, height) in `parent`, its labels at the
    // start value and the ruler on the main scale.
    void build(ui::View *parent, qreal y, qreal width, const Setup &setup);
    // Called after every change of what the panel shows.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // A unit button: kGramButtonTag for grams, else the unit's index.
    void selectUnit(int tag);

    ValueRuler &ruler() { return m_ruler; }
    ui::View *panel() const { return m_panel.data(); }
    ui::Label *numberLabel() const { return m_number.data(); }
    ui::Label *unitLabel() const { return m_unit.data(); }
    ui::Label *gramLabel() const { return m_grams.data(); }
    ui::View *unitButtonView() const { return m_unitButtonView.data(); }
    ui::Button *unitButton(int tag) const;

    // The amount to send: the leading digits of the gram label ("150克" is
    // 150) for foods, the ruler's minutes otherwise.
    int amount() const;
    // "%ld克" of the grams, or "%ld分钟" of the minutes, for a summary row.
    QString amountText() const;

private:
    void buildUnitButtons(qreal width, qreal panelHeight);
    void write(const QString &number, const QString &grams);
    void rulerMoved();

    Setup m_setup;
    ValueRuler m_ruler;
    QPointer<ui::View> m_panel;
    QPointer<ui::Label> m_number, m_unit, m_grams;
    QPointer<ui::View> m_unitButtonView;
    std::function<void()> m_changed;
};
