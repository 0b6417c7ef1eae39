/*
 * Turns the account reply into a record and sends the account requests. Each request method only
 * picks the verb and path, then passes parameters, context and block on to ApiRequest; no state is
 * kept between calls. Requests that matter only for success or refusal go through sendChange with
 * an ErrorBlock, while those that bring back data go through sendRecord, which is told the type to
 * build.
 */
#include "app/records/UserAccount.h"

namespace {

// Reading, binding and unbinding share this path and are told apart by the verb, so a change here
// moves all three.
const QString kPath = QStringLiteral("/api/Mobile_SocialLogin");
const QString kLoginPath = QStringLiteral("/api/Mobile_Login");
const QString kRegisterPath = QStringLiteral("/api/Mobile_Register");
const QString kCheckPath = QStringLiteral("/api/Mobile_CheckUsernameAndEmail");
// Spelled in lower case unlike the others; URL paths are case-sensitive, so keep it exactly as it
// is.
const QString kFindPasswordPath = QStringLiteral("/api/mobile_findpassword");

} // namespace

UserAccount UserAccount::initWithAttributes(const QJsonObject &attributes)
{
    UserAccount r;
    r.setIsPassword(Json::boolValue(attributes, QStringLiteral("IsPassword")));
    r.setIsEmail(Json::boolValue(attributes, QStringLiteral("IsEmail")));
    r.setEmail(Json::stringValue(attributes, QStringLiteral("Email")));
    r.setUsername(Json::stringValue(attributes, QStringLiteral("Username")));
    r.setSocials(Json::list<Social>(attributes, QStringLiteral("Socials")));
    return r;
}

void UserAccount::getWithParameters(const QVariantMap &parameters, QObject *context,
                                    ApiRequest::RecordBlock<UserAccount> block)
{
    ApiRequest::sendRecord<UserAccount>(ApiRequest::Method::Get, kPath, parameters, context, std::move(block));
}

void UserAccount::addSocialWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Post, kPath, parameters, context, std::move(block));
}

void UserAccount::deleteSocialWithParameters(const QVariantMap &parameters, QObject *context,
                                             ApiRequest::ErrorBlock block)
{
    ApiRequest::sendChange(ApiRequest::Method::Delete, kPath, parameters, context, std::move(block));
}

void UserAccount::loginWithParameters(const QVariantMap &parameters, QObject *context,
                                      ApiRequest::RecordBlock<QJsonObject> block)
{
    // Handed over as a raw object because the login fields (such as "Ticket") are not ones that
    // initWithAttributes reads.
    ApiRequest::sendRecord<QJsonObject>(ApiRequest::Method::Get, kLoginPath, parameters, context, std::move(block));
}

void UserAccount::registerWithParameters(const QVariantMap &parameters, QObject *context,
                                         ApiRequest::RecordBlock<QJsonObject> block)
{
    ApiRequest::sendRecord<QJsonObject>(ApiRequest::Method::Post, kRegisterPath, parameters, context, std::move(block));
}

void UserAccount::checkUsernameAndEmailWithParameters(const QVariantMap &parameters, QObject *context,
                                                      ApiRequest::ErrorBlock block)
{
    // Goes through sendChange although it is a GET: there is no record to build, only an
    // acceptance or a refusal to report.
    ApiRequest::sendChange(ApiRequest::Method::Get, kCheckPath, parameters, context, std::move(block));
}

void UserAccount::findPasswordWithParameters(const QVariantMap &parameters, QObject *context,
                                             ApiRequest::RecordBlock<QJsonObject> block)
{
    // The reply has two possible shapes, so the block gets the raw object and has to look for the
    // key that is there.
    ApiRequest::sendRecord<QJsonObject>(ApiRequest::Method::Get, kFindPasswordPath, parameters, context,
                                        std::move(block));
}
