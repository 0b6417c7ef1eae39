// Password recovery, step 2: the user types the full e-mail address bound
// to the account and the server sends the reset mail there. When step 1
// found the bound address it shows here, masked, as a hint. The success
// alert's "返回登录" goes back to step 1.
#pragma once

#include "app/RootViewController.h"

#include "platform/ui/TextField.h"

#include <QPointer>

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui

class ForgotPassword2ViewController : public RootViewController, public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kEmailTag = 300;
    static constexpr int kEmailLimit = 101;
    // The success alert.
    static constexpr int kSuccessAlertTag = 400;
    static inline const QString kPath = QStringLiteral("/api/mobile_findpassword");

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

    void viewDidLoad() override;

    // "下一步": asks the server to send the reset mail.
    void handleButtonClickEvent();

    void viewTapped();
    void hideKeyboard();

    bool textFieldShouldReturn(ui::TextField *textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;
    // Tag 400 ("返回登录"): back to step 1.
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;

    ui::TextField *email() const { return m_email.data(); }
    // The hint row's label; null without a hint.
    ui::Label *hintLabel() const { return m_hintLabel.data(); }
    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }
    ui::View *rootView() const { return m_rootView.data(); }
    ui::Button *nextButton() const { return m_nextButton.data(); }

private:
    QString m_registerEmail;
    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_rootView;
    QPointer<ui::TextField> m_email;
    QPointer<ui::Label> m_hintLabel;
    QPointer<ui::Button> m_nextButton;
    qreal m_marginTop = 10;
    qreal m_paddingLeft = 10;
    qreal m_rowHeight = 44;
    qreal m_rootViewHeight = 0;
};
