/*
 * Checks the password entries, sends them and stores the new credentials from the answer. Whether
 * the account is new to passwords decides three things together: the entries made, the checks run
 * and the old password sent. The entries are read only when the save button is pressed.
 */
#include "MyEditPasswordViewController.h"

#include "account/ProfileChange.h"

#include "app/store/CurrentUser.h"
#include "app/store/SaveData.h"
#include "app/util/Function.h"
#include "app/util/Json.h"

namespace {

// An entry that was never made reads as empty, as the old password does for a first password.
QString textOf(const QPointer<ui::TextField> &field)
{
    return field ? field->text() : QString();
}

ui::TextField *secure(ui::TextField *field)
{
    field->setSecureTextEntry(true);
    return field;
}

} // namespace

MyEditPasswordViewController::MyEditPasswordViewController(QObject *parent)
    : MyAccountFormViewController(kInputLimit, parent)
{ }

void MyEditPasswordViewController::addFields(RowStacker &rows, ui::View *content)
{
    // Read once, while the view loads: setIsNewAdd has no effect on the rows afterwards.
    if (!m_isNewAdd)
        m_oldPassword = secure(addField(rows, content, QStringLiteral("请输入旧密码")));
    m_newPassword1 = secure(addField(rows, content, QStringLiteral("请输入新密码")));
    m_newPassword2 = secure(addField(rows, content, QStringLiteral("请再次输入新密码")));
}

// Goes from top to bottom and compares the two new passwords last, so an empty one gets its own
// message and not the one about a mismatch.
QString MyEditPasswordViewController::problem() const
{
    if (!m_isNewAdd && textOf(m_oldPassword).isEmpty())
        return QStringLiteral("旧密码不能为空。");
    if (textOf(m_newPassword1).isEmpty())
        return QStringLiteral("新密码不能为空。");
    if (textOf(m_newPassword2).isEmpty())
        return QStringLiteral("新确认密码不能为空。");
    if (textOf(m_newPassword1) != textOf(m_newPassword2))
        return QStringLiteral("新密码和确认密码不一致。");
    return {};
}

void MyEditPasswordViewController::handleSaveButtonClickEvent()
{
    const QString problemText = problem();
    if (!problemText.isEmpty()) {
        Function::alert(problemText);
        return;
    }
    // Passwords travel as typed.
    const QVariantMap parameters{
        {QStringLiteral("OldPassword"), m_isNewAdd ? QString() : textOf(m_oldPassword)},
        {QStringLiteral("NewPassword"), textOf(m_newPassword1)},
    };
    request(&ProfileChange::modifyPasswordWithParameters, parameters, [this](const QJsonObject &content) {
        // Stored before finishSaved, so a request the opener makes in response already carries the
        // new ticket.
        CurrentUser::setTicket(Json::toString(content.value(QStringLiteral("Ticket"))));
        SaveData::setValueToSettingWithName(SaveData::kUserId, Json::toInt(content.value(QStringLiteral("UserId"))));
        successTipsWithText(QStringLiteral("密码修改成功"));
        // The security page shares this account: its row then reads "修改密码", and the next visit
        // asks for the old password.
        if (std::shared_ptr<UserAccount> account = userAccount())
            account->setIsPassword(true);
        finishSaved();
    });
}
