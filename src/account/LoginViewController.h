// The login screen ("登录"): nickname and password checked by the server, or
// a WeChat, QQ or Sina Weibo account confirmed by the social-login service,
// with a quick-login button for each of those apps that is installed. A
// social account the server does not know yet goes on to the social sign-up
// ("完善信息"). The bar item "注册帐号" opens registration, "忘记密码?" the
// password recovery.
//
// After a confirmed login the ticket and user id are stored and the user
// state refreshed; then a new main tab screen replaces the window's root
// (or, with `back` set, the opener is told to reload and this screen pops).
#pragma once

#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

class QJsonObject;
class RowStacker;
struct SocialAccount;

namespace ui {
class Button;
struct KeyboardInfo;
} // namespace ui

class LoginViewController : public RootViewController,
                            public ui::ScrollViewDelegate,
                            public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    static constexpr int kUsernameTag = 100;
    static constexpr int kPasswordTag = 200;
    // Typing stops at these lengths (an edit starting there is refused).
    static constexpr int kUsernameLimit = 21;
    static constexpr int kPasswordLimit = 31;
    // Quick-login buttons: the round one and its caption, plus the
    // platform's place in the table.
    static constexpr int kQuickLoginButtonTag = 1000;
    static constexpr int kQuickLoginCaptionTag = 1100;

    // One row of the quick-login table.
    struct QuickLoginPlatform
    {
        QString platformName; // the service's name, sent as "platformname"
        QStringList schemes;  // the app is present when one of them opens
        QColor color;         // the round button's colour
        QString iconName;
        QString caption;
        void (LoginViewController::*action)();
    };
    // WeChat, QQ, Sina Weibo, in display order.
    static const QList<QuickLoginPlatform> &quickLoginPlatforms();
    // Those whose app can be opened, in display order.
    static QList<QuickLoginPlatform> presentQuickLoginPlatforms();

    explicit LoginViewController(QObject *parent = nullptr);
    ~LoginViewController() override;

    // After a login: pop and tell delegateReload (true) instead of
    // replacing the window's root (false, the default).
    bool back() const { return m_back; }
    void setBack(bool back) { m_back = back; }
    // Not owned; a QObject delegate that is destroyed is forgotten.
    ReloadTheDataDelegate *delegateReload() const;
    void setDelegateReload(ReloadTheDataDelegate *delegateReload);

    void viewDidLoad() override;

    void handleLoginButtonClickEvent();
    void weixinButtonClick();
    void qqButtonClick();
    void sinaButtonClick();
    // Asks the server whether the social account belongs to a user.
    void checkLoginOrRegister(const SocialAccount &account);
    void handleRightItemClickEvent();
    void handleForgotPasswordButtonClickEvent();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;
    void textFieldDidBeginEditing(ui::TextField *textField) override;
    void viewTapped();
    void scrollViewWillBeginDragging(ui::ScrollView *scrollView) override;
    void keyboardWillShow(const ui::KeyboardInfo &info);
    void keyboardWillHide(const ui::KeyboardInfo &info);

    ui::TextField *username() const { return m_username.data(); }
    ui::TextField *password() const { return m_password.data(); }
    ui::ScrollView *rootScrollView() const { return m_rootScrollView.data(); }
    ui::View *rootView() const { return m_rootView.data(); }
    ui::Button *loginButton() const { return m_loginButton.data(); }
    ui::Button *forgotPasswordButton() const { return m_forgotPasswordButton.data(); }
    qreal rootViewHeight() const { return m_rootViewHeight; }
    qreal textFieldButtonToTop() const { return m_textFieldButtonToTop; }

private:
    void addHeaderRow(RowStacker &rows, const QString &text);
    void addQuickLoginRow(RowStacker &rows, const QList<QuickLoginPlatform> &platforms);
    // The rounded white box with the nickname and password rows.
    void addFieldBox(RowStacker &rows);
    void loginWithPlatform(const QString &platformName);
    // Stores the login and refreshes the user state, then enters.
    void enterWithContent(const QJsonObject &content);

    QPointer<ui::ScrollView> m_rootScrollView;
    QPointer<ui::View> m_rootView;
    QPointer<ui::TextField> m_username;
    QPointer<ui::TextField> m_password;
    QPointer<ui::Button> m_loginButton;
    QPointer<ui::Button> m_forgotPasswordButton;
    qreal m_rootViewHeight = 0;
    qreal m_textFieldButtonToTop = 0;

    bool m_back = false;
    ReloadTheDataDelegate *m_delegateReload = nullptr;
    QPointer<QObject> m_delegateReloadObject;
    bool m_delegateReloadIsObject = false;
};
