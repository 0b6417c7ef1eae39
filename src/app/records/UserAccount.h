// How the logged-in user can sign in, and the account endpoints: the
// social-login binding "/api/Mobile_SocialLogin", logging in, signing up and
// recovering a password.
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

    // GET "/api/Mobile_Login", query {"username", "password"} or {"usid",
    // "platformname"}: the login's "Content" ("Ticket", "UserId", "IsExist").
    static void loginWithParameters(const QVariantMap &parameters, QObject *context,
                                    ApiRequest::RecordBlock<QJsonObject> block);
    // POST "/api/Mobile_Register", the sign-up record as form body: the new
    // account's login "Content".
    static void registerWithParameters(const QVariantMap &parameters, QObject *context,
                                       ApiRequest::RecordBlock<QJsonObject> block);
    // GET "/api/Mobile_CheckUsernameAndEmail": whether a sign-up's entries
    // are acceptable (a refusal says why not).
    static void checkUsernameAndEmailWithParameters(const QVariantMap &parameters, QObject *context,
                                                    ApiRequest::ErrorBlock block);
    // GET "/api/mobile_findpassword", query {"username"} or {"email"}: the
    // bound "Email", or the "SuccessMessage" of the mail sent.
    static void findPasswordWithParameters(const QVariantMap &parameters, QObject *context,
                                           ApiRequest::RecordBlock<QJsonObject> block);

    ZELVARA_PROPERTY(bool, isPassword, setIsPassword) // "IsPassword": has a password of its own
    ZELVARA_PROPERTY(bool, isEmail, setIsEmail)       // "IsEmail": an e-mail address is bound
    ZELVARA_PROPERTY(QString, email, setEmail)        // "Email"
    ZELVARA_PROPERTY(QString, username, setUsername)  // "Username"
    // "Socials", in reply order; empty stands for "no list".
    ZELVARA_PROPERTY(QList<Social>, socials, setSocials)
};
