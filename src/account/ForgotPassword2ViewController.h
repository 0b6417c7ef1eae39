// Password recovery, step 2: the user types the full e-mail address bound
// to the account and the server sends the reset mail there. When step 1
// found the bound address it shows here, masked, as a hint. The success
// alert's "返回登录" goes back to step 1.
#pragma once

#include "ForgotPasswordStepViewController.h"

namespace ui {
class Label;
}

class ForgotPassword2ViewController : public ForgotPasswordStepViewController
{
    Q_OBJECT
public:
    static constexpr int kEmailTag = 300;
    static constexpr int kEmailLimit = 101;
    // The success alert.
    static constexpr int kSuccessAlertTag = 400;

    explicit ForgotPassword2ViewController(QObject *parent = nullptr);
    ~ForgotPassword2ViewController() override;

    // The address bound to the account, as step 1 received it; empty when
    // this step was opened through "忘记昵称?". Set before the view loads.
    QString registerEmail() const { return m_registerEmail; }
    void setRegisterEmail(const QString &registerEmail) { m_registerEmail = registerEmail; }

    // The hint's form of an address: of the name before the first "@" only
    // the first and last character (two each from six characters on) stay,
    // the rest become "*"; the text from "@" on is unchanged. A name of one
    // character or none stays as it is, and a text without "@" is masked as
    // a whole, so no address is ever shown more fully than one with a
    // proper name.
    static QString maskedEmail(const QString &email);

    // Tag 400 ("返回登录"): back to step 1.
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    ui::TextField *email() const { return entry(); }
    // The hint row's label; null without a hint.
    ui::Label *hintLabel() const { return m_hintLabel.data(); }

protected:
    // The hint row, when there is an address to hint at.
    void addRowsBelowEntry(RowStacker &rows) override;
    // The server's message, with "返回登录".
    void requestSucceeded(const QJsonObject &content) override;

private:
    QString m_registerEmail;
    QPointer<ui::Label> m_hintLabel;
};
