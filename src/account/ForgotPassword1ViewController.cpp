/*
 * Configures the shared recovery step for a nickname and adds the link for users who forgot it.
 * The base sends the request; its answer arrives in requestSucceeded, which stops with an alert or
 * goes on. Both ways forward meet in pushStep2, where an empty address means that step 2 has no
 * hint to show.
 */
#include "ForgotPassword1ViewController.h"

#include "ForgotPassword2ViewController.h"

#include "app/util/Function.h"
#include "app/util/Json.h"
#include "app/widgets/FormViews.h"
#include "app/widgets/RowStacker.h"

#include "platform/ui/Button.h"

namespace {

constexpr qreal kLinkWidth = 100;

} // namespace

ForgotPassword1ViewController::ForgotPassword1ViewController(QObject *parent)
    : ForgotPasswordStepViewController({QStringLiteral("昵称："), QStringLiteral("请输入昵称"), kUsernameTag,
                                        kUsernameLimit, ui::KeyboardType::Default, QStringLiteral("昵称不能为空。"),
                                        QStringLiteral("username")},
                                       parent)
{ }

ForgotPassword1ViewController::~ForgotPassword1ViewController() = default;

void ForgotPassword1ViewController::addRowsBelowEntry(RowStacker &rows)
{
    QRectF frame = rows.next(style::FormRow().height);
    // Only the left edge moves, so the link stays aligned right: a row from 10 to 310 becomes 210
    // to 310.
    frame.setLeft(frame.right() - kLinkWidth);
    ui::Button *forgot = FormViews::rightLinkButton(QStringLiteral("忘记昵称?"), frame, rows.content());
    forgot->onTouchUpInside([this] { handleForgotUsernameButtonClickEvent(); });
    m_forgotUsernameButton = forgot;
}

void ForgotPassword1ViewController::requestSucceeded(const QJsonObject &content)
{
    // JSON null and the empty text both mean no address.
    const QString email = Json::stringValue(content, QStringLiteral("Email"));
    if (email.isEmpty()) {
        Function::alert(QStringLiteral("你未绑定邮箱，无法找回密码。"));
        return;
    }
    pushStep2(email);
}

void ForgotPassword1ViewController::handleForgotUsernameButtonClickEvent()
{
    pushStep2(QString());
}

void ForgotPassword1ViewController::pushStep2(const QString &registerEmail)
{
    auto *step2 = new ForgotPassword2ViewController;
    // Must come before the push, because step 2 reads the address while its view loads.
    step2->setRegisterEmail(registerEmail);
    pushScreen(step2, title());
}
