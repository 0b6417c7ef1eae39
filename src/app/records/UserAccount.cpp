#include "app/records/UserAccount.h"

namespace {

const QString kPath = QStringLiteral("/api/Mobile_SocialLogin");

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
