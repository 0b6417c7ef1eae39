// Password recovery, step 1 (titled "找回密码" by the login screen): the user
// types the nickname and the server answers with the e-mail address bound
// to that account; step 2 then asks for the full address. "忘记昵称?" goes
// to step 2 directly, without the bound address as a hint. Nothing is
// stored on the device.
#pragma once

#include "ForgotPasswordStepViewController.h"

class ForgotPassword1ViewController : public ForgotPasswordStepViewController
{
    Q_OBJECT
public:
    static constexpr int kUsernameTag = 100;
    // Typing stops at this many characters (an edit starting here is refused).
    static constexpr int kUsernameLimit = 21;

    explicit ForgotPassword1ViewController(QObject *parent = nullptr);
    ~ForgotPassword1ViewController() override;

    // "忘记昵称?": step 2 without a hint.
    void handleForgotUsernameButtonClickEvent();

    ui::TextField *username() const { return entry(); }
    ui::Button *forgotUsernameButton() const { return m_forgotUsernameButton.data(); }

protected:
    // "忘记昵称?" under the row.
    void addRowsBelowEntry(RowStacker &rows) override;
    // The address bound to the nickname opens step 2 with it as the hint.
    void requestSucceeded(const QJsonObject &content) override;

private:
    void pushStep2(const QString &registerEmail);

    QPointer<ui::Button> m_forgotUsernameButton;
};
