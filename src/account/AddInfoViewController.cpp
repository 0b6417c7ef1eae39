/*
 * Adapts the registration form to a social account by replacing its rows, its check values and
 * what follows a passed check. The rows start from m_snsAccount, while the check reads
 * m_registerData. After a pass, the new sex step goes through handOn before it is pushed.
 */
#include "AddInfoViewController.h"

#include "AddInfoSexViewController.h"

#include "app/util/Function.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kNoteHeight = 44;

} // namespace

AddInfoViewController::AddInfoViewController(QObject *parent) : RegisterViewController(parent) { }

AddInfoViewController::~AddInfoViewController() = default;

void AddInfoViewController::addFormRows()
{
    m_username = addEntryRow(QStringLiteral("昵称："), QStringLiteral("请输入昵称"), kUsernameTag);
    // Read once, while the rows are built, so the social account must be set before that.
    m_username->setText(m_snsAccount.userName);
    m_birthday = addEntryRow(QStringLiteral("生日："), QStringLiteral("请选择出生日期"), kBirthdayTag);
    m_area = addEntryRow(QStringLiteral("地区："), QStringLiteral("请选择地区"), kAreaTag);

    auto *note = new ui::Label(m_rows.next(kNoteHeight), m_rootView);
    note->setBackgroundColor(Qt::transparent);
    note->setFont(ui::Font::systemFontOfSize(14));
    note->setTextColor(Function::getColorForTitle1());
    note->setText(QStringLiteral("注意：昵称确定后不能修改"));
}

// The area has a row but is not part of this check.
QVariantMap AddInfoViewController::checkParameters() const
{
    return QVariantMap{
        {QStringLiteral("username"), m_registerData->username},
        {QStringLiteral("birthday"), m_registerData->birthday},
    };
}

void AddInfoViewController::checkPassed()
{
    pushSexStep(handOn(new AddInfoSexViewController));
}

// Names RootViewController explicitly to skip any handling in RegisterViewController.
void AddInfoViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    RootViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
