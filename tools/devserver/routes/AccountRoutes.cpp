// The account's routes: login, sign-up, password recovery, social
// bindings, password change and the avatar upload.
#include "DevServer.h"
#include "PasswordSeal.h"
#include "RequestTape.h"

#include <QDate>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

// Platform names a binding may be made with. registerAccount and bindSocial refuse others; login
// and unbindSocial do not consult the set, so an unlisted name there simply matches no binding.
const QSet<QString> kPlatforms = {QStringLiteral("wxsession"), QStringLiteral("qq"), QStringLiteral("sina")};

// Turns an empty string into JSON null. An account signed up through a platform has an empty
// email, so findPassword and readAccount answer null for it instead of "".
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// The seal of a new password, and the check of one given against a seal,
// as the request's tape keeps them: the world's file keeps no password.
QString sealed(const QString &password)
{
    return RequestTape::seal([&password] { return PasswordSeal::seal(password); });
}

// Used where the outcome decides a change to the account, as in modifyPassword. login compares
// with PasswordSeal directly, since it changes no account.
bool passwordHolds(const QString &seal, const QString &password)
{
    return RequestTape::check([&] { return PasswordSeal::matches(seal, password); });
}

} // namespace

// No route here names a fixture, so the handlers ignore their second argument. The Ticket handlers
// that look up r.userId use the account without a null check: they rely on the request having been
// matched to an existing account first, and must not be made Open as they stand.
QList<DevServer::Route> DevServer::accountRoutes()
{
    return {
        {"GET", "/api/Mobile_Login", nullptr, &DevServer::login, Route::Open},
        {"GET", "/api/Mobile_CheckUsernameAndEmail", nullptr, &DevServer::checkUsernameAndEmail, Route::Open},
        {"POST", "/api/Mobile_Register", nullptr, &DevServer::registerAccount, Route::Open},
        {"GET", "/api/mobile_findpassword", nullptr, &DevServer::findPassword, Route::Open},
        {"GET", "/api/Mobile_SocialLogin", nullptr, &DevServer::readAccount, Route::Ticket},
        {"POST", "/api/Mobile_SocialLogin", nullptr, &DevServer::bindSocial, Route::Ticket},
        {"DELETE", "/api/Mobile_SocialLogin", nullptr, &DevServer::unbindSocial, Route::Ticket},
        {"PUT", "/api/Mobile_ModifyPassword", nullptr, &DevServer::modifyPassword, Route::Ticket},
        {"POST", "/api/Mobile_UploadFace", nullptr, &DevServer::uploadFace, Route::Ticket},
    };
}

// Makes the ticket an account keeps from sign-up on. login and modifyPassword hand out the stored
// one and do not make another.
QString DevServer::newTicket() const
{
    // The tape gives a replayed sign-up the ticket the app has stored.
    return RequestTape::ticket([] {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QString ticket = QStringLiteral("dev-");
        // Each word is padded to eight hex digits, so 0x1a2b gives "00001a2b" and a ticket is 4 +
        // 4 * 8 = 36 characters whatever the random values are.
        for (quint32 w : words)
            ticket += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
        return ticket;
    });
}

// Returns the text of the first rule broken, or an empty string when the sign-up may go on. The
// caller must already hold mutex_, because the lookups read the accounts; locking it again in here
// would deadlock. The check route and the registration share this, so they agree on name,
// password, email and birthday.
QString DevServer::signUpProblem(const DevRequest &r, bool social)
{
    const QString username = r.value("username");
    if (username.isEmpty())
        return QStringLiteral("昵称不能为空。");
    // QString counts UTF-16 units: a common Chinese character counts as one, an emoji outside the
    // basic plane as two.
    if (username.size() > 20)
        return QStringLiteral("昵称不能超过20个字。");
    if (accountByName(username))
        return QStringLiteral("该昵称已被注册，请换一个。");
    if (!social) {
        const QString password = r.value("password");
        if (password.isEmpty())
            return QStringLiteral("密码不能为空。");
        if (password.size() < 6)
            return QStringLiteral("密码至少需要6位。");
        const QString email = r.value("email");
        if (email.isEmpty())
            return QStringLiteral("邮箱不能为空。");
        if (!email.contains(QLatin1Char('@')))
            return QStringLiteral("邮箱格式不正确。");
        if (accountByEmail(email))
            return QStringLiteral("该邮箱已被注册，请换一个。");
    }
    // Judged only if sent; registerAccount insists on its presence itself. The parse also refuses
    // impossible days, such as 2023-02-30.
    if (r.has("birthday")) {
        const QString birthday = r.value("birthday");
        if (birthday.isEmpty())
            return QStringLiteral("请选择生日。");
        if (!QDate::fromString(birthday, QStringLiteral("yyyy-MM-dd")).isValid())
            return QStringLiteral("生日格式不正确。");
    }
    return {};
}

// Serves two kinds of login, by platform binding or by nickname and password. An unknown binding
// is a successful reply with IsExist false, not a refusal, so the app can tell it from a faulty
// request.
DevReply DevServer::login(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Either field alone selects the platform login, so half a pair is refused as incomplete
    // instead of falling through to the password login.
    if (r.has("usid") || r.has("platformname")) {
        const QString usId = r.value("usid");
        const QString platform = r.value("platformname");
        if (usId.isEmpty() || platform.isEmpty())
            return DevReply::refuse(QStringLiteral("第三方帐号信息不完整。"));
        const Account *a = accountBySocial(usId, platform);
        if (!a)
            return DevReply::ok(QJsonObject{{"IsExist", false}, {"Ticket", QJsonValue::Null}, {"UserId", 0}});
        return DevReply::ok(QJsonObject{{"IsExist", true}, {"Ticket", a->ticket}, {"UserId", a->id}});
    }

    const QString username = r.value("username");
    const QString password = r.value("password");
    if (username.isEmpty())
        return DevReply::refuse(QStringLiteral("请输入昵称。"));
    if (password.isEmpty())
        return DevReply::refuse(QStringLiteral("请输入密码。"));
    const Account *a = accountByName(username);
    if (!a)
        return DevReply::refuse(QStringLiteral("该昵称不存在。"));
    if (!PasswordSeal::matches(a->password, password))
        return DevReply::refuse(QStringLiteral("密码错误，请重新输入。"));
    return DevReply::ok(QJsonObject{{"Ticket", a->ticket}, {"UserId", a->id}});
}

// Runs the sign-up rules without creating anything. The name is not reserved, so registerAccount
// checks it again. If only one of password and email is sent, this counts as an ordinary sign-up
// and the other is asked for.
DevReply DevServer::checkUsernameAndEmail(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The social sign-up checks only the nickname and the birthday.
    const QString problem = signUpProblem(r, !r.has("password") && !r.has("email"));
    return problem.isEmpty() ? DevReply::ok() : DevReply::refuse(problem);
}

// The lock is held from the first check to the append, so two sign-ups at once cannot both take
// the same nickname, email or binding.
DevReply DevServer::registerAccount(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The mere presence of usid makes this a platform sign-up, which skips the password and email
    // rules. An empty usid is therefore refused below and not treated as an ordinary sign-up.
    const bool social = r.has("usid");
    const QString problem = signUpProblem(r, social);
    if (!problem.isEmpty())
        return DevReply::refuse(problem);
    if (social) {
        if (r.value("usid").isEmpty() || !kPlatforms.contains(r.value("platformname")))
            return DevReply::refuse(QStringLiteral("第三方帐号信息不完整。"));
        if (accountBySocial(r.value("usid"), r.value("platformname")))
            return DevReply::refuse(QStringLiteral("该第三方帐号已注册，请直接登录。"));
    }
    if (!r.has("birthday"))
        return DevReply::refuse(QStringLiteral("请选择生日。"));
    if (r.value("area1").isEmpty() || r.value("area2").isEmpty())
        return DevReply::refuse(QStringLiteral("请选择地区。"));
    const QString sex = r.value("sex");
    if (sex != QStringLiteral("女") && sex != QStringLiteral("男"))
        return DevReply::refuse(QStringLiteral("请选择性别。"));
    bool ok = false;
    // Both ends of the range are accepted, here 50 and 200. Text that is no number leaves ok
    // false; the weight below sets ok anew.
    const double height = r.value("height").toDouble(&ok);
    if (!ok || height < 50 || height > 200)
        return DevReply::refuse(QStringLiteral("身高不正确。"));
    const double weight = r.value("weight").toDouble(&ok);
    if (!ok || weight < 0 || weight > 200)
        return DevReply::refuse(QStringLiteral("体重不正确。"));

    Account a;
    // Every refusal comes before this point, so a refused sign-up uses up no account id and makes
    // no ticket.
    a.id = nextAccountId_++;
    a.username = r.value("username");
    // An empty password marks an account that has none. readAccount reports it as IsPassword
    // false, modifyPassword then asks for no old one, and unbindSocial protects the last binding.
    a.password = social ? QString() : sealed(r.value("password"));
    a.email = social ? QString() : r.value("email");
    a.ticket = newTicket();
    a.stateFixture = QString::fromLatin1(kNewUserState);
    a.joinDatetime = now();
    a.sex = sex;
    a.birthday = r.value("birthday");
    a.area1 = r.value("area1");
    a.area2 = r.value("area2");
    a.height = height;
    a.weight = weight;
    if (social)
        a.socials.append({nextSocialId_++, r.value("usid"), r.value("platformname"), now()});
    accounts_.append(a);
    return DevReply::ok(QJsonObject{{"Ticket", a.ticket}, {"UserId", a.id}});
}

// Answers in two steps: a nickname gives the account's email, an email gives the notice text. The
// nickname wins if both are sent. No mail is sent from here and the account stays unchanged.
DevReply DevServer::findPassword(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (r.has("username")) {
        if (r.value("username").isEmpty())
            return DevReply::refuse(QStringLiteral("请输入昵称。"));
        const Account *a = accountByName(r.value("username"));
        if (!a)
            return DevReply::refuse(QStringLiteral("该昵称不存在。"));
        return DevReply::ok(QJsonObject{{"Email", textOrNull(a->email)}});
    }
    if (r.has("email")) {
        const QString email = r.value("email");
        if (email.isEmpty())
            return DevReply::refuse(QStringLiteral("请输入邮箱。"));
        if (!accountByEmail(email))
            return DevReply::refuse(QStringLiteral("该邮箱没有绑定任何帐号。"));
        return DevReply::ok(QJsonObject{
            {"SuccessMessage",
             QStringLiteral("重置密码的邮件已发送到 %1，请在24小时内登录邮箱按提示设置新密码。").arg(email)}});
    }
    return DevReply::refuse(QStringLiteral("请输入昵称或邮箱。"));
}

// Reports whether a password and an email are set, without giving out the seal.
DevReply DevServer::readAccount(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Account *a = accountById(r.userId);
    QJsonArray socials;
    for (const Social &s : a->socials)
        socials.append(QJsonObject{{"Id", s.id},
                                   {"UsId", s.usId},
                                   {"PlatformName", s.platformName},
                                   {"Datetime", s.datetime},
                                   {"From", 1},
                                   {"UserId", a->id}});
    return DevReply::ok(QJsonObject{{"IsPassword", !a->password.isEmpty()},
                                    {"IsEmail", !a->email.isEmpty()},
                                    {"Email", textOrNull(a->email)},
                                    {"Username", a->username},
                                    {"Socials", socials}});
}

// The request's own fields are checked before locking, as they need no shared state.
DevReply DevServer::bindSocial(const DevRequest &r, const QJsonObject &)
{
    const QString usId = r.value("UsId");
    const QString platform = r.value("PlatformName");
    if (usId.isEmpty() || platform.isEmpty())
        return DevReply::refuse(QStringLiteral("第三方帐号信息不完整。"));
    if (!kPlatforms.contains(platform))
        return DevReply::refuse(QStringLiteral("不支持的第三方平台。"));
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    const Account *owner = accountBySocial(usId, platform);
    // The owner may be the caller herself: binding the same pair again is allowed and renews its
    // id and time. The check must stay ahead of the erase, so that a refusal leaves her old
    // binding in place.
    if (owner && owner->id != a->id)
        return DevReply::refuse(QStringLiteral("该帐号已绑定其他用户。"));
    // One account per platform: a new binding replaces the old one.
    a->socials.erase(std::remove_if(a->socials.begin(), a->socials.end(),
                                    [&](const Social &s) { return s.platformName == platform; }),
                     a->socials.end());
    a->socials.append({nextSocialId_++, usId, platform, now()});
    return DevReply::ok();
}

DevReply DevServer::unbindSocial(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    const QString usId = r.value("usid");
    const QString platform = r.value("platformname");
    // The binding is found by user id and platform together, not by the Id that readAccount lists.
    const auto found = std::find_if(a->socials.begin(), a->socials.end(),
                                    [&](const Social &s) { return s.usId == usId && s.platformName == platform; });
    if (found == a->socials.end())
        return DevReply::refuse(QStringLiteral("未绑定该帐号。"));
    // Without a password the last binding is the only way back in.
    if (a->password.isEmpty() && a->socials.size() == 1)
        return DevReply::refuse(QStringLiteral("请先设置密码，再解除绑定。"));
    // With two bindings and no password, the first can go and the second is then held. Nothing may
    // change the list between the search and this line, or the iterator would no longer be valid.
    a->socials.erase(found);
    return DevReply::ok();
}

// Changes the password, or sets the first one for an account signed up through a platform. The
// ticket stays the same, so logins already made keep working.
DevReply DevServer::modifyPassword(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    if (!a->password.isEmpty() && !passwordHolds(a->password, r.value("OldPassword")))
        return DevReply::refuse(QStringLiteral("旧密码不正确。"));
    const QString password = r.value("NewPassword");
    if (password.isEmpty())
        return DevReply::refuse(QStringLiteral("新密码不能为空。"));
    // The same minimum as in signUpProblem; change both together.
    if (password.size() < 6)
        return DevReply::refuse(QStringLiteral("密码至少需要6位。"));
    a->password = sealed(password);
    return DevReply::ok(QJsonObject{{"Ticket", a->ticket}, {"UserId", a->id}});
}

DevReply DevServer::uploadFace(const DevRequest &r, const QJsonObject &)
{
    const DevRequest::File *file = r.file(QStringLiteral("file"));
    if (!file || file->data.isEmpty())
        return DevReply::refuse(QStringLiteral("请选择要上传的头像。"));
    // Exactly 2 MB, 2097152 bytes, still passes.
    if (file->data.size() > 2 * 1024 * 1024)
        return DevReply::refuse(QStringLiteral("头像图片不能超过2MB。"));
    // Only what the server can show again as a picture is kept.
    QString suffix;
    // The type is read from the leading bytes, not from the name or type the app sent, and it also
    // decides the suffix of the stored path.
    if (file->data.startsWith("\xFF\xD8\xFF"))
        suffix = QStringLiteral("jpg");
    else if (file->data.startsWith("\x89PNG\r\n\x1a\n"))
        suffix = QStringLiteral("png");
    else
        return DevReply::refuse(QStringLiteral("头像只支持JPG或PNG图片。"));

    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    // The serial is shared by all accounts and grows with each attempt, so a new avatar never
    // reuses an earlier path of the run. With faceSerial_ at 4, a PNG from account 10086 becomes
    // face-10086-5.png.
    const QString path = QStringLiteral("/images/upload/face-%1-%2.%3").arg(a->id).arg(++faceSerial_).arg(suffix);
    // The picture is stored before the account points to it, so a failure leaves the old avatar in
    // use and only skips a serial number.
    if (!keepPhoto(path, file->data))
        return DevReply::refuse(QStringLiteral("服务器无法保存这次更改，请稍后再试。"), 0, 500);
    a->face = path;
    a->sFace = path;
    // Added once only, so further uploads do not repeat the entry.
    if (!a->clearedRedPoints.contains(QStringLiteral("上传头像")))
        a->clearedRedPoints.append(QStringLiteral("上传头像"));
    // The account keeps the bare path and the address is put in front only in the reply, because
    // the port can differ from run to run.
    return DevReply::ok(QJsonObject{{"Face", baseUrl() + path}, {"SFace", baseUrl() + path}});
}
