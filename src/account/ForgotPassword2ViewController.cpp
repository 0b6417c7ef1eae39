/*
 * Configures the shared recovery step for an e-mail address, shows the address known from step 1
 * in masked form, and ends a successful request with an alert. The hint row is built while the
 * base loads the view, so an address set later has no effect on it. The alert and its click
 * handler are linked by kSuccessAlertTag.
 */
#include "ForgotPassword2ViewController.h"

#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/RowStacker.h"
#include "app/widgets/Styles.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ForgotPassword2ViewController::ForgotPassword2ViewController(QObject *parent)
    : ForgotPasswordStepViewController({QStringLiteral("邮箱："), QStringLiteral("请输入邮箱"), kEmailTag, kEmailLimit,
                                        ui::KeyboardType::EmailAddress, QStringLiteral("邮箱不能为空。"),
                                        QStringLiteral("email")},
                                       parent)
{ }

ForgotPassword2ViewController::~ForgotPassword2ViewController() = default;

QString ForgotPassword2ViewController::maskedEmail(const QString &email)
{
    // Whole characters, so a character outside the basic plane is never
    // cut in half.
    const QList<uint> characters = email.toUcs4();
    const qsizetype at = characters.indexOf(uint('@'));
    const qsizetype local = at < 0 ? characters.size() : at;
    if (local < 2)
        return email;
    const qsizetype kept = local >= 6 ? 2 : 1;
    QList<uint> masked = characters;
    for (qsizetype i = kept; i < local - kept; ++i)
        masked[i] = uint('*');
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(masked.constData()), masked.size());
}

void ForgotPassword2ViewController::addRowsBelowEntry(RowStacker &rows)
{
    // Without an address no row is taken from the stacker and m_hintLabel stays null.
    if (m_registerEmail.isEmpty())
        return;
    const style::FormRow st;
    auto *hint = new ui::Label(rows.next(st.height));
    hint->setText(QStringLiteral("提示：%1").arg(maskedEmail(m_registerEmail)));
    hint->setTextAlignment(ui::TextAlignment::Right);
    hint->setFont(ui::Font::systemFontOfSize(st.fontSize));
    hint->setTextColor(Function::getColorForTitle3());
    rows.content()->addSubview(hint);
    m_hintLabel = hint;
}

void ForgotPassword2ViewController::requestSucceeded(const QJsonObject &content)
{
    // Passing this as the delegate brings the click back to alertViewClickedButtonAtIndex.
    auto *alert
        = new ui::AlertView(QStringLiteral("提示"), Json::stringValue(content, QStringLiteral("SuccessMessage")), this,
                            QStringLiteral("返回登录"), {});
    alert->setTag(kSuccessAlertTag);
    alert->show();
}

void ForgotPassword2ViewController::alertViewClickedButtonAtIndex(ui::AlertView *alertView, int buttonIndex)
{
    // Clicks on other alerts can arrive here too, so the base handles the click first and only the
    // tagged alert leaves the screen.
    ForgotPasswordStepViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView && alertView->tag() == kSuccessAlertTag) {
        if (ui::NavigationController *navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    }
}
