// The password page (设置密码 / 修改密码): sets a first password or changes
// the existing one; the server answers with the ticket every later request
// carries.
#pragma once

#include "account/MyAccountFormViewController.h"

class MyEditPasswordViewController : public MyAccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kInputLimit = 25;

    explicit MyEditPasswordViewController(QObject *parent = nullptr);

    // True: the account has no password yet, so there is no old-password entry.
    bool isNewAdd() const { return m_isNewAdd; }
    void setIsNewAdd(bool isNewAdd) { m_isNewAdd = isNewAdd; }

    void handleSaveButtonClickEvent() override;

    ui::TextField *oldPassword() const { return m_oldPassword.data(); }
    ui::TextField *newPassword1() const { return m_newPassword1.data(); }
    ui::TextField *newPassword2() const { return m_newPassword2.data(); }

protected:
    void addFields(RowStacker &rows, ui::View *content) override;

private:
    // The first problem of the entries, or empty when they can be sent.
    QString problem() const;

    bool m_isNewAdd = false;
    QPointer<ui::TextField> m_oldPassword, m_newPassword1, m_newPassword2;
};
