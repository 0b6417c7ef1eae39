// The base of the account security page's two small forms (e-mail and
// password): white rows of entries, the "保存" button, a length limit on
// every entry, and the opener told on the way out whether a save succeeded.
#pragma once

#include "app/records/UserAccount.h"
#include "app/screens/ReloadTheDataDelegate.h"
#include "app/screens/RootViewController.h"

#include "platform/ui/DelegatePointer.h"
#include "platform/ui/TextField.h"

#include <QList>
#include <QPointer>

#include <memory>

class RowStacker;

class MyAccountFormViewController : public RootViewController,
                                    public RootViewDelegate,
                                    public ui::TextFieldDelegate
{
    Q_OBJECT
public:
    explicit MyAccountFormViewController(int inputLimit, QObject *parent = nullptr);
    ~MyAccountFormViewController() override;

    // The security page's account, changed in place after a save.
    std::shared_ptr<UserAccount> userAccount() const { return m_userAccount; }
    void setUserAccount(std::shared_ptr<UserAccount> account) { m_userAccount = std::move(account); }
    bool backRefresh() const { return m_backRefresh; }
    void setBackRefresh(bool backRefresh) { m_backRefresh = backRefresh; }
    ReloadTheDataDelegate *delegateReload() const { return m_delegateReload.get(); }
    void setDelegateReload(ReloadTheDataDelegate *delegate) { m_delegateReload.set(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool handleLeftItemClickEvent(QObject *sender) override;
    virtual void handleSaveButtonClickEvent() = 0;

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField *textField, const ui::Range &range,
                                                                 const QString &string) override;
    bool textFieldShouldReturn(ui::TextField *textField) override;
    void viewTapped();

protected:
    // Adds the form's entries to the rows (each through addField).
    virtual void addFields(RowStacker &rows, ui::View *content) = 0;
    ui::TextField *addField(RowStacker &rows, ui::View *content, const QString &placeholder);
    // After a confirmed save: the opener is told YES and the form goes.
    void finishSaved();

private:
    int m_inputLimit;
    std::shared_ptr<UserAccount> m_userAccount;
    bool m_backRefresh = false;
    ui::DelegatePointer<ReloadTheDataDelegate> m_delegateReload;
    QList<QPointer<ui::TextField>> m_fields;
};
