/*
 * Builds a panel of labels, a value ruler and optional unit buttons, and keeps the shown amount in
 * step with them. Ruler movement and unit changes both end in write(), which sets the two texts
 * and then tells the listener. No separate number is stored: amount() reads the value back from a
 * label's text. build() has to run first, since it stores the setup and creates the widgets.
 */
#include "diary/AmountPanel.h"

#include "diary/DiaryViews.h"

#include "app/util/Function.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

void setLook(ui::Button *button, bool chosen)
{
    button->setTitleColorForState(chosen ? Function::getColorForTitle1() : Function::getColorForContent3());
    button->setBackgroundColor(chosen ? Function::getColorForButton1_() : Function::getColorForUnitIdle());
}

} // namespace

void AmountPanel::build(ui::View *parent, qreal y, qreal width, const Setup &setup)
{
    m_setup = setup;
    const bool withUnits = !setup.units.isEmpty();
    const qreal height = heightFor(withUnits);
    auto *panel = new ui::View(QRectF(0, y, width, height));
    panel->setBackgroundColor(Qt::white);
    diaryview::line(QRectF(0, 0, width, ui::View::hairline()), panel);
    m_panel = panel;

    const QColor memo = Function::getColorForContent3();
    m_grams = diaryview::label(QRectF(20, 10, 80, 25), 14, memo, ui::TextAlignment::Left, panel);
    // Hidden while the ruler counts grams, yet its text is still kept current because amount()
    // reads it.
    m_grams->setHidden(true);
    m_number = diaryview::label(QRectF(0, 10, width, 34), 26, Function::getColorForTitle1(), ui::TextAlignment::Center,
                                panel);
    m_unit = diaryview::label(QRectF(width * 0.5 + 30, 7, setup.unitLabelWidth, 34), 14, memo, ui::TextAlignment::Left,
                              panel);
    m_unit->setText(setup.unitText);

    // Built at the start offset before the ruler reports, so the labels are written here.
    m_ruler.buildInPanel(panel, 44, width, setup.start * ValueRuler::keduSmallIntervalLength, withUnits);
    m_ruler.setChanged([this] { rulerMoved(); });
    write(QString::number(setup.start), QString::number(setup.start) + QStringLiteral("克"));
    if (withUnits)
        buildUnitButtons(width, height);
    // Added last: a screen may build it after it is shown.
    parent->addSubview(panel);
}

void AmountPanel::buildUnitButtons(qreal width, qreal panelHeight)
{
    auto *row = new ui::View(QRectF(0, panelHeight - kUnitRowHeight, width, kUnitRowHeight), m_panel);
    row->setBackgroundColor(Qt::white);
    m_unitButtonView = row;
    const int n = int(m_setup.units.size());
    // There are n + 1 buttons with gaps of 1 between them and at both ends. For n = 2 and a width
    // of 320 that is (320 - 4) / 3, about 105.3 per button.
    const qreal buttonWidth = (width - (n + 2)) / (n + 1);
    for (int k = 0; k <= n; ++k) {
        auto *button = new ui::Button(QRectF(k * (buttonWidth + 1) + 1, 0, buttonWidth, kUnitRowHeight), row);
        // Button 0 is grams and button k stands for unit k - 1, so a unit's tag doubles as its
        // index in the setup.
        const int tag = k == 0 ? kGramButtonTag : k - 1;
        button->setTag(tag);
        button->setTitleForState(k == 0 ? QStringLiteral("克") : m_setup.units.at(k - 1).title);
        button->setTitleFont(ui::Font::systemFontOfSize(12));
        setLook(button, k == 0);
        button->onTouchUpInside([this, tag] { selectUnit(tag); });
    }
}

ui::Button *AmountPanel::unitButton(int tag) const
{
    if (!m_unitButtonView)
        return nullptr;
    for (QObject *child : m_unitButtonView->children())
        if (auto *button = qobject_cast<ui::Button *>(child); button && button->tag() == tag)
            return button;
    return nullptr;
}

void AmountPanel::selectUnit(int tag)
{
    const bool grams = tag == kGramButtonTag;
    // A tag outside the unit list leaves the panel as it was.
    if (!grams && (tag < 0 || tag >= m_setup.units.size()))
        return;
    // Here -1 stands for the gram button, so one loop restyles it together with the unit buttons.
    for (int t = -1; t < m_setup.units.size(); ++t)
        if (ui::Button *button = unitButton(t < 0 ? kGramButtonTag : t))
            setLook(button, button->tag() == tag);
    if (grams) {
        m_unit->setText(m_setup.unitText);
        m_grams->setHidden(true);
        // Grams always come back to the editor's start amount.
        m_ruler.showMainScale(m_setup.start);
        write(QString::number(m_setup.start), QString::number(m_setup.start) + QStringLiteral("克"));
        return;
    }
    const FoodDetail::Unit &unit = m_setup.units.at(tag);
    m_unit->setText(unit.title);
    m_grams->setHidden(false);
    m_ruler.showUnitScale(unit.weight);
    // A unit starts at one serving: with a weight of 50 the labels read "1.0" and "50克", and
    // amount() gives 50.
    write(QStringLiteral("1.0"), QString::number(unit.weight) + QStringLiteral("克"));
}

void AmountPanel::write(const QString &number, const QString &grams)
{
    m_number->setText(number);
    m_grams->setText(grams);
    // The listener runs after both texts are set, so it can call amount() and get the new value.
    if (m_changed)
        m_changed();
}

void AmountPanel::rulerMoved()
{
    write(m_ruler.numberText(), m_ruler.gramsLabelText());
}

int AmountPanel::amount() const
{
    if (!m_setup.gramLabel)
        return m_number ? m_number->text().toInt() : 0;
    const QString text = m_grams ? m_grams->text() : QString();
    // Counting stops at the first character that is not a digit: "62.5克" gives 62, and a text
    // without a leading digit gives 0.
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    return text.left(digits).toInt();
}

QString AmountPanel::amountText() const
{
    return m_setup.gramLabel ? m_grams->text() : m_number->text() + QStringLiteral("分钟");
}
