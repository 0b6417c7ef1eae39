/*
 * Runs one showing of the passcode screen as a list of steps picked by the mode. Digits pass the
 * delegate filter into textChanged, which repaints the boxes and, once four are in, hands the
 * entry to judge after a short delay; judge then repeats a step, moves on or ends the showing.
 * m_judging is the gate they share: while it is set the filter refuses every edit, so the entry
 * stays put until the pending timer has run. The keychain is read in a Check step and written only
 * in succeed, after the last step has passed.
 */
#include "LTHPasscodeViewController.h"

#include "app/util/Function.h"

#include "platform/sys/Keychain.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kBoxSize = 50;
constexpr qreal kBoxGap = 15;
constexpr qreal kPromptTop = 90;
constexpr qreal kBoxesTop = 130;
constexpr qreal kNoticeTop = 200;
constexpr qreal kNoticeHeight = 26;
// Shorter than the 150 ms slide of the prompt, so the boxes are empty and open for typing just
// before the new prompt comes to rest.
constexpr int kClearDelayMs = 100;
const QString kEmptyBox = QStringLiteral("—");
const QString kFilledBox = QStringLiteral("●");

// An empty string counts as digits; the filter deals with deletions before it asks.
bool isDigits(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

LTHPasscodeViewController::LTHPasscodeViewController(Mode mode, QObject *parent)
    : ui::ViewController(parent), m_mode(mode)
{ }

LTHPasscodeViewController::~LTHPasscodeViewController() = default;

QString LTHPasscodeViewController::titleForMode(Mode mode)
{
    switch (mode) {
    case Mode::Enabling:
        return QStringLiteral("启用隐私保护");
    case Mode::Changing:
        return QStringLiteral("修改保护密码");
    case Mode::TurningOff:
        return QStringLiteral("关闭隐私保护");
    case Mode::Lock:
        break;
    }
    return QString();
}

// Depends on m_mode alone, so it can be rebuilt on each call and m_step stays a valid index into
// it. A Confirm must come after a Choose, because it compares with the m_chosen stored there.
QList<LTHPasscodeViewController::Step> LTHPasscodeViewController::steps() const
{
    switch (m_mode) {
    case Mode::Enabling:
        return {{StepKind::Choose, QStringLiteral("输入你的密码")},
                {StepKind::Confirm, QStringLiteral("再次输入你的密码")}};
    case Mode::Changing:
        return {{StepKind::Check, QStringLiteral("输入你的原密码")},
                {StepKind::Choose, QStringLiteral("输入你的新密码")},
                {StepKind::Confirm, QStringLiteral("再次输入你的新密码")}};
    case Mode::TurningOff:
    case Mode::Lock:
        break;
    }
    return {{StepKind::Check, QStringLiteral("输入你的密码")}};
}

QList<ui::Label *> LTHPasscodeViewController::boxes() const
{
    QList<ui::Label *> list;
    for (const QPointer<ui::Label> &box : m_boxes)
        list.append(box.data());
    return list;
}

void LTHPasscodeViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    // A pale page (and a pale bar in the modal modes): dark status text.
    setPreferredStatusBarStyle(ui::StatusBarStyle::Default);
    ui::View *root = view();
    root->setBackgroundColor(Function::getColorForRootBg());
    const qreal width = Function::getScreenWidth();

    auto *prompt = new ui::Label(QRectF(0, kPromptTop, width, 30), root);
    prompt->setTextAlignment(ui::TextAlignment::Center);
    prompt->setTextColor(Function::getColorForTitle2());
    prompt->setFont(ui::Font::systemFontOfSize(16));
    m_prompt = prompt;

    // Centres the row of boxes. At a width of 320 the boxes take 4 * 50 and the gaps 3 * 15,
    // together 245, so the first box starts at 37.5 and the last ends at 282.5.
    const qreal left = (width - kPasscodeLength * kBoxSize - (kPasscodeLength - 1) * kBoxGap) / 2;
    for (int i = 0; i < kPasscodeLength; ++i) {
        auto *box = new ui::Label(QRectF(left + i * (kBoxSize + kBoxGap), kBoxesTop, kBoxSize, kBoxSize), root);
        box->setTextAlignment(ui::TextAlignment::Center);
        box->setTextColor(Function::getColorForTitle2());
        box->setFont(ui::Font::systemFontOfSize(22));
        m_boxes.append(box);
    }

    auto *notice = new ui::Label(QRectF(0, kNoticeTop, width, kNoticeHeight), root);
    notice->setTextAlignment(ui::TextAlignment::Center);
    notice->setFont(ui::Font::systemFontOfSize(14));
    notice->setCornerRadius(kNoticeHeight / 2);
    notice->setClipsToBounds(true);
    notice->setHidden(true);
    m_notice = notice;

    // The entry itself stays out of sight: the boxes show it.
    auto *field = new ui::TextField(QRectF(0, -kBoxSize, width, kBoxSize), root);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setSecureTextEntry(true);
    field->setDelegate(this);
    connect(field, &ui::TextField::editingChanged, this, &LTHPasscodeViewController::textChanged);
    m_field = field;

    // Has to come last: it writes the first prompt and the empty marks into the labels made above.
    beginStep(0);
}

void LTHPasscodeViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    if (m_field)
        m_field->becomeFirstResponder();
}

// Deletions arrive as an empty string and are refused only while an entry is being judged. With
// "123" typed, one digit at location 3 passes (3 + 1 <= 4), while pasting two there is refused (3
// + 2 > 4).
bool LTHPasscodeViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *,
                                                                                        const ui::Range &range,
                                                                                        const QString &string)
{
    if (string.isEmpty())
        return !m_judging;
    // A fifth character, the return key and anything but digits are refused.
    return !m_judging && range.location < kPasscodeLength && isDigits(string)
           && range.location + string.size() <= kPasscodeLength;
}

void LTHPasscodeViewController::textChanged()
{
    const QString entry = m_field ? m_field->text() : QString();
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i))
            m_boxes.at(i)->setText(i < entry.size() ? kFilledBox : kEmptyBox);
    }
    if (entry.size() < kPasscodeLength)
        return;
    m_judging = true;
    // The pause lets the fourth box be seen filled before the boxes are cleared. The entry is
    // captured by value, so the text judged is the one that started the timer.
    ui::Animation::after(kJudgeDelayMs, this, [this, entry] {
        // Opened before judge, not after it: nextStep and succeed close the gate again for their
        // own delay, and a later reset would undo that.
        m_judging = false;
        judge(entry);
    });
}

// A failed Check or Confirm returns early and never reaches the step change at the end. When
// changing the code there are three steps, so steps 0 and 1 lead to nextStep, and at step 2 the
// test 2 + 1 < 3 fails and succeed runs.
void LTHPasscodeViewController::judge(const QString &entry)
{
    const Step step = steps().at(m_step);
    switch (step.kind) {
    case StepKind::Check:
        if (!sys::Keychain::verifyPassword(entry, kService, kPasscodeAccount)) {
            showWrongPasscode();
            return;
        }
        break;
    case StepKind::Choose:
        m_chosen = entry;
        break;
    case StepKind::Confirm:
        if (entry != m_chosen) {
            showMismatch();
            return;
        }
        break;
    }
    if (m_step + 1 < steps().size())
        nextStep();
    else
        succeed();
}

// Jumps to a step without animation, for the first step and for the restart after a mismatch. It
// hides the notice, so a caller with a message must set it afterwards.
void LTHPasscodeViewController::beginStep(int step)
{
    m_step = step;
    m_failedAttempts = 0;
    if (m_prompt)
        m_prompt->setText(steps().at(step).prompt);
    if (m_notice)
        m_notice->setHidden(true);
    clearBoxes();
}

void LTHPasscodeViewController::nextStep()
{
    const int next = m_step + 1;
    // The new prompt comes in from the right; the boxes clear shortly after.
    if (m_prompt) {
        const QRectF frame = m_prompt->frame();
        m_prompt->setFrame(frame.translated(frame.width(), 0));
        ui::Animation::animate(m_prompt, "pos", frame.topLeft().toPoint(), kJudgeDelayMs);
        m_prompt->setText(steps().at(next).prompt);
    }
    m_step = next;
    m_failedAttempts = 0;
    if (m_notice)
        m_notice->setHidden(true);
    // The old digits stay visible for 100 ms; a digit typed in that time would be wiped by
    // clearBoxes, so the filter refuses it.
    m_judging = true;
    ui::Animation::after(kClearDelayMs, this, [this] {
        m_judging = false;
        clearBoxes();
    });
}

void LTHPasscodeViewController::showWrongPasscode()
{
    clearBoxes();
    ++m_failedAttempts;
    if (!m_notice)
        return;
    m_notice->setText(QStringLiteral("%1 密码错误").arg(m_failedAttempts));
    m_notice->setTextColor(Qt::white);
    m_notice->setBackgroundColor(Qt::red);
    m_notice->setHidden(false);
}

void LTHPasscodeViewController::showMismatch()
{
    m_chosen.clear();
    int choose = 0;
    // Finds where choosing begins: step 0 when enabling, step 1 when changing, so the old code is
    // not asked for again. The loop ends because each mode with a Confirm step also has a Choose.
    while (steps().at(choose).kind != StepKind::Choose)
        ++choose;
    beginStep(choose);
    if (!m_notice)
        return;
    m_notice->setText(QStringLiteral("两次密码不一致。重新设定。"));
    m_notice->setTextColor(Function::getColorForMemo2());
    m_notice->setBackgroundColor(Qt::transparent);
    m_notice->setHidden(false);
}

void LTHPasscodeViewController::clearBoxes()
{
    if (m_field)
        m_field->setText(QString());
    for (const QPointer<ui::Label> &box : m_boxes) {
        if (box)
            box->setText(kEmptyBox);
    }
}

// The gate is not opened again after this, so nothing more can be typed. The keychain is updated
// before finish, so the listener already finds the new state; in Lock mode nothing is written.
void LTHPasscodeViewController::succeed()
{
    m_judging = true;
    ui::Animation::after(kJudgeDelayMs, this, [this] {
        if (m_mode == Mode::Enabling || m_mode == Mode::Changing)
            sys::Keychain::setCheckOnlyPassword(m_chosen, kService, kPasscodeAccount);
        else if (m_mode == Mode::TurningOff)
            sys::Keychain::deletePassword(kService, kPasscodeAccount);
        m_chosen.clear();
        finish(true);
    });
}

void LTHPasscodeViewController::cancel()
{
    if (m_mode != Mode::Lock)
        finish(false);
}

void LTHPasscodeViewController::finish(bool succeeded)
{
    if (m_finishedOnce)
        return;
    // Set before the callback, so a cancel or finish called from inside it does nothing.
    m_finishedOnce = true;
    if (m_finished)
        m_finished(succeeded);
}
