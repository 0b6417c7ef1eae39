/*
 * Lays out six girth fields, checks their texts as one set and sends them in a single request.
 * viewDidLoad fills m_fields in the order of the Girth enum, and both the check and the field
 * accessor count on that order. Whether m_weidu is set decides the rest: the texts shown at the
 * start, the day saved and the way the opener is told. A refused text or failed request leaves the
 * form open as typed.
 */
#include "body/RecordWeiduViewController.h"

#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/net/Error.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextLimit.h"

RecordWeiduViewController::RecordWeiduViewController(QObject *parent) : RootViewController(parent) { }

RecordWeiduViewController::~RecordWeiduViewController() = default;

void RecordWeiduViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const qreal width = Function::getScreenWidth();
    const style::FormRow row;
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    page.scrollView->setDelegate(this);

    RowStacker rows(page.content, width, row.inset, row.margin);
    for (int i = 0; i < Weidu::kGirthCount; ++i) {
        const auto girth = Weidu::Girth(i);
        const QString name = Weidu::girthName(girth);
        rows.hairline(row.lineColor);
        ui::View *background = FormViews::rowBackground(rows.nextWide(row.height), page.content);
        const QRectF inner(row.inset, 0, width - 2 * row.inset, row.height);
        FormViews::rowLabel(name + QStringLiteral("(cm)"), inner, background);
        ui::TextField *field = FormViews::rowField(QStringLiteral("请输入") + name, 0, inner, background);
        field->setKeyboardType(ui::KeyboardType::DecimalPad);
        field->setDelegate(this);
        // Only a correction is filled in beforehand, with one decimal: a girth of 90 shows as
        // 90.0.
        if (m_weidu)
            field->setText(Function::stringWithFormat("%.1f", double(m_weidu->girth(girth))));
        m_fields.append(field);
    }
    rows.hairline(row.lineColor);
    rows.skip(row.margin);
    m_saveButton = FormViews::actionButton(QStringLiteral("保存"), rows.next(row.height), page.content);
    m_saveButton->onTouchUpInside([this] { handleSaveButtonClickEvent(); });
    rows.skip(row.margin);
    rows.finish(page.scrollView);

    // Buttons and fields still get their taps.
    new ViewTapRecognizer(view(), false, [this] { viewTapped(); });
}

bool RecordWeiduViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField,
                                                                                        const ui::Range &range,
                                                                                        const QString &string)
{
    return ui::TextLimit::shouldChange(textField, range, string, Weidu::kGirthTextMaxLength);
}

bool RecordWeiduViewController::textFieldShouldReturn(ui::TextField *textField)
{
    textField->resignFirstResponder();
    return true;
}

void RecordWeiduViewController::scrollViewWillBeginDragging(ui::ScrollView *scrollView)
{
    (void)scrollView;
    viewTapped();
}

// Asks every field in turn, as the one being edited isn't tracked.
void RecordWeiduViewController::viewTapped()
{
    for (const QPointer<ui::TextField> &field : std::as_const(m_fields))
        if (field)
            field->resignFirstResponder();
}

void RecordWeiduViewController::handleSaveButtonClickEvent()
{
    QStringList texts;
    // A field that is gone still adds an empty text, so each later girth keeps its place in the
    // list.
    for (const QPointer<ui::TextField> &field : std::as_const(m_fields))
        texts << (field ? field->text() : QString());
    QString message;
    // A text that is no positive number is refused here rather than sent as 0.
    const std::optional<Weidu> girths = Weidu::weiduWithTexts(texts, &message);
    if (!girths) {
        Function::alert(message);
        return;
    }
    const QDate day = m_weidu ? m_weidu->day() : sys::Clock::today();
    showHud();
    // The handler keeps its own copy of the girths, since the local optional ends with this method
    // and saved needs the values after the reply.
    Weidu::putGirthsWithDay(day, *girths, this, [this, girths = *girths](const net::Error &error) {
        hideHud();
        if (error)
            handleError(error);
        else
            saved(girths);
    });
}

void RecordWeiduViewController::saved(const Weidu &girths)
{
    successTipsWithText(QStringLiteral("保存记录成功"));
    ReloadTheDataDelegate *opener = m_delegateReload.get();
    if (m_weidu) {
        // Only the girths are copied into the held record, so its day and whatever else it carries
        // stay as they were.
        for (int i = 0; i < Weidu::kGirthCount; ++i)
            m_weidu->setGirth(Weidu::Girth(i), girths.girth(Weidu::Girth(i)));
        // The write-back comes before the opener reloads, so that the reload finds the new girths.
        if (m_writeBack)
            m_writeBack(*m_weidu);
        if (opener)
            opener->reloadThePage(true);
    } else if (opener) {
        opener->reloadTheData(true);
    }
    // Leaving comes last, because the pop can end this screen's life while the steps above still
    // use its members.
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}
