// How the logged-in user can sign in, and the app's whole interface to the
// social-login binding endpoint "/api/Mobile_SocialLogin".
#pragma once

#include "app/server/ApiRequest.h"
#include "app/records/Property.h"
#include "app/records/Social.h"

#include <QList>

class UserAccount
{
public:
    static UserAccount initWithAttributes(const QJsonObject &attributes);

    // GET: the account (the account page passes no parameters).
    static void getWithParameters(const QVariantMap &parameters, QObject *context,
                                  ApiRequest::RecordBlock<UserAccount> block);
    // POST, form body {"UsId", "PlatformName"}: binds a social account.
    static void addSocialWithParameters(const QVariantMap &parameters, QObject *context, ApiRequest::ErrorBlock block);
    // DELETE, query {"usid", "platformname"}: unbinds one.
    static void deleteSocialWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::ErrorBlock block);

    ZELVARA_PROPERTY(bool, isPassword, setIsPassword) // "IsPassword": has a password of its own
    ZELVARA_PROPERTY(bool, isEmail, setIsEmail)       // "IsEmail": an e-mail address is bound
    ZELVARA_PROPERTY(QString, email, setEmail)        // "Email"
    ZELVARA_PROPERTY(QString, username, setUsername)  // "Username"
    // "Socials", in reply order; empty stands for "no list".
    ZELVARA_PROPERTY(QList<Social>, socials, setSocials)
};
