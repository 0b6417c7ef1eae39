/*
 * Edits one day's weight through a date field, a weight label and a ruler, and saves it for the
 * shown day. The two texts are the working state: saving reads the day and the weight back from
 * them. Moving the ruler rewrites the label, while picking a day loads that day's weight into both
 * label and ruler. A save keeps the screen open and sets m_backRefreshPage; the opener hears of it
 * once, when the user leaves by the back item or by dragging.
 */
#include "body/RenwuRecordWeightViewController.h"

#include "body/BodyParamRequest.h"
#include "body/BodyRuler.h"
#include "body/PickerSheet.h"
#include "body/WeightChart.h"

#include "app/records/UserState.h"
#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"

#include "platform/net/Error.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr qreal kTopGap = 10;
constexpr qreal kRowHeight = 44;
constexpr qreal kRulerRowHeight = 100;
constexpr qreal kButtonGap = 15;
constexpr qreal kLabelWidth = 40;

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

ui::Label *rowTitle(const QString &text, ui::View *row)
{
    auto *label = new ui::Label(QRectF(10, 0, kLabelWidth, kRowHeight), row);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(16));
    label->setTextColor(Function::getColorForContent2());
    return label;
}

} // namespace

RenwuRecordWeightViewController::RenwuRecordWeightViewController(QObject *parent) : RootViewController(parent) { }

RenwuRecordWeightViewController::~RenwuRecordWeightViewController() = default;

ui::DatePicker *RenwuRecordWeightViewController::datePicker() const
{
    // The static_cast holds because selectDate stores a ui::DatePicker in m_datePicker.
    return static_cast<ui::DatePicker *>(m_datePicker.data());
}

void RenwuRecordWeightViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    const QColor line = Function::getColorForLine();

    RowStacker rows(page.content, width, 10, kTopGap);
    rows.hairline(line);
    addDateRow(rows, width);
    rows.hairline(line);
    // The weight row has to come before the ruler, which takes its starting offset from the
    // label's text.
    addWeightRow(rows, width);
    rows.hairline(line);
    rows.skip(kTopGap);
    rows.hairline(line);

    ui::View *rulerRow = FormViews::rowBackground(rows.nextWide(kRulerRowHeight), page.content);
    ui::ScrollView *sv = nullptr;
    BodyRuler::create(BodyRuler::kWeight, QRectF(10, 0, width - 20, kRulerRowHeight),
                      BodyRuler::startOffsetForText(BodyRuler::kWeight, m_weight->text()), this, &sv, rulerRow);
    // Set only after create returns, so any scroll callback during creation fails the test in
    // scrollViewDidScroll and leaves the label alone.
    m_sv = sv;
    rows.hairline(line);
    rows.skip(kButtonGap);

    m_saveButton = FormViews::actionButton(QStringLiteral("保存"), rows.next(kRowHeight), page.content);
    m_saveButton->onTouchUpInside([this] { handleButtonClickEvent(); });
    rows.skip(kButtonGap);
    rows.finish(page.scrollView);
}

void RenwuRecordWeightViewController::addDateRow(RowStacker &rows, qreal width)
{
    ui::View *row = FormViews::rowBackground(rows.nextWide(kRowHeight), rows.content());
    rowTitle(QStringLiteral("日期"), row);
    auto *field = new ui::TextField(QRectF(50, 0, width - 60, kRowHeight), row);
    field->setTextAlignment(ui::TextAlignment::Right);
    field->setFont(ui::Font::systemFontOfSize(16));
    field->setTextColor(Function::getColorForTitle1());
    field->setPlaceholder(QStringLiteral("请选择日期"));
    field->setTag(kDateFieldTag);
    field->setDelegate(this);
    const QDate day = m_defaultDatetime.isValid() ? m_defaultDatetime : sys::Clock::today();
    field->setText(day.toString(kDayFormat));
    m_selectDate = field;
}

void RenwuRecordWeightViewController::addWeightRow(RowStacker &rows, qreal width)
{
    ui::View *row = FormViews::rowBackground(rows.nextWide(kRowHeight), rows.content());
    rowTitle(QStringLiteral("体重"), row);
    auto *weight = new ui::Label(QRectF(50, 0, width - 85, kRowHeight), row);
    weight->setTextAlignment(ui::TextAlignment::Right);
    weight->setFont(ui::Font::systemFontOfSize(20));
    weight->setTextColor(Function::getColorForTitle1());
    float kg = m_defaultWeight;
    // The default weight counts only together with a valid default day. A new record starts from
    // the latest weight in the user state, or from 0 when there is no user state.
    if (!m_defaultDatetime.isValid())
        kg = userState() ? userState()->userInfo().userNewBodyParam().weight() : 0.0f;
    weight->setText(WeightChart::weightText(kg));
    m_weight = weight;

    auto *unit = new ui::Label(QRectF(width - 34, 2, 24, kRowHeight), row);
    unit->setText(QStringLiteral("公斤"));
    unit->setFont(ui::Font::systemFontOfSize(12));
    unit->setTextColor(Function::getColorForTitle1());
}

// ---- Leaving --------------------------------------------------------------------

void RenwuRecordWeightViewController::tellOpener()
{
    if (m_openerTold)
        return;
    // Set before the call, so that a second way out, or a call back into this method, ends at the
    // check above.
    m_openerTold = true;
    if (ReloadTheDataDelegate *opener = m_delegateReload.get())
        opener->reloadThePage(m_backRefreshPage);
}

bool RenwuRecordWeightViewController::handleLeftItemClickEvent(QObject *sender)
{
    (void)sender;
    // Told before the pop, while this screen surely still exists.
    tellOpener();
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
    return true;
}

void RenwuRecordWeightViewController::viewWillDisappear(bool animated)
{
    RootViewController::viewWillDisappear(animated);
    // Dragging back doesn't pass through the back item's handler, so it is caught here. The test
    // matters because a screen also disappears when another is pushed over it, which isn't
    // leaving.
    if (isLeavingByDragBack())
        tellOpener();
}

// ---- The day ----------------------------------------------------------------------

bool RenwuRecordWeightViewController::textFieldShouldBeginEditing(ui::TextField *textField)
{
    if (textField->tag() == kDateFieldTag) {
        selectDate();
        // Refusing the edit keeps the keyboard away; the day changes only through the picker.
        return false;
    }
    return true;
}

QDate RenwuRecordWeightViewController::shownDay() const
{
    return m_selectDate ? QDate::fromString(m_selectDate->text(), kDayFormat) : QDate();
}

void RenwuRecordWeightViewController::selectDate()
{
    auto *picker = new ui::DatePicker;
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    const QDate day = shownDay();
    picker->setDate(day.isValid() ? day.startOfDay() : sys::Clock::now());
    // Kept before the sheet is shown, since confirmDate reads the chosen day from it.
    m_datePicker = picker;
    // The sheet may outlive this screen, so the handler holds a guarded pointer rather than a bare
    // this.
    PickerSheet::present(this, picker, PickerSheet::Use::WeightDate, [self = QPointer(this)] {
        if (self)
            self->confirmDate();
    });
}

void RenwuRecordWeightViewController::confirmDate()
{
    if (!m_datePicker || !m_selectDate)
        return;
    // Any day may be picked, future days included.
    const QString day = datePicker()->date().date().toString(kDayFormat);
    // The field changes before the request, so the chosen day stands even if its weight can't be
    // loaded.
    m_selectDate->setText(day);
    getWeightWithDatetime(day);
}

void RenwuRecordWeightViewController::getWeightWithDatetime(const QString &day)
{
    showHud();
    WeightChart::getWeightWithDay(QDate::fromString(day, kDayFormat), this,
                                  [this](const std::optional<float> &kg, const net::Error &error) {
                                      hideHud();
                                      if (error) {
                                          handleError(error);
                                          return;
                                      }
                                      // No record that day: label and ruler keep what they show.
                                      if (!kg || !m_weight || !m_sv)
                                          return;
                                      m_weight->setText(WeightChart::weightText(*kg));
                                      // The ruler moves 50 points per kilogram: 60.5 kg gives
                                      // 3025, and int() drops a fraction, so 60.55 kg gives 3027.
                                      // The move itself reaches scrollViewDidScroll, which writes
                                      // the label again from the offset.
                                      m_sv->setContentOffsetAnimated(QPointF(int(*kg * 50), 0), true);
                                  });
}

// ---- Saving -----------------------------------------------------------------------

void RenwuRecordWeightViewController::handleButtonClickEvent()
{
    if (!m_weight)
        return;
    const QDate day = shownDay();
    showHud();
    // The label's text is what gets sent, so the saved value is the one on screen. The day is
    // captured at the press, so picking another while the request runs doesn't change the
    // comparison with today.
    WeightChart::putWeightWithDay(day, m_weight->text().toFloat(), this, [this, day](const net::Error &error) {
        hideHud();
        if (error) {
            handleError(error);
            return;
        }
        successTipsWithText(QStringLiteral("保存成功"));
        // Today's weight is the user state's latest, which other screens read.
        if (day == sys::Clock::today())
            updateLatestUserStateWithBlock([](bool) {});
        // Stays set once a save has worked; a later failed save doesn't take it back, as the
        // opener's data is already out of date.
        m_backRefreshPage = true;
    });
}

// ---- The ruler ----------------------------------------------------------------------

void RenwuRecordWeightViewController::scrollViewDidScroll(ui::ScrollView *scrollView)
{
    // Scrolling of any view but the ruler leaves the weight as it is.
    if (scrollView == m_sv && m_weight)
        m_weight->setText(BodyRuler::textAtOffset(BodyRuler::kWeight, scrollView->contentOffset().x()));
}
