// The passcode screen of the privacy lock: four boxes filled by a four-digit
// entry, a prompt naming the step and a notice under the boxes. One showing
// runs one mode (enabling, changing, turning off, or the lock itself) from
// its first step; LTHPasscodeLock shows it and hears how it ended. The code
// is kept only as the keychain's salted hash and is never shown or logged.
#pragma once

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {
class Label;
}

class LTHPasscodeViewController : public ui::ViewController,
                                  public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    enum class Mode { Enabling, Changing, TurningOff, Lock };
    static constexpr int kPasscodeLength = 4;
    // Keychain item of the passcode and of the moment the app last left.
    static inline const QString kService = QStringLiteral("demoServiceName");
    static inline const QString kPasscodeAccount = QStringLiteral("demoPasscode");
    static inline const QString kTimerStartAccount = QStringLiteral("demoPasscodeTimerStart");
    // Delay of the judgement after the fourth digit, and of the step change.
    static constexpr int kJudgeDelayMs = 150;

    explicit LTHPasscodeViewController(Mode mode, QObject *parent = nullptr);
    ~LTHPasscodeViewController() override;

    Mode mode() const { return m_mode; }
    // The navigation title of a modal mode ("启用隐私保护" ...).
    static QString titleForMode(Mode mode);

    // Told once, when the showing ends: succeeded (the keychain was written,
    // or the lock was opened) or cancelled.
    void setFinished(std::function<void(bool succeeded)> finished) { m_finished = std::move(finished); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The Cancel button of the modal modes.
    void cancel();

    ui::TextField *passcodeTextField() const { return m_field.data(); }
    ui::Label *enterPasscodeLabel() const { return m_prompt.data(); }
    ui::Label *failedAttemptLabel() const { return m_notice.data(); }
    QList<ui::Label *> boxes() const;
    int failedAttempts() const { return m_failedAttempts; }

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;

private:
    enum class StepKind { Check, Choose, Confirm };
    struct Step
    {
        StepKind kind;
        QString prompt;
    };
    QList<Step> steps() const;

    void textChanged();
    void judge(const QString &entry);
    void beginStep(int step);
    void nextStep();
    void showWrongPasscode();
    void showMismatch();
    void clearBoxes();
    void succeed();
    void finish(bool succeeded);

    Mode m_mode;
    int m_step = 0;
    int m_failedAttempts = 0;
    bool m_judging = false;
    bool m_finishedOnce = false;
    QString m_chosen; // the new code, held until it is confirmed
    std::function<void(bool)> m_finished;
    QPointer<ui::TextField> m_field;
    QPointer<ui::Label> m_prompt;
    QPointer<ui::Label> m_notice;
    QList<QPointer<ui::Label>> m_boxes;
};
