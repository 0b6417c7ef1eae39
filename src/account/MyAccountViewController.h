// The account security page (帐号安全): the nickname, the password row, the
// bound e-mail and one switch per social platform that binds or unbinds it
// for quick login. The password and e-mail pages change the same account
// and report back, and the page redraws without a request.
#pragma once

#include "app/records/UserAccount.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"

#include <QPointer>

#include <optional>

struct SocialAccount;

namespace ui {
class ScrollView;
class Switch;
} // namespace ui

class MyAccountViewController : public RootViewController,
                                public ReloadTheDataDelegate
{
    Q_OBJECT
public:
    // One platform row: names, the schemes that find its app, its alert.
    struct Platform
    {
        QString platformName;
        QStringList schemes;
        QString iconName;
        QString label;
        int alertTag;
        QString unbindQuestion;
    };
    // WeChat, QQ, Sina Weibo, in display order.
    static const QList<Platform> &platforms();

    explicit MyAccountViewController(QObject *parent = nullptr);
    ~MyAccountViewController() override;

    void viewDidLoad() override;
    void loadData();
    void createContent();

    void handleEditPasswordButtonClickEvent();
    void handleEmailButtonClickEvent();
    // The switch of a platform changed value.
    void handleSwitchEvent(const QString &platformName);
    void alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex) override;
    bool reloadTheData(bool flag) override;

    // Shared with the password and e-mail pages, which change it in place.
    std::shared_ptr<UserAccount> userAccount() const { return m_userAccount; }
    void setUserAccount(std::shared_ptr<UserAccount> account) { m_userAccount = std::move(account); }

    // The platform's switch; null when its row is not shown.
    ui::Switch *switchFor(const QString &platformName) const { return m_switches.value(platformName).data(); }
    bool isBound(const QString &platformName) const;
    static bool isAppPresent(const Platform &platform);

private:
    void bindSocial(const SocialAccount &account, const QString &platformName);
    void cancelBindSocial(const QString &platformName);
    void putBack(const QString &platformName, bool on);

    std::shared_ptr<UserAccount> m_userAccount;
    QPointer<ui::ScrollView> m_rootScrollView;
    QHash<QString, QPointer<ui::Switch>> m_switches;
};
