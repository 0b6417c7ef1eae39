/*
 * Shows the form for the body assessment: sex, age, height and weight, filled in from the user's
 * record when there is one. The done button runs the four texts through problem(); the first
 * message stops it, otherwise the values go to a new result screen that is pushed. Sex is chosen
 * from an action sheet and its field only displays the choice. For the typed rows,
 * textFieldShouldBeginEditing notes how far down the row reaches, and the keyboard notices slide
 * the scroll view up by the part that would be covered and back again afterwards.
 */
#include "LiaojiezijiViewController.h"

#include "account/LiaojiezijiResultViewController.h"

#include "app/records/UserState.h"
#include "app/util/Function.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"
#include "app/widgets/ViewTapRecognizer.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kHeadingHeight = 40;
constexpr qreal kCaptionWidth = 100;
// The "完成" row: the button 15 below its top.
constexpr qreal kDoneRowHeight = 70;
constexpr qreal kDoneTop = 15;

// A hairline drawn over the bottom of the row just stacked: it takes no
// height of its own, so the rows keep their whole-point positions.
void bottomHairline(const RowStacker &rows, const QColor &color)
{
    // rows.y() is the bottom of the row stacked last, so this has to be called before the next row
    // or skip moves it.
    const qreal line = ui::View::hairline();
    FormViews::hairline(QRectF(0, rows.y() - line, rows.width(), line), color, rows.content());
}
constexpr qreal kCellHeight = 44;
constexpr int kKeyboardMoveMs = 300;

} // namespace

LiaojiezijiViewController::LiaojiezijiViewController(QObject *parent) : RootViewController(parent) { }

LiaojiezijiViewController::~LiaojiezijiViewController() = default;

void LiaojiezijiViewController::viewDidLoad()
{
    RootViewController::viewDidLoad();
    const style::FormRow st;
    const qreal width = Function::getScreenWidth();
    const FormViews::ScrollingContent scrolling
        = FormViews::scrollingContent(width, Function::getScreenHeight(this), view());
    RowStacker rows(scrolling.content, width, st.inset);

    const QRectF heading = rows.next(kHeadingHeight);
    auto *title = new ui::Label(heading, scrolling.content);
    title->setText(QStringLiteral("输入信息"));
    title->setTextColor(Function::getColorForTitle3());
    title->setFont(ui::Font::boldSystemFontOfSize(st.fontSize));
    auto *clear = new ui::Button(QRectF(heading.right() - 60, heading.top(), 60, kHeadingHeight), scrolling.content);
    clear->setTitleForState(QStringLiteral("全部清空"), 0);
    clear->setTitleColorForState(Function::getColorForTitle2(), 0);
    clear->setTitleFont(ui::Font::systemFontOfSize(st.fontSize));
    clear->onTouchUpInside([this] { handleClearButtonClickEvent(); });
    bottomHairline(rows, st.lineColor);

    // The order of these four calls must follow the Row values, because
    // textFieldShouldBeginEditing works out a row's position from its tag.
    m_sex = addInputRow(rows, scrolling.content, kSexRow, QStringLiteral("性别："), QStringLiteral("请选择性别"));
    m_age = addInputRow(rows, scrolling.content, kAgeRow, QStringLiteral("年龄："), QStringLiteral("请输入年龄"));
    m_height = addInputRow(rows, scrolling.content, kHeightRow, QStringLiteral("身高："),
                           QStringLiteral("请输入身高(厘米)"));
    m_weight = addInputRow(rows, scrolling.content, kWeightRow, QStringLiteral("体重："),
                           QStringLiteral("请输入体重(公斤)"));
    // Only after all four rows exist: prefill writes to the fields without checking them.
    prefill();

    rows.skip(kDoneTop);
    const style::ActionButton button;
    ui::Button *done = FormViews::actionButton(QStringLiteral("完成"), rows.next(button.height), scrolling.content);
    done->onTouchUpInside([this] { handleButtonEvent(); });
    // Fills the done row up to its full 70, whatever height the button style has.
    rows.skip(kDoneRowHeight - kDoneTop - button.height);
    rows.finish(scrolling.scrollView);
    m_rootView = scrolling.scrollView;
    new ViewTapRecognizer(view(), false, [this] { hiddenKeyboard(); });

    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillShow, this, [this](const ui::KeyboardInfo &info) {
        // Stored before the call below, which reads it to work out the overlap.
        m_keyboardHeight = info.frameEnd.height();
        keyboardShowChangeViewFrame();
    });
    connect(ui::Keyboard::instance(), &ui::Keyboard::keyboardWillHide, this, [this](const ui::KeyboardInfo &) {
        if (m_rootView)
            ui::Animation::animate(m_rootView, "frame", QRectF(QPointF(0, 0), m_rootView->frame().size()),
                                   kKeyboardMoveMs);
    });
}

// Moves the form up only by what the keyboard would cover. A row reaching down to 186 in a view
// 380 high with a 216 keyboard has 164 free, so the frame goes to y = -22; with no overlap it is
// left where it is. The keyboard's signals come from one shared object, so a screen that is not
// showing must ignore them.
void LiaojiezijiViewController::keyboardShowChangeViewFrame()
{
    if (!m_rootView || !isOnScreen())
        return;
    const int overlap = int(m_textFieldRelativelyHeight - (view()->height() - m_keyboardHeight));
    if (overlap > 0)
        ui::Animation::animate(m_rootView, "frame", QRectF(QPointF(0, -overlap), m_rootView->frame().size()),
                               kKeyboardMoveMs);
}

ui::TextField *LiaojiezijiViewController::addInputRow(RowStacker &rows, ui::View *content, Row row,
                                                      const QString &caption, const QString &placeholder)
{
    const style::FormRow st;
    const QRectF band = rows.nextWide(st.height);
    FormViews::rowBackground(band, content)->lower(); // behind the hairlines
    const QRectF inner = band.adjusted(st.inset, 0, -st.inset, 0);
    FormViews::rowLabel(caption, QRectF(inner.topLeft(), QSizeF(kCaptionWidth, st.height)), content);
    ui::TextField *field = FormViews::rowField(placeholder, row, inner, content);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // The sex row never opens a keyboard, so it needs no type.
    if (row != kSexRow)
        field->setKeyboardType(ui::KeyboardType::DecimalPad);
    field->setDelegate(this);
    bottomHairline(rows, st.lineColor);
    return field;
}

void LiaojiezijiViewController::prefill()
{
    const UserState *state = userState();
    // Without a user state the form simply starts empty.
    if (!state)
        return;
    const UserInfo &info = state->userInfo();
    m_sex->setText(info.userBase().sex());
    const QDateTime born = Function::dateWithJsonString(info.birthday());
    // A plain difference of calendar years; month and day are not looked at. An invalid birthday
    // leaves the age empty.
    if (born.isValid())
        m_age->setText(QString::number(sys::Clock::now().date().year() - born.date().year()));
    // Always written with one decimal, so a stored height of 0 appears as "0.0" and problem() asks
    // for a real one.
    m_height->setText(QString::asprintf("%.1f", double(info.userNewBodyParam().shengao())));
    m_weight->setText(QString::asprintf("%.1f", double(info.userNewBodyParam().weight())));
}

// Checks in the order of the rows and returns the first message; an empty string means all four
// are acceptable. The limits themselves pass, for example 50 and 230 cm. The lower height limit
// also keeps the BMI division on the result screen away from zero.
QString LiaojiezijiViewController::problem(const QString &sex, const QString &age, const QString &height,
                                           const QString &weight)
{
    if (sex.isEmpty())
        return QStringLiteral("请选择性别");
    const int years = Function::intValue(age);
    if (age.isEmpty() || years < 1 || years > 100)
        return QStringLiteral("请输入年龄(0-100岁)");
    const float cm = Function::floatValue(height);
    if (height.isEmpty() || cm < 50 || cm > 230)
        return QStringLiteral("请输入身高(50-230厘米)");
    const float kg = Function::floatValue(weight);
    if (weight.isEmpty() || kg < 30 || kg > 250)
        return QStringLiteral("请输入体重(30-250公斤)");
    return {};
}

void LiaojiezijiViewController::handleButtonEvent()
{
    hiddenKeyboard();
    const QString message = problem(m_sex->text(), m_age->text(), m_height->text(), m_weight->text());
    if (!message.isEmpty()) {
        Function::alert(message);
        return;
    }
    // All four values must be set before the push, since the result screen computes its labels
    // once, when its view loads. They are converted with the same functions as in problem(), so
    // the numbers checked are the numbers handed over.
    auto *result = new LiaojiezijiResultViewController;
    result->setSex(m_sex->text());
    result->setAge(Function::intValue(m_age->text()));
    result->setHeight(Function::floatValue(m_height->text()));
    result->setWeight(Function::floatValue(m_weight->text()));
    pushScreen(result, title());
}

void LiaojiezijiViewController::handleClearButtonClickEvent()
{
    for (ui::TextField *field : {m_sex.data(), m_age.data(), m_height.data(), m_weight.data()}) {
        if (field)
            field->setText(QString());
    }
}

// Asks every field, as the form does not keep track of which one is being edited.
void LiaojiezijiViewController::hiddenKeyboard()
{
    for (ui::TextField *field : {m_sex.data(), m_age.data(), m_height.data(), m_weight.data()}) {
        if (field)
            field->resignFirstResponder();
    }
}

void LiaojiezijiViewController::textFeildSex()
{
    // The order of the two choices matters: actionSheetClickedButtonAtIndex reads index 0 as male
    // and 1 as female.
    auto *sheet = new ui::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                      {QStringLiteral("男性"), QStringLiteral("女性")});
    // Marks the sheet as this form's own, so that its answer is not passed on to the base class.
    sheet->setTag(kSexSheetTag);
    if (sys::Device::idiom() == sys::Idiom::Pad)
        sheet->showInView(view());
    else
        sheet->show();
}

bool LiaojiezijiViewController::textFieldShouldBeginEditing(ui::TextField *textField)
{
    // The sex is chosen, never typed.
    if (textField && textField->tag() == kSexRow) {
        // Another row may still have its keyboard up; it goes away before the sheet appears.
        // Returning false then keeps the sex field from taking the focus.
        hiddenKeyboard();
        textFeildSex();
        return false;
    }
    // The bottom of the edited row below the heading: (tag + 1) rows and a gap.
    if (textField)
        m_textFieldRelativelyHeight = (textField->tag() + 1) * kCellHeight + 10;
    // When the user goes from one row to another the keyboard may already be up, so the form is
    // adjusted here too, with the height noted last. For a tag of 2 the row is taken to reach down
    // to 3 * 44 + 10 = 142.
    keyboardShowChangeViewFrame();
    return true;
}

bool LiaojiezijiViewController::textFieldShouldReturn(ui::TextField *textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

void LiaojiezijiViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet *actionSheet, int buttonIndex)
{
    if (actionSheet->tag() != kSexSheetTag) {
        RootViewController::actionSheetClickedButtonAtIndex(actionSheet, buttonIndex);
        return;
    }
    // The field gets the short form of the sex, not the wording of the sheet, and that text is
    // what the result screen receives. Any other index leaves the earlier choice in place.
    if (m_sex && (buttonIndex == 0 || buttonIndex == 1))
        m_sex->setText(buttonIndex == 0 ? QStringLiteral("男") : QStringLiteral("女"));
}
