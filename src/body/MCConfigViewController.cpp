/*
 * Edits three settings as the texts of three fields and stores them together on save. Each row's
 * tap opens a sheet: the date is written to its field on confirmation, while a day ruler writes to
 * its field as it scrolls. The fields are the only working copy, so cancelling just closes the
 * screen and drops their texts. Saving requires a date, stores the texts, tells the opener and
 * then dismisses.
 */
#include "body/MCConfigViewController.h"

#include "body/BodyRuler.h"
#include "body/PickerSheet.h"

#include "app/store/CycleSettings.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/CustomBarItem.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/NavigationItemCustomItem.h"
#include "app/widgets/PastDayPicker.h"
#include "app/widgets/RowStacker.h"

#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

constexpr qreal kTipsWidth = 150;
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Finds the scale by the tag BodyRuler::create put on the scroll view; a view with another tag
// gives null, which callers must check.
const BodyRuler::Scale *scaleOf(const ui::ScrollView *scrollView)
{
    if (scrollView->tag() == BodyRuler::kCycle.tag)
        return &BodyRuler::kCycle;
    if (scrollView->tag() == BodyRuler::kPeriod.tag)
        return &BodyRuler::kPeriod;
    return nullptr;
}

} // namespace

MCConfigViewController::MCConfigViewController(QObject *parent) : RootViewController(parent) { }

MCConfigViewController::~MCConfigViewController() = default;

ui::DatePicker *MCConfigViewController::datePicker() const
{
    // The cast holds because m_datePicker is filled only by handleMCLastDateButtonClickEvent, with
    // a DatePicker. It stays null until that sheet is first opened.
    return static_cast<ui::DatePicker *>(m_datePicker.data());
}

void MCConfigViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    CustomBarItem *cancel = NavigationItemCustomItem::setItemWithTitle(navigationItem(), QStringLiteral("取消"),
                                                                       Qt::white, 14, CustomBarItem::ItemTypeLeft);
    cancel->setOffset(5);
    cancel->addTarget(this, [this] { handleCancel(); });

    const qreal width = Function::getScreenWidth();
    const style::FormRow row;
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(page.content, width, row.inset, row.margin);

    m_mcLastDate = addRow(rows, QStringLiteral("末次日期："), [this] { handleMCLastDateButtonClickEvent(); });
    m_mcLastDate->setPlaceholder(QStringLiteral("最后一次来月经的日期"));
    // No default is put in for the date: an empty field shows the placeholder and makes the save
    // handler ask for a day.
    m_mcLastDate->setText(SaveData::stringValue(SaveData::kMcLastData));
    m_mcCycleDays = addRow(rows, QStringLiteral("周期天数："), [this] { handleMCCycleDaysButtonClickEvent(); });
    const QString cycle = SaveData::stringValue(SaveData::kMcCycle);
    // The default is written with its unit, in the form the ruler writes, and its number equals
    // kCycle.fallbackNumber. A changed default belongs in both places.
    m_mcCycleDays->setText(cycle.isEmpty() ? QStringLiteral("28天") : cycle);
    m_mcDays = addRow(rows, QStringLiteral("经期天数："), [this] { handleMCDaysButtonClickEvent(); });
    const QString days = SaveData::stringValue(SaveData::kMcDays);
    // As with the cycle, the 5 here matches kPeriod.fallbackNumber.
    m_mcDays->setText(days.isEmpty() ? QStringLiteral("5天") : days);
    rows.hairline(row.lineColor);
    rows.skip(row.margin);

    m_saveButton = FormViews::actionButton(QStringLiteral("保存"), rows.next(row.height), page.content);
    m_saveButton->onTouchUpInside([this] { handleSaveButtonClickEvent(); });
    rows.skip(row.margin);
    rows.finish(page.scrollView);
}

// A row whose field is never typed into: a clear button over it takes the tap.
ui::TextField *MCConfigViewController::addRow(RowStacker &rows, const QString &label, std::function<void()> tap)
{
    const style::FormRow row;
    rows.hairline(row.lineColor);
    ui::View *background = FormViews::rowBackground(rows.nextWide(row.height), rows.content());
    const qreal width = rows.width();
    FormViews::rowLabel(label, QRectF(row.inset, 0, kTipsWidth, row.height), background);
    // The field spans the full row, under the label as well, so its text is laid out against the
    // row's width and not against what the label leaves free.
    ui::TextField *field
        = FormViews::rowField(QString(), 0, QRectF(row.inset, 0, width - 2 * row.inset, row.height), background);
    field->setUserInteractionEnabled(false);
    auto *button = new ui::Button(QRectF(0, 0, width, row.height), background);
    button->setBackgroundColor(Qt::transparent);
    button->onTouchUpInside(std::move(tap));
    return field;
}

// ---- Sheets -----------------------------------------------------------------------

void MCConfigViewController::handleMCLastDateButtonClickEvent()
{
    ui::DatePicker *picker = PastDayPicker::make(m_mcLastDate ? m_mcLastDate->text() : QString());
    m_datePicker = picker;
    // The sheet keeps this callback, so it holds the screen weakly: a confirmation after the
    // screen is gone does nothing.
    PickerSheet::present(this, picker, PickerSheet::Use::CycleDate, [self = QPointer(this)] {
        if (self)
            self->confirmDate();
    });
}

void MCConfigViewController::confirmDate()
{
    if (!m_datePicker || !m_mcLastDate)
        return;
    const QDate picked = datePicker()->date().date();
    const QDate today = sys::Clock::today();
    // The limit is applied to the result, whatever the picker allowed: with today at 2015-03-08, a
    // pick of 2015-03-10 is written as 2015-03-08.
    m_mcLastDate->setText((picked > today ? today : picked).toString(kDayFormat));
}

void MCConfigViewController::handleMCCycleDaysButtonClickEvent()
{
    selectRuler(true);
}

void MCConfigViewController::handleMCDaysButtonClickEvent()
{
    selectRuler(false);
}

void MCConfigViewController::selectRuler(bool cycle)
{
    const BodyRuler::Scale &scale = cycle ? BodyRuler::kCycle : BodyRuler::kPeriod;
    const ui::TextField *field = cycle ? m_mcCycleDays : m_mcDays;
    const PickerSheet::Use use = cycle ? PickerSheet::Use::CycleRuler : PickerSheet::Use::PeriodRuler;
    ui::ScrollView *sv = nullptr;
    // The ruler opens on what the field shows, "5天" being 5 * 50 = 250 points on the period scale.
    // This screen becomes its delegate, so scrolling reaches scrollViewDidScroll.
    ui::View *ruler
        = BodyRuler::create(scale, PickerSheet::pickerFrame(use),
                            BodyRuler::startOffsetForText(scale, field ? field->text() : QString()), this, &sv);
    m_ruler = sv;
    // No confirmation callback is passed, unlike for the date: the field already follows the
    // ruler, so there is nothing left to take over when the sheet closes.
    PickerSheet::present(this, ruler, use);
}

// ---- Rulers -----------------------------------------------------------------------

void MCConfigViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    const BodyRuler::Scale *scale = scaleOf(scrollView);
    // An unknown scroll view also selects the period field here; the test of scale below is what
    // keeps it from being written.
    ui::TextField *field = scale == &BodyRuler::kCycle ? m_mcCycleDays : m_mcDays;
    // Between two ticks the day already passed is shown: on the period ruler an offset of 270 is
    // 5.4 and writes "5天".
    if (scale && field)
        field->setText(BodyRuler::textAtOffset(*scale, scrollView->contentOffset().x()));
}

// ---- Saving -----------------------------------------------------------------------

void MCConfigViewController::handleSaveButtonClickEvent()
{
    // Saved and closing: a second tap of a double tap saves nothing more.
    if (m_saved)
        return;
    // Only the date needs checking, since viewDidLoad fills the other two fields and the rulers
    // never write an empty text.
    if (!m_mcLastDate || m_mcLastDate->text().isEmpty()) {
        Function::alert(QStringLiteral("请选择最后一次来月经的日期"));
        return;
    }
    // The texts are passed on as shown, with the unit after the day counts.
    CycleSettings::store(m_mcLastDate->text(), m_mcCycleDays->text(), m_mcDays->text());
    // Set only after the date check, so a refused save can be tried again, and before the opener
    // is called, so a tap arriving during the dismissal is ignored.
    m_saved = true;
    // The opener is told after the store, so settings it reads in reloadThePage are the new ones.
    // It may be null, and the screen closes all the same.
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadThePage(true);
    dismissViewController(true);
}

void MCConfigViewController::handleCancel()
{
    dismissViewController(true);
}
