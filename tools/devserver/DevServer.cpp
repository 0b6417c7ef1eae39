#include "DevServer.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/socket.h>

namespace {

const char kNewUserState[] = "Mobile_ReadUserInfo_NewUser.json";
const QSet<QString> kPlatforms = {QStringLiteral("wxsession"), QStringLiteral("qq"), QStringLiteral("sina")};

QString fromStd(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string toStd(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// application/x-www-form-urlencoded, UTF-8, "+" for a blank.
void decodeForm(const QByteArray &text, QMap<QString, QString> &into)
{
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        key.replace('+', ' ');
        value.replace('+', ' ');
        into.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
}

// A request path as it may appear in the log: printable, bounded.
std::string loggable(const std::string &path)
{
    std::string out;
    for (char c : path.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (path.size() > 200)
        out += "...";
    return out;
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

// ---- Requests and replies ---------------------------------------------------

const DevRequest::File *DevRequest::file(const QString &name) const
{
    for (const File &f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

DevReply DevReply::json(const QJsonObject &object, int status)
{
    DevReply r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

DevReply DevReply::ok(const QJsonValue &content)
{
    return json(QJsonObject{{"Result", true}, {"Content", content}});
}

DevReply DevReply::refuse(const QString &message, int errorType, int status)
{
    return json(
        QJsonObject{{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", message}, {"ErrorType", errorType}}}},
        status);
}

// ---- The route table --------------------------------------------------------
//
// One line per method and path. A route names the fixture file it answers
// from (under fixtures/, fixed here, never taken from the request) and/or a
// handler; a route without a handler sends its fixture as it is. Ticket
// routes answer "ErrorType" 1 unless "Authorization" holds a known ticket.

struct DevServer::Route
{
    using Handler = DevReply (DevServer::*)(const DevRequest &, const QJsonObject &);
    enum Access { Open, Ticket };

    const char *method;
    const char *path;
    const char *fixture;
    Handler handler;
    Access access;

    static const Route table[];
};

const DevServer::Route DevServer::Route::table[] = {
    // Main API: launch and user state.
    {"GET", "/api/Mobile_DefaultTextAndImage", "Mobile_DefaultTextAndImage.json", nullptr, Open},
    {"GET", "/api/Mobile_ReadUserInfo", "Mobile_ReadUserInfo.json", &DevServer::readUserInfo, Ticket},
    {"PUT", "/api/Mobile_ReadUserInfo", nullptr, &DevServer::updateUserInfo, Ticket},
    {"POST", "/api/Mobile_RedPointNotice", nullptr, &DevServer::redPointNotice, Ticket},
    // Main API: account.
    {"GET", "/api/Mobile_Login", nullptr, &DevServer::login, Open},
    {"GET", "/api/Mobile_CheckUsernameAndEmail", nullptr, &DevServer::checkUsernameAndEmail, Open},
    {"POST", "/api/Mobile_Register", nullptr, &DevServer::registerAccount, Open},
    {"GET", "/api/mobile_findpassword", nullptr, &DevServer::findPassword, Open},
    {"GET", "/api/Mobile_SocialLogin", nullptr, &DevServer::readAccount, Ticket},
    {"POST", "/api/Mobile_SocialLogin", nullptr, &DevServer::bindSocial, Ticket},
    {"DELETE", "/api/Mobile_SocialLogin", nullptr, &DevServer::unbindSocial, Ticket},
    {"PUT", "/api/Mobile_ModifyPassword", nullptr, &DevServer::modifyPassword, Ticket},
    {"POST", "/api/Mobile_UploadFace", nullptr, &DevServer::uploadFace, Ticket},
    // Fallback notice server.
    {"GET", "/api/notice", "notice.json", nullptr, Open},
    // Shop server.
    {"GET", "/api/ZelvaraProduct", "ZelvaraProduct.json", nullptr, Open},
    {"POST", "/api/ZelvaraCreateOrder", "ZelvaraProduct.json", &DevServer::createOrder, Open},
    {"GET", "/api/ZelvaraCheckOrder", "ZelvaraCheckOrder.json", &DevServer::checkOrder, Open},
    // Pages of the main site.
    {"GET", "/mobile/appdownload", "appdownload.html", nullptr, Open},
};

// ---- Server -----------------------------------------------------------------

DevServer::DevServer(const QString &fixturesDir, const QHash<QString, QByteArray> &pictures)
    : fixturesDir_(fixturesDir), http_(std::make_unique<httplib::Server>()), pictures_(pictures)
{
    auto entry = [this](const httplib::Request &req, httplib::Response &res) { serve(req, res); };
    http_->Get(".*", entry);
    http_->Post(".*", entry);
    http_->Put(".*", entry);
    http_->Delete(".*", entry);
    http_->set_payload_max_length(4 * 1024 * 1024);
    // Short keep-alive so that stopping never waits long for an idle client.
    http_->set_keep_alive_timeout(1);
    // The library's default adds SO_REUSEPORT, which would let a second
    // devserver share the port and take half the requests; a taken port must
    // be an error instead.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

DevServer::~DevServer()
{
    stop();
}

bool DevServer::prepare(QString *error)
{
    if (!QDir(fixturesDir_).exists()) {
        *error = QStringLiteral("fixtures folder not found: %1").arg(fixturesDir_);
        return false;
    }
    for (const Route &route : Route::table) {
        if (!route.fixture)
            continue;
        QString problem;
        if (QString::fromLatin1(route.fixture).endsWith(QLatin1String(".html")))
            fixtureText(QString::fromLatin1(route.fixture), &problem);
        else
            fixture(QString::fromLatin1(route.fixture), &problem);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    return loadAccounts(error);
}

int DevServer::bind(int port)
{
    // Loopback only: this server holds demo passwords and answers anyone.
    if (port == 0)
        port_ = http_->bind_to_any_port("127.0.0.1");
    else
        port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
    return port_;
}

bool DevServer::run()
{
    return port_ > 0 && http_->listen_after_bind();
}

void DevServer::stop()
{
    if (http_)
        http_->stop();
}

QString DevServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void DevServer::serve(const httplib::Request &req, httplib::Response &res)
{
    DevRequest r;
    r.method = QByteArray::fromStdString(req.method);
    r.path = fromStd(req.path);
    for (const auto &[key, value] : req.params)
        r.params.insert(fromStd(key), fromStd(value));
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        decodeForm(QByteArray::fromStdString(req.body), r.params);
    for (const auto &[name, part] : req.files)
        r.files.append({fromStd(name), fromStd(part.filename), QByteArray::fromStdString(part.content_type),
                        QByteArray::fromStdString(part.content)});
    r.ticket = fromStd(req.get_header_value("Authorization"));

    const DevReply reply = handle(std::move(r));
    // Method and path only: queries and bodies carry passwords, headers
    // tickets. Written before the reply goes out, so it is never lost.
    const std::string time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
    std::printf("%s %s %s -> %d\n", time.c_str(), loggable(req.method).c_str(), loggable(req.path).c_str(),
                reply.status);
    std::fflush(stdout);

    res.status = reply.status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(toStd(reply.body), reply.contentType.constData());
}

DevReply DevServer::handle(DevRequest r)
{
    if (r.path.startsWith(QLatin1String("/images/"))) {
        if (r.method != "GET")
            return DevReply::refuse(QStringLiteral("不支持的请求方法。"), 0, 405);
        return picture(r.path);
    }

    const Route *match = nullptr;
    bool pathKnown = false;
    for (const Route &route : Route::table) {
        if (r.path != QLatin1String(route.path))
            continue;
        pathKnown = true;
        if (r.method == route.method) {
            match = &route;
            break;
        }
    }
    // The real servers are ASP.NET-style: an unknown path is a 404 and a known
    // path with another verb a 405, both before any envelope logic.
    if (!match && pathKnown)
        return DevReply::refuse(QStringLiteral("不支持的请求方法：%1 %2").arg(QString::fromLatin1(r.method), r.path), 0,
                                405);
    if (!match)
        return DevReply::refuse(
            QStringLiteral("开发服务器没有这个接口：%1 %2").arg(QString::fromLatin1(r.method), r.path), 0, 404);

    if (match->access == Route::Ticket) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Account *owner = accountByTicket(r.ticket);
        if (!owner)
            return DevReply::refuse(QStringLiteral("您的登录已失效，请重新登录。"), 1);
        r.userId = owner->id;
    }

    QJsonObject fx;
    if (match->fixture) {
        const QString name = QString::fromLatin1(match->fixture);
        QString error;
        if (name.endsWith(QLatin1String(".html"))) {
            DevReply page;
            page.contentType = "text/html; charset=utf-8";
            page.body = fixtureText(name, &error);
            return error.isEmpty() ? page : DevReply::refuse(error, 0, 500);
        }
        fx = fixture(name, &error);
        if (!error.isEmpty())
            return DevReply::refuse(error, 0, 500);
    }
    if (!match->handler)
        return DevReply::json(fx);
    return (this->*(match->handler))(r, fx);
}

DevReply DevServer::picture(const QString &path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The path is only a key of the pictures drawn or uploaded in this run.
    const auto found = pictures_.constFind(path);
    if (found == pictures_.constEnd())
        return DevReply::refuse(QStringLiteral("没有这张图片。"), 0, 404);
    DevReply r;
    r.contentType = path.endsWith(QLatin1String(".jpg")) ? "image/jpeg" : "image/png";
    r.body = found.value();
    return r;
}

// ---- Fixtures and accounts --------------------------------------------------

QByteArray DevServer::fixtureText(const QString &name, QString *error) const
{
    QFile file(fixturesDir_ + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: %1").arg(name);
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("{{BASE}}"), baseUrl());
    // {{DAY+N}} / {{DAY-N}}: today moved by N days, "yyyy-MM-dd", so plans
    // and posts stay current whatever day the server runs.
    static const QRegularExpression day(QStringLiteral("\\{\\{DAY([+-]\\d+)\\}\\}"));
    const QDate today = QDate::currentDate();
    QString out;
    qsizetype last = 0;
    for (auto it = day.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += today.addDays(m.captured(1).toInt()).toString(QStringLiteral("yyyy-MM-dd"));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

QJsonObject DevServer::fixture(const QString &name, QString *error) const
{
    const QByteArray text = fixtureText(name, error);
    if (!error->isEmpty())
        return {};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (!doc.isObject()) {
        *error = QStringLiteral("fixture %1 is not a JSON object: %2 at %3")
                     .arg(name, parse.errorString())
                     .arg(parse.offset);
        return {};
    }
    return doc.object();
}

bool DevServer::loadAccounts(QString *error)
{
    QFile file(fixturesDir_ + QStringLiteral("/accounts.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: accounts.json");
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray()) {
        *error = QStringLiteral("accounts.json is not a JSON array");
        return false;
    }
    static const QRegularExpression fixtureName(QStringLiteral("^[A-Za-z0-9_]+\\.json$"));
    QList<Account> accounts;
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject o = item.toObject();
        Account a;
        a.id = o.value("Id").toInt();
        a.username = o.value("Username").toString();
        a.password = o.value("Password").toString();
        a.email = o.value("Email").toString();
        a.ticket = o.value("Ticket").toString();
        a.stateFixture = o.value("UserState").toString();
        a.joinDatetime = o.value("JoinDatetime").toString();
        a.sex = o.value("Sex").toString();
        a.birthday = o.value("Birthday").toString();
        a.area1 = o.value("Area1").toString();
        a.area2 = o.value("Area2").toString();
        a.height = o.value("Height").toDouble();
        a.weight = o.value("Weight").toDouble();
        for (const QJsonValue &s : o.value("Socials").toArray()) {
            const QJsonObject so = s.toObject();
            a.socials.append({so.value("Id").toInt(), so.value("UsId").toString(), so.value("PlatformName").toString(),
                              so.value("Datetime").toString()});
        }
        if (a.id <= 0 || a.username.isEmpty() || a.ticket.isEmpty() || !fixtureName.match(a.stateFixture).hasMatch()) {
            *error = QStringLiteral("accounts.json: an account needs Id, Username, Ticket and UserState");
            return false;
        }
        QString problem;
        fixture(a.stateFixture, &problem);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
        accounts.append(a);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_ = accounts;
    return true;
}

DevServer::Account *DevServer::accountById(int id)
{
    for (Account &a : accounts_)
        if (a.id == id)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountByTicket(const QString &ticket)
{
    if (ticket.isEmpty())
        return nullptr;
    for (Account &a : accounts_)
        if (a.ticket == ticket)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountByName(const QString &username)
{
    for (Account &a : accounts_)
        if (a.username == username)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountByEmail(const QString &email)
{
    for (Account &a : accounts_)
        if (!a.email.isEmpty() && a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountBySocial(const QString &usId, const QString &platformName)
{
    for (Account &a : accounts_)
        for (const Social &s : a.socials)
            if (s.usId == usId && s.platformName == platformName)
                return &a;
    return nullptr;
}

QString DevServer::newTicket() const
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString ticket = QStringLiteral("dev-");
    for (quint32 w : words)
        ticket += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return ticket;
}

QString DevServer::signUpProblem(const DevRequest &r, bool social)
{
    const QString username = r.value("username");
    if (username.isEmpty())
        return QStringLiteral("昵称不能为空。");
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
    if (r.has("birthday")) {
        const QString birthday = r.value("birthday");
        if (birthday.isEmpty())
            return QStringLiteral("请选择生日。");
        if (!QDate::fromString(birthday, QStringLiteral("yyyy-MM-dd")).isValid())
            return QStringLiteral("生日格式不正确。");
    }
    return {};
}

// ---- Handlers: launch and user state ------------------------------------------

DevReply DevServer::readUserInfo(const DevRequest &r, const QJsonObject &)
{
    Account a;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        a = *accountById(r.userId);
    }
    QString error;
    QJsonObject reply = fixture(a.stateFixture, &error);
    if (!error.isEmpty())
        return DevReply::refuse(error, 0, 500);

    // The fixture is the user's look; what the account changed in this run
    // (profile, avatar, cleared red points) is laid over it.
    QJsonObject content = reply.value("Content").toObject();
    QJsonObject info = content.value("UserInfo").toObject();
    QJsonObject base = info.value("UserBase").toObject();
    QJsonObject body = info.value("NewBodyParam").toObject();
    info["Id"] = a.id;
    base["Id"] = a.id;
    base["Username"] = a.username;
    if (!a.sex.isEmpty())
        base["Sex"] = a.sex;
    if (!a.face.isEmpty()) {
        base["Face"] = baseUrl() + a.face;
        base["SFace"] = baseUrl() + a.sFace;
    }
    if (!a.birthday.isEmpty())
        info["Birthday"] = a.birthday + QStringLiteral("T00:00:00");
    if (!a.area1.isEmpty())
        info["Area1"] = a.area1;
    if (!a.area2.isEmpty())
        info["Area2"] = a.area2;
    if (!a.joinDatetime.isEmpty())
        info["JoinDatetime"] = a.joinDatetime;
    if (a.height > 0)
        body["Shengao"] = a.height;
    if (a.weight > 0)
        body["Weight"] = a.weight;
    info["UserBase"] = base;
    info["NewBodyParam"] = body;
    content["UserInfo"] = info;

    QJsonArray notices;
    for (const QJsonValue &n : content.value("RedPointNotices").toArray())
        if (!a.clearedRedPoints.contains(n.toObject().value("Name").toString()))
            notices.append(n);
    content["RedPointNotices"] = notices;

    reply["Content"] = content;
    return DevReply::json(reply);
}

DevReply DevServer::updateUserInfo(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);

    // Check everything first, so a refused edit changes nothing.
    if (r.has("Email")) {
        const QString email = r.value("Email");
        if (email.isEmpty())
            return DevReply::refuse(QStringLiteral("邮箱不能为空。"));
        if (!email.contains(QLatin1Char('@')))
            return DevReply::refuse(QStringLiteral("邮箱格式不正确。"));
        const Account *other = accountByEmail(email);
        if (other && other->id != a->id)
            return DevReply::refuse(QStringLiteral("该邮箱已被其他帐号绑定。"));
    }
    if (r.has("Sex") && r.value("Sex") != QStringLiteral("女") && r.value("Sex") != QStringLiteral("男"))
        return DevReply::refuse(QStringLiteral("性别只能是女或男。"));
    if (r.has("Birthday") && !QDate::fromString(r.value("Birthday"), QStringLiteral("yyyy-MM-dd")).isValid())
        return DevReply::refuse(QStringLiteral("生日格式不正确。"));
    bool heightOk = true;
    const double height = r.value("Height").toDouble(&heightOk);
    if (r.has("Height") && (!heightOk || height < 50 || height > 250))
        return DevReply::refuse(QStringLiteral("身高不正确。"));

    if (r.has("Email"))
        a->email = r.value("Email");
    if (r.has("Sex"))
        a->sex = r.value("Sex");
    if (r.has("Birthday"))
        a->birthday = r.value("Birthday");
    if (r.has("Area1"))
        a->area1 = r.value("Area1");
    if (r.has("Area2"))
        a->area2 = r.value("Area2");
    if (r.has("Height"))
        a->height = height;
    return DevReply::ok();
}

DevReply DevServer::redPointNotice(const DevRequest &r, const QJsonObject &)
{
    QStringList names;
    for (const QString &name : r.value("Names").split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    if (names.isEmpty())
        return DevReply::refuse(QStringLiteral("缺少要清除的提醒名称。"));
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    for (const QString &name : names)
        if (!a->clearedRedPoints.contains(name))
            a->clearedRedPoints.append(name);
    return DevReply::ok();
}

// ---- Handlers: account ----------------------------------------------------------

DevReply DevServer::login(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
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
    if (a->password.isEmpty() || a->password != password)
        return DevReply::refuse(QStringLiteral("密码错误，请重新输入。"));
    return DevReply::ok(QJsonObject{{"Ticket", a->ticket}, {"UserId", a->id}});
}

DevReply DevServer::checkUsernameAndEmail(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The social sign-up checks only the nickname and the birthday.
    const QString problem = signUpProblem(r, !r.has("password") && !r.has("email"));
    return problem.isEmpty() ? DevReply::ok() : DevReply::refuse(problem);
}

DevReply DevServer::registerAccount(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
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
    const double height = r.value("height").toDouble(&ok);
    if (!ok || height < 50 || height > 200)
        return DevReply::refuse(QStringLiteral("身高不正确。"));
    const double weight = r.value("weight").toDouble(&ok);
    if (!ok || weight < 0 || weight > 200)
        return DevReply::refuse(QStringLiteral("体重不正确。"));

    Account a;
    a.id = nextAccountId_++;
    a.username = r.value("username");
    a.password = social ? QString() : r.value("password");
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
    const auto found = std::find_if(a->socials.begin(), a->socials.end(),
                                    [&](const Social &s) { return s.usId == usId && s.platformName == platform; });
    if (found == a->socials.end())
        return DevReply::refuse(QStringLiteral("未绑定该帐号。"));
    // Without a password the last binding is the only way back in.
    if (a->password.isEmpty() && a->socials.size() == 1)
        return DevReply::refuse(QStringLiteral("请先设置密码，再解除绑定。"));
    a->socials.erase(found);
    return DevReply::ok();
}

DevReply DevServer::modifyPassword(const DevRequest &r, const QJsonObject &)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    if (!a->password.isEmpty() && r.value("OldPassword") != a->password)
        return DevReply::refuse(QStringLiteral("旧密码不正确。"));
    const QString password = r.value("NewPassword");
    if (password.isEmpty())
        return DevReply::refuse(QStringLiteral("新密码不能为空。"));
    if (password.size() < 6)
        return DevReply::refuse(QStringLiteral("密码至少需要6位。"));
    a->password = password;
    return DevReply::ok(QJsonObject{{"Ticket", a->ticket}, {"UserId", a->id}});
}

DevReply DevServer::uploadFace(const DevRequest &r, const QJsonObject &)
{
    const DevRequest::File *file = r.file(QStringLiteral("file"));
    if (!file || file->data.isEmpty())
        return DevReply::refuse(QStringLiteral("请选择要上传的头像。"));
    if (file->data.size() > 2 * 1024 * 1024)
        return DevReply::refuse(QStringLiteral("头像图片不能超过2MB。"));
    // Only what the server can show again as a picture is kept.
    QString suffix;
    if (file->data.startsWith("\xFF\xD8\xFF"))
        suffix = QStringLiteral("jpg");
    else if (file->data.startsWith("\x89PNG\r\n\x1a\n"))
        suffix = QStringLiteral("png");
    else
        return DevReply::refuse(QStringLiteral("头像只支持JPG或PNG图片。"));

    std::lock_guard<std::mutex> lock(mutex_);
    Account *a = accountById(r.userId);
    const QString path = QStringLiteral("/images/upload/face-%1-%2.%3").arg(a->id).arg(++faceSerial_).arg(suffix);
    pictures_.insert(path, file->data);
    a->face = path;
    a->sFace = path;
    if (!a->clearedRedPoints.contains(QStringLiteral("上传头像")))
        a->clearedRedPoints.append(QStringLiteral("上传头像"));
    return DevReply::ok(QJsonObject{{"Face", baseUrl() + path}, {"SFace", baseUrl() + path}});
}

// ---- Handlers: shop ---------------------------------------------------------------

DevReply DevServer::createOrder(const DevRequest &r, const QJsonObject &productFixture)
{
    const QJsonObject product = productFixture.value("Content").toObject();
    bool ok = false;
    const int productId = r.value("productId").toInt(&ok);
    if (!ok || productId != product.value("Id").toInt())
        return DevReply::refuse(QStringLiteral("商品不存在或已下架。"));
    const int number = r.value("Number").toInt(&ok);
    if (!ok || number < 1 || number > 99)
        return DevReply::refuse(QStringLiteral("购买数量不正确。"));
    if (r.value("Name").isEmpty())
        return DevReply::refuse(QStringLiteral("请填写收货人姓名"));
    if (r.value("Phone").size() < 8)
        return DevReply::refuse(QStringLiteral("请填写收货人手机号码"));
    if (r.value("Address").size() < 5)
        return DevReply::refuse(QStringLiteral("请填写详细的收货地址"));

    const double price = product.value("Price").toDouble();
    const double pay = std::round((price * number + product.value("PostagePrice").toDouble()) * 100) / 100;
    std::lock_guard<std::mutex> lock(mutex_);
    const int serial = ++orderSerial_;
    const QString orderNumber = QStringLiteral("ZV%1%2")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                                    .arg(serial % 1000, 3, 10, QLatin1Char('0'));
    const QJsonObject order{
        {"Id", 70000 + serial},
        {"OrderNumber", orderNumber},
        {"OrderPrice", pay},
        {"BuyDatetime", now()},
        {"OrderState", 1},
        {"Name", r.value("Name")},
        {"Phone", r.value("Phone")},
        {"Address", r.value("Address")},
        {"UserNotes", r.value("UserNotes")},
        {"ExpressNumber", QJsonValue::Null},
        {"OrderItems",
         QJsonArray{QJsonObject{{"Title", product.value("Title")}, {"Number", number}, {"Price", price}}}},
    };
    orders_.prepend(order);
    return DevReply::ok(QJsonObject{{"OrderNumber", orderNumber}, {"PayPrice", pay}});
}

DevReply DevServer::checkOrder(const DevRequest &r, const QJsonObject &fixture)
{
    const QString phone = r.value("phone");
    QJsonArray found;
    if (phone.isEmpty())
        return DevReply::ok(found);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const QJsonValue &order : orders_)
            if (order.toObject().value("Phone").toString() == phone)
                found.append(order);
    }
    for (const QJsonValue &order : fixture.value("Content").toArray())
        if (order.toObject().value("Phone").toString() == phone)
            found.append(order);
    return DevReply::ok(found);
}
