/*
 * Sends the typed address and, once the server accepts it, writes it into the account shared with
 * the security page; the one check made here is that it is not empty.
 */
#include "MyEmailViewController.h"

#include "account/ProfileChange.h"

#include "app/util/Function.h"

MyEmailViewController::MyEmailViewController(QObject *parent) : MyAccountFormViewController(kInputLimit, parent) { }

void MyEmailViewController::addFields(RowStacker &rows, ui::View *content)
{
    // Empty also when an address is bound: the page asks for the new one.
    m_email = addField(rows, content, QStringLiteral("请输入要绑定邮箱"));
    m_email->setKeyboardType(ui::KeyboardType::EmailAddress);
}

void MyEmailViewController::handleSaveButtonClickEvent()
{
    const QString address = m_email ? m_email->text() : QString();
    if (address.isEmpty()) {
        Function::alert(QStringLiteral("邮箱不能为空。"));
        return;
    }
    request(&ProfileChange::updateWithParameters, {{QStringLiteral("Email"), address}}, [this, address] {
        // Has to precede finishSaved, which makes the security page redraw from this account at
        // once. The address is the one sent, even if the entry has changed since.
        if (std::shared_ptr<UserAccount> account = userAccount()) {
            account->setIsEmail(true);
            account->setEmail(address);
        }
        finishSaved();
    });
}
