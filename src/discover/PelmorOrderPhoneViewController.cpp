/*
 * Asks for the phone number whose orders are wanted and then opens the order list. viewDidLoad()
 * stacks the rows from top to bottom and fills in the number stored last. "继续" stores the entered
 * number and pushes the list, which reads it from the settings, so SaveData is the only link
 * between the two screens.
 */
#include "discover/PelmorOrderPhoneViewController.h"

#include "discover/PelmorOrderViewController.h"

#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLimit.h"

PelmorOrderPhoneViewController::PelmorOrderPhoneViewController(QObject *parent) : RootViewController(parent) { }

PelmorOrderPhoneViewController::~PelmorOrderPhoneViewController()
{
    // A field that still exists must not call back into a destroyed controller. The QPointer is
    // null when the field went first.
    if (m_phoneTextField)
        m_phoneTextField->setDelegate(nullptr);
}

void PelmorOrderPhoneViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const style::FormRow row;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent page
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(page.content, width, row.inset);
    rows.skip(row.margin);
    rows.hairline(row.lineColor);
    const QRectF rowFrame = rows.nextWide(row.height);
    FormViews::rowBackground(rowFrame, page.content, row);
    const QRectF inner = rowFrame.adjusted(row.inset, 0, -row.inset, 0);
    FormViews::rowLabel(QStringLiteral("下单手机号："), inner, page.content, row);
    // A copy of the row style, so that the size of 16 applies to the entry field and the label
    // keeps its own.
    style::FormRow entry = row;
    entry.fontSize = 16;
    m_phoneTextField = FormViews::rowField(QString(), 0, inner, page.content, entry);
    m_phoneTextField->setKeyboardType(ui::KeyboardType::DecimalPad);
    m_phoneTextField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // This is the same key that handleSaveButtonClickEvent() writes, so the number of the last
    // inquiry is offered again.
    m_phoneTextField->setText(SaveData::stringValue(SaveData::kOrderPhone));
    m_phoneTextField->setDelegate(this);
    rows.hairline(row.lineColor);
    rows.skip(row.margin);
    m_saveButton
        = FormViews::actionButton(QStringLiteral("继续"), rows.next(style::ActionButton().height), page.content);
    m_saveButton->onTouchUpInside([this]() { handleSaveButtonClickEvent(); });
    rows.skip(row.margin);
    rows.finish(page.scrollView);
    // Owned by the view.
    new ViewTapRecognizer(view(), false, [this]() {
        if (m_phoneTextField)
            m_phoneTextField->resignFirstResponder();
    });
}

bool PelmorOrderPhoneViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *field,
                                                                                             const ui::Range &range,
                                                                                             const QString &text)
{
    return ui::TextLimit::shouldChange(field, range, text, kMaxLength);
}

bool PelmorOrderPhoneViewController::textFieldShouldReturn(ui::TextField *field)
{
    field->resignFirstResponder();
    return true;
}

void PelmorOrderPhoneViewController::handleSaveButtonClickEvent()
{
    const QString phone = m_phoneTextField ? m_phoneTextField->text() : QString();
    // An empty number stops here, so it neither replaces the stored one nor opens the list.
    if (phone.isEmpty()) {
        Function::alert(kEmptyMessage);
        return;
    }
    // This must come before the push: the list is given no number and reads this setting when it
    // loads.
    SaveData::setValueToSettingWithName(SaveData::kOrderPhone, phone);
    auto *list = new PelmorOrderViewController;
    // The list's back item goes past this screen to the product page, so dragging back is stopped
    // there.
    list->setStopDragBack(true);
    pushScreen(list, PelmorOrderViewController::kTitle);
}
