/*
 * Collects the first step of a sign-up, has the server check it, and passes the record on to the
 * next step. The entries' tags steer the editing callbacks: birthday and area open pickers, the
 * others take typed text up to a limit. The continue button runs a fixed chain: look for a missing
 * entry, make the record, send the check, show the confirmation, push the sex step. The record in
 * m_registerData links these stages, so it must be made before the request goes out. Meanwhile
 * m_editingBottom carries the edited entry's position to the keyboard handlers, which lift the
 * form and put it back.
 */
#include "RegisterViewController.h"

#include "SelectSexViewController.h"

#include "app/records/UserAccount.h"
#include "app/util/DateHelper.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/PastDayPicker.h"
#include "app/widgets/TSLocateView.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/sys/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

const int kPickerHeight = 216;
const int kKeyboardMoveMs = 300;

bool isTablet()
{
    return sys::Device::idiom() == sys::Idiom::Pad;
}

} // namespace

RegisterViewController::RegisterViewController(QObject *parent) : RootViewController(parent)
{
    ui::Application::sharedApplication()->setStatusBarHidden(false);
}

RegisterViewController::~RegisterViewController()
{
    // The base deletes the view after this: an entry that loses focus on
    // the way must not call back into a half-destroyed screen. Entries whose
    // tree went first (the stack replaced after a sign-up) are null here.
    for (ui::TextField *field : {m_username, m_password, m_email, m_birthday, m_area})
        if (field)
            field->setDelegate(nullptr);
}

// The cast is unchecked. It holds because selectDate() stores a ui::DatePicker here; a null
// pointer stays null.
ui::DatePicker *RegisterViewController::datePicker() const
{
    return static_cast<ui::DatePicker *>(m_datePicker.data());
}

// As with datePicker(), the cast holds because selectAddress() stores a TSLocateView.
TSLocateView *RegisterViewController::locateView() const
{
    return static_cast<TSLocateView *>(m_locateView.data());
}

void RegisterViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();

    const float width = Function::getScreenWidth();
    const float height = Function::getScreenHeight(this);

    m_rootScrollView = new ui::ScrollView(QRectF(0, 0, width, height), view());
    m_rootScrollView->setAlwaysBounceVertical(true);
    m_rootScrollView->setShowsVerticalScrollIndicator(false);
    m_rootScrollView->setShowsHorizontalScrollIndicator(false);
    m_rootView = new ui::View(QRectF(0, 0, width, height), m_rootScrollView);
    m_rootView->setBackgroundColor(Qt::transparent);

    const style::FormRow row;
    // The stacker hands out places from top to bottom, so the order of the calls that follow is
    // the order on screen.
    m_rows = RowStacker(m_rootView, width, row.inset, row.margin);
    addHairline();
    addFormRows();
    addSpace(row.margin);
    // A half-point line shares a screen pixel with the row after it: keep
    // the lines in front so none is painted over.
    for (ui::View *line : std::as_const(m_hairlines))
        line->raise();
    // Comes after the last row and space, when the stacked content is complete.
    m_rows.finish(m_rootScrollView);

    // Placed in the screen's view, not in the scroll view, so it stays where it is when the form
    // scrolls or is lifted.
    m_continueButton = FormViews::bottomButton(QStringLiteral("继续"), width, height, view());
    m_continueButton->onTouchUpInside([this] { handleButtonClickEvent(); });

    // A tap anywhere outside the entries puts the keyboard away; touches
    // still reach what was tapped.
    new ViewTapRecognizer(view(), false, [this] { viewTapped(); });

    // The keyboard is shared by all screens, so these signals also come for entries elsewhere;
    // keyboardWillShow() sorts those out. Naming this screen as the receiver ends both connections
    // when it is destroyed.
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this,
            [this](const ui::KeyboardInfo &info) { keyboardWillShow(info.frameEnd.height()); });
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this,
            [this](const ui::KeyboardInfo &) { keyboardWillHide(); });
}

// The tag given to each entry decides its length limit and whether touching it opens a picker.
void RegisterViewController::addFormRows()
{
    m_username = addEntryRow(QStringLiteral("昵称："), QStringLiteral("请输入昵称"), kUsernameTag);
    m_password = addEntryRow(QStringLiteral("密码："), QStringLiteral("请输入密码"), kPasswordTag);
    m_password->setSecureTextEntry(true);
    m_email = addEntryRow(QStringLiteral("邮箱："), QStringLiteral("请输入邮箱"), kEmailTag);
    m_email->setKeyboardType(ui::KeyboardType::EmailAddress);
    m_birthday = addEntryRow(QStringLiteral("生日："), QStringLiteral("请选择出生日期"), kBirthdayTag);
    m_area = addEntryRow(QStringLiteral("地区："), QStringLiteral("请选择地区"), kAreaTag);
}

// Takes the next place in the stack for the row and the place after it for the line, so the
// hairline must come last.
ui::TextField *RegisterViewController::addEntryRow(const QString &label, const QString &placeholder, int tag)
{
    const style::FormRow st;
    ui::View *row = FormViews::rowBackground(m_rows.nextWide(st.height), m_rootView);
    const QRectF inner(st.inset, 0, m_rows.width() - 2 * st.inset, st.height);
    ui::Label *title = FormViews::rowLabel(label, inner, row);
    ui::TextField *field = FormViews::rowField(placeholder, tag, inner, row);
    // Long entries stop short of the label instead of running over it.
    auto *labelRoom = new ui::View(QRectF(0, 0, title->font().widthOfText(label) + 4, st.height));
    // The spacer is there for its width alone and takes no touches itself.
    labelRoom->setUserInteractionEnabled(false);
    field->setLeftView(labelRoom);
    // Keeps the room beside the label both at rest and while the entry is being edited.
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    // Brings the begin, return and length callbacks here; the destructor takes the delegate off
    // again.
    field->setDelegate(this);
    addHairline();
    return field;
}

void RegisterViewController::addHairline()
{
    // Lines are remembered so that viewDidLoad() can raise them; one added without this list would
    // stay behind the row after it.
    m_hairlines.append(m_rows.hairline(style::FormRow().lineColor));
}

// ---- Keyboard ------------------------------------------------------------------

void RegisterViewController::hideKeyboard()
{
    // Asks all the entries, as the one being edited is not recorded. Entries that are null are
    // passed over.
    for (ui::TextField *field : {m_username, m_password, m_email, m_birthday, m_area})
        if (field)
            field->resignFirstResponder();
}

void RegisterViewController::viewTapped()
{
    hideKeyboard();
}

void RegisterViewController::keyboardWillShow(qreal keyboardHeight)
{
    // m_editingBottom is above zero after a typed entry has begun editing here. Without that, or
    // with another screen in front, the form stays put.
    if (!isOnScreen() || m_editingBottom <= 0 || !m_rootScrollView)
        return;
    // Lift the form just enough that the entry's bottom rests on the keyboard.
    const float width = Function::getScreenWidth();
    const float height = Function::getScreenHeight(this);
    // With a height of 480, a keyboard of 216 and an entry ending at 300, the sum is 516, so the
    // form moves up by 36. An entry ending at 264 or higher up just fits and nothing moves.
    if (height < keyboardHeight + m_editingBottom) {
        const QRectF lifted(0, -(keyboardHeight + m_editingBottom - height), width, height);
        ui::Animation::animate(m_rootScrollView, "frame", lifted, kKeyboardMoveMs);
    }
}

void RegisterViewController::keyboardWillHide()
{
    // Reset even when the form never moved, so a later keyboard does not lift it for an entry no
    // longer being edited.
    m_editingBottom = 0;
    if (!m_rootScrollView || m_rootScrollView->frame().y() == 0)
        return;
    const QRectF rest(0, 0, Function::getScreenWidth(), Function::getScreenHeight(this));
    ui::Animation::animate(m_rootScrollView, "frame", rest, kKeyboardMoveMs);
}

// ---- Entries -------------------------------------------------------------------

bool RegisterViewController::textFieldShouldBeginEditing(ui::TextField *textField)
{
    // Both picker entries put the keyboard away before their sheet opens. The birthday refuses
    // editing altogether; the area lets it begin, and textFieldDidBeginEditing() ends it at once.
    switch (textField->tag()) {
    case kBirthdayTag:
        hideKeyboard();
        selectDate();
        return false;
    case kAreaTag:
        hideKeyboard();
        selectAddress();
        return true;
    default:
        return true;
    }
}

// Notes where a typed entry ends, for keyboardWillShow(). Taking off the form's own offset gives
// its place at rest: an entry seen ending at 264 while the form sits at -36 counts as 264 + 36 =
// 300. Moving between entries with the form lifted therefore does not add one lift to another.
void RegisterViewController::textFieldDidBeginEditing(ui::TextField *textField)
{
    if (textField->tag() == kAreaTag) {
        // The area is only ever picked; the entry gives the keyboard up once
        // its editing has fully begun.
        QPointer<ui::TextField> field(textField);
        // Queued, so it runs from the event loop after this callback has returned. The entry may
        // be gone by then, hence the guarded pointer.
        QMetaObject::invokeMethod(
            textField,
            [field] {
                if (field)
                    field->resignFirstResponder();
            },
            Qt::QueuedConnection);
        // Leaves before the measuring, so the area entry never causes a lift.
        return;
    }
    // Where the entry ends in the screen's view, scrolled as it is now.
    m_editingBottom
        = textField->convertRectToView(textField->bounds(), view()).bottom() - m_rootScrollView->frame().y();
}

bool RegisterViewController::textFieldShouldReturn(ui::TextField *textField)
{
    textField->resignFirstResponder();
    return true;
}

bool RegisterViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField,
                                                                                     const ui::Range &range,
                                                                                     const QString &string)
{
    // Only where the edit starts counts, and deleting is always allowed:
    // typing at the end stops once the entry holds the limit's characters.
    const int limit = maximumLengthForTag(textField->tag());
    // For the nickname, with a limit of 21, an edit starting at position 20 is let through and one
    // starting at 21 is refused. An empty string is a deletion.
    return limit <= 0 || string.isEmpty() || range.location < limit;
}

// Zero means no limit; the picker entries, whose text is set by code, get it.
int RegisterViewController::maximumLengthForTag(int tag) const
{
    switch (tag) {
    case kUsernameTag:
        return 21;
    case kPasswordTag:
        return 31;
    case kEmailTag:
        return 101;
    default:
        return 0;
    }
}

// ---- Sheets --------------------------------------------------------------------

void RegisterViewController::presentPickerSheet(ui::View *picker, const QString &title, int lineFeeds, int sheetTag,
                                                std::function<void()> take)
{
    const float screenWidth = Function::getScreenWidth();
    // The two ways answer differently. The alert controller calls take itself; the older sheet
    // never uses it and reports to actionSheetClickedButtonAtIndex(), which picks the write by
    // sheetTag. A new picker has to be wired up in both places.
    if (sys::Device::systemVersionNumber() >= 8) {
        const bool tablet = isTablet();
        // The text is nothing but line feeds: they make the card tall enough for the picker laid
        // over it.
        auto *alert = ui::AlertController::alertControllerWithTitleMessagePreferredStyle(
            title, QString(lineFeeds, QLatin1Char('\n')),
            tablet ? ui::AlertController::Style::Alert : ui::AlertController::Style::ActionSheet);
        // On a phone 320 wide the card takes 304, which leaves 8 points at each side.
        const qreal cardWidth = tablet ? 270 : screenWidth - 16;
        picker->setFrame(QRectF(0, 40, cardWidth, kPickerHeight));
        alert->view()->addSubview(picker);
        // The one action has the Cancel style but runs take, so choosing it writes the picker's
        // value.
        alert->addAction(ui::AlertAction::actionWithTitleStyleHandler(
            QStringLiteral("确定"), ui::AlertAction::Style::Cancel, [take](ui::AlertAction *) { take(); }));
        presentViewController(alert, true);
        return;
    }
    auto *sheet = new ui::ActionSheet(QString(lineFeeds, QLatin1Char('\n')), this, QStringLiteral("取消"),
                                      QStringLiteral("确定"), {});
    sheet->setTag(sheetTag);
    picker->setFrame(QRectF(8, 5, screenWidth - 16, kPickerHeight));
    sheet->addSubview(picker);
    if (isTablet())
        sheet->showInView(view());
    else
        sheet->show();
}

void RegisterViewController::selectDate()
{
    // Starts from the birthday already entered, or from an empty text the first time.
    ui::DatePicker *picker = PastDayPicker::make(m_birthday ? m_birthday->text() : QString());
    // Kept so that writeDate() can read the chosen day when the sheet is answered.
    m_datePicker = picker;
    // Eleven line feeds under the alert's title, twelve as the sheet's title:
    // the room the picker is laid over.
    const bool alertStyle = sys::Device::systemVersionNumber() >= 8;
    // The sheet holds this callback and may be answered after the screen is gone; the guarded
    // pointer then makes it do nothing.
    presentPickerSheet(picker, QStringLiteral("选择日期"), alertStyle ? 11 : 12, kDateSheetTag,
                       [self = QPointer<RegisterViewController>(this)] {
                           if (self)
                               self->writeDate();
                       });
}

void RegisterViewController::selectAddress()
{
    // A new picker each time: the area chosen before is not handed to it.
    auto *picker = new TSLocateView;
    picker->setBackgroundColor(Qt::transparent);
    m_locateView = picker;
    presentPickerSheet(picker, QStringLiteral("选择区域"), 12, kAreaSheetTag,
                       [self = QPointer<RegisterViewController>(this)] {
                           if (self)
                               self->writeArea();
                       });
}

void RegisterViewController::writeDate()
{
    // Either may already have been destroyed when the answer comes; the entry then keeps its text.
    if (!m_datePicker || !m_birthday)
        return;
    // makeRegisterData() copies this text unchanged, so the format used here is also the one that
    // is sent.
    m_birthday->setText(DateHelper::stringFromDate(datePicker()->date(), DateHelper::dateFormatString()));
}

void RegisterViewController::writeArea()
{
    if (!m_locateView || !m_area)
        return;
    const TSLocation *locate = locateView()->locate();
    // Province and city are kept apart because the record needs them as two fields. The entry
    // shows them joined, 广东 and 广州 as "广东-广州", and that text is never split again.
    m_pickedState = locate->state();
    m_pickedCity = locate->city();
    m_area->setText(QStringLiteral("%1-%2").arg(m_pickedState, m_pickedCity));
}

void RegisterViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
    // Index 0 is 确定; any other button closes the sheet and writes nothing.
    if (buttonIndex != 0)
        return;
    if (actionSheet->tag() == kDateSheetTag)
        writeDate();
    else if (actionSheet->tag() == kAreaSheetTag)
        writeArea();
}

// ---- "继续" --------------------------------------------------------------------

QString RegisterViewController::missingEntryMessage() const
{
    // The order of this list decides which message comes first: with both the nickname and the
    // email empty, the nickname is asked for. A null entry is passed over, so a form without that
    // row can still be complete.
    const std::pair<const ui::TextField *, QString> entries[] = {
        {m_username, QStringLiteral("昵称不能为空。")}, {m_password, QStringLiteral("密码不能为空。")},
        {m_email, QStringLiteral("请输入邮箱。")},      {m_birthday, QStringLiteral("请选择生日。")},
        {m_area, QStringLiteral("请选择地区。")},
    };
    // Blanks count as content: only an entry with no text at all is missing.
    for (const auto &[entry, message] : entries)
        if (entry && entry->text().isEmpty())
            return message;
    // An empty message tells handleButtonClickEvent() that nothing is missing.
    return {};
}

RegisterDataPtr RegisterViewController::makeRegisterData() const
{
    // Each press of the button makes a new record, so what later steps wrote into an earlier one
    // is not carried over.
    auto data = std::make_shared<RegisterDataClass>();
    // Takes out every space, inner ones too: "li na" becomes "lina". The nickname and birthday
    // entries must exist here, while password and email may be null and then give empty texts.
    data->username = m_username->text().remove(QLatin1Char(' '));
    data->password = m_password ? m_password->text() : QString();
    data->email = m_email ? m_email->text() : QString();
    data->birthday = m_birthday->text();
    data->area1 = m_pickedState;
    data->area2 = m_pickedCity;
    return data;
}

// Reads the record, not the entries, so the server checks the nickname as it will be used, without
// its spaces. m_registerData must be set first.
QVariantMap RegisterViewController::checkParameters() const
{
    return QVariantMap{
        {QStringLiteral("username"), m_registerData->username},
        {QStringLiteral("password"), m_registerData->password},
        {QStringLiteral("email"), m_registerData->email},
        {QStringLiteral("birthday"), m_registerData->birthday},
    };
}

void RegisterViewController::handleButtonClickEvent()
{
    const QString missing = missingEntryMessage();
    if (!missing.isEmpty()) {
        Function::alert(missing);
        return;
    }
    // Set before the request, because both checkParameters() and checkPassed() read it. Text typed
    // while the check is under way does not change the record.
    m_registerData = makeRegisterData();

    request(&UserAccount::checkUsernameAndEmailWithParameters, checkParameters(), [this] { checkPassed(); });
}

// Fills both places of the message with a single arg() call. Two calls in a row would go wrong for
// a nickname containing "%2", since the second would replace that as well.
void RegisterViewController::checkPassed()
{
    // The last look shows both as typed: her entry hid the password, so this
    // is where she can check it before the account is made. It is shown on
    // her screen only; nothing writes it anywhere.
    const QString message
        = QStringLiteral("昵称：%1\n密码：%2").arg(m_registerData->username, m_registerData->password);
    auto *alert = new ui::AlertView(QStringLiteral("注册信息核对"), message, this, QStringLiteral("取消"),
                                    {QStringLiteral("继续")});
    alert->setTag(kConfirmAlertTag);
    alert->show();
}

void RegisterViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 1 is 继续. Cancelling leaves the form as it was, and another press starts the check
    // again with a new record.
    if (alertView->tag() == kConfirmAlertTag && buttonIndex == 1)
        pushSexStep(new SelectSexViewController);
}

void RegisterViewController::pushSexStep(SelectSexViewController *step)
{
    // Given before the push, so the step has its record by the time it is shown. The pointer is
    // shared: what that step writes lands in this same object.
    step->setRegisterData(m_registerData);
    pushScreen(step, QStringLiteral("性别"));
}
