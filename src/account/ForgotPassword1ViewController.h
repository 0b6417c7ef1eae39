// Password recovery, step 1 (titled "找回密码" by the login screen): the user
// types the nickname and the server answers with the e-mail address bound
// to that account; step 2 then asks for the full address. "忘记昵称?" goes
// to step 2 directly, without the bound address as a hint. Nothing is
// stored on the device.
#pragma once

#include "app/RootViewController.h"

#include "platform/ui/TextField.h"

#include <QPointer>

namespace ui {
class Button;
class ScrollView;
} // namespace ui

class ForgotPassword1ViewController : public RootViewController, public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kUsernameTag = 100;
    // Typing stops at this many characters (an edit starting here is refused).
    static constexpr int kUsernameLimit = 21;
    static inline const QString kPath = QStringLiteral("/api/mobile_findpassword");

    explicit ForgotPassword1ViewController(QObject *parent = nullptr);
    ~ForgotPassword1ViewController() override;

    void viewDidLoad() override;

    // "下一步": asks the server for the address bound to the nickname.
    void handleButtonClickEvent();
    // "忘记昵称?": step 2 without a hint.
    void handleForgotUsernameButtonClickEvent();

    void viewTapped();
    void hideKeyboard();

    bool textFieldShouldReturn(ui::TextField *textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;

    ui::TextField *username() const { return m_username.data(); }
    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }
    ui::View *rootView() const { return m_rootView.data(); }
    ui::Button *nextButton() const { return m_nextButton.data(); }
    ui::Button *forgotUsernameButton() const { return m_forgotUsernameButton.data(); }

private:
    void pushStep2(const QString &registerEmail);

    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_rootView;
    QPointer<ui::TextField> m_username;
    QPointer<ui::Button> m_nextButton;
    QPointer<ui::Button> m_forgotUsernameButton;
    qreal m_marginTop = 10;
    qreal m_paddingLeft = 10;
    qreal m_rowHeight = 44;
    qreal m_rootViewHeight = 0;
};
