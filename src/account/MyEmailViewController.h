// The e-mail page (绑定邮箱 / 修改绑定邮箱): binds an address to the account
// or replaces it; password recovery mails to it.
#pragma once

#include "account/MyAccountFormViewController.h"

class MyEmailViewController : public MyAccountFormViewController
{
    Q_OBJECT
public:
    static constexpr int kInputLimit = 100;

    explicit MyEmailViewController(QObject *parent = nullptr);

    void handleSaveButtonClickEvent() override;
    ui::TextField *email() const { return m_email.data(); }

protected:
    void addFields(RowStacker &rows, ui::View *content) override;

private:
    QPointer<ui::TextField> m_email;
};
