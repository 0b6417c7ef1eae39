// The devserver run as the app meets it: the real binary on a free port of
// 127.0.0.1, talked to over HTTP.
#include "DevServerProcess.h"
#include "Pngs.h"
#include "TestRegistry.h"

#include <httplib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Tickets of the two fixture accounts. passwordLogin checks that a login hands them out; elsewhere
// they go into the Authorization header to act as one user or the other. The demo account has the
// plans, weights and conversations; the second account serves where a test needs another reader,
// an empty list, or a change that should not touch the demo user's state.
const char kDemoTicket[] = "demo-ticket-10086";
const char kXiaoyuTicket[] = "demo-ticket-10087";

QString serverBinary()
{
    return DevServerProcess::binary();
}

// cleanPath resolves the ".." parts in the text of the path, without looking at the disk. Nothing
// here writes to this folder: refusesToStart copies it to a temporary one before it breaks a file.
QString fixturesDir()
{
    return QDir::cleanPath(QStringLiteral(ZELVARA_TEST_DATA "/../../tools/devserver/fixtures"));
}

// Percent-encodes key and value separately, as UTF-8, so that a "&", a "=" or Chinese text inside
// a value cannot end the pair early. The pairs page, 1 and type, all become page=1&type=all. Order
// and repeated keys are kept, and an empty list gives an empty text.
QByteArray encode(const Pairs &pairs)
{
    QByteArray out;
    for (const auto &[key, value] : pairs) {
        // The separator goes in front of each pair but the first. After one pair `out` holds at
        // least a "=", even when key and value are both empty, so this test stays right.
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// The parts of one HTTP answer the tests look at, copied so that they outlive the client. The
// accessors parse the body anew on each call and fall back to defaults: a body that is no JSON
// object gives result() false and an empty errorMessage(). A false result() therefore does not
// tell a refusal from no answer; the status or the message does.
struct Reply
{
    int status = 0; // 0: no answer at all
    QByteArray contentType;
    QByteArray body;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    bool result() const { return json().value("Result").toBool(); }
    // Gives an empty object when "Content" is a list. Routes that answer with a bare list, such as
    // the plan history and the order check, are read through json() instead.
    QJsonObject content() const { return json().value("Content").toObject(); }
    QString errorMessage() const { return content().value("ErrorMessage").toString(); }
    // The default -1 keeps a missing type apart from the two values the tests expect: 0 for a
    // refused login and 1 for a missing or unknown ticket.
    int errorType() const { return content().value("ErrorType").toInt(-1); }
};

// One devserver process, answering with the status and headers too.
class ServerProcess : public DevServerProcess
{
public:
    using DevServerProcess::DevServerProcess;

    // Sends one request and waits for its answer. GET and DELETE carry `params` in the query, POST
    // and PUT as a form body; a POST with `parts` goes out as multipart and leaves `params` out.
    // Any other method name ends up as a PUT. A path may bring its own query, but for GET and
    // DELETE not together with `params`, because a second "?" would be added.
    Reply send(const QByteArray &method, const QString &path, const Pairs &params = {}, const QString &ticket = {},
               const httplib::MultipartFormDataItems &parts = {}) const
    {
        // A new client for each request, without keep-alive, so that no connection carries over
        // from one request to the next. The "this->" is needed because the local variable hides
        // the method of the same name.
        httplib::Client client = this->client();
        // Path and query are encoded below. Encoding them once more in httplib could turn the "%"
        // of an escape into "%25", and the server would see a different path.
        client.set_url_encode(false);
        client.set_keep_alive(false);
        httplib::Headers headers;
        // An empty ticket leaves the header out altogether instead of sending it empty. Tests use
        // this to ask as somebody who is not logged in.
        if (!ticket.isEmpty())
            headers.emplace("Authorization", ticket.toStdString());
        // These characters pass through unchanged: "/", "?", "=" and "&" so that a path can carry
        // its own query, as the order and body tests need, and "%" so that a ready-made escape
        // such as %2e reaches the server as written. Other special characters are encoded.
        const QByteArray encodedPath = QUrl::toPercentEncoding(path, "/?=&%.");
        const std::string form = encode(params).toStdString();
        const std::string withQuery = (encodedPath + (params.isEmpty() ? "" : "?" + encode(params))).toStdString();
        const char *formType = "application/x-www-form-urlencoded";

        // As a lambda, each verb can return from its own branch and `res` is set once. The
        // multipart branch has to stand before the plain POST, which would otherwise take those
        // requests and drop the file.
        const auto call = [&]() -> httplib::Result {
            if (method == "GET")
                return client.Get(withQuery, headers);
            if (method == "DELETE")
                return client.Delete(withQuery, headers);
            if (method == "POST" && !parts.empty())
                return client.Post(encodedPath.toStdString(), headers, parts);
            if (method == "POST")
                return client.Post(encodedPath.toStdString(), headers, form, formType);
            return client.Put(encodedPath.toStdString(), headers, form, formType);
        };
        const httplib::Result res = call();

        Reply reply;
        // A false result means that no response came, for example because the connection was
        // refused; `reply` then keeps status 0 and an empty body. A 404 or 405 is a response like
        // any other and is copied.
        if (res) {
            reply.status = res->status;
            reply.contentType = QByteArray::fromStdString(res->get_header_value("Content-Type"));
            reply.body = QByteArray::fromStdString(res->body);
        }
        return reply;
    }

    Reply get(const QString &path, const Pairs &params = {}, const QString &ticket = {}) const
    {
        return send("GET", path, params, ticket);
    }

    // Fetches an address the server handed out (it must be one of its own).
    Reply fetch(const QString &url) const
    {
        // The slash matters: without it a base ending in port 4321 would also match an address
        // with port 43210. For a foreign address nothing is requested and the empty Reply has
        // status 0, so the caller's check of status or picture fails.
        if (!url.startsWith(base() + QLatin1Char('/')))
            return {};
        // Cutting off the base leaves the path with its leading slash. No ticket is sent, so the
        // pictures have to be served to anybody who has the address.
        return get(url.mid(base().size()));
    }
};

// Returns the first item with this title; later ones with the same title are not looked at. An
// empty object means that none was found, which is why callers test isEmpty().
QJsonObject findTitled(const QJsonArray &items, const QString &title)
{
    for (const QJsonValue &v : items)
        if (v.toObject().value("Title").toString() == title)
            return v.toObject();
    return {};
}

// Keeps the order of the notices. An entry without a "Name" adds an empty text, so the list is as
// long as the array.
QStringList names(const QJsonArray &notices)
{
    QStringList out;
    for (const QJsonValue &n : notices)
        out << n.toObject().value("Name").toString();
    return out;
}

// Walks arrays and objects depth-first and appends each string value to `into`, which is not
// cleared first. Keys, numbers, booleans and nulls are passed over. A string that itself holds
// JSON, such as "ClockDetails", is added whole and not looked into.
void collectStrings(const QJsonValue &value, QStringList &into)
{
    if (value.isString())
        into << value.toString();
    else if (value.isArray())
        for (const QJsonValue &v : value.toArray())
            collectStrings(v, into);
    else if (value.isObject())
        for (const QJsonValue &v : value.toObject())
            collectStrings(v, into);
}

// A small one-colour picture as encoded PNG. uploadedAvatarBecomesTheFace keeps these bytes and
// compares them with what the server hands back later.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return zt::pngBytes(image);
}

Pairs signUp(const QString &username, const QString &email)
{
    return {{"username", username}, {"password", "secret99"}, {"email", email}, {"birthday", "1995-08-20"},
            {"area1", "四川省"},    {"area2", "成都市"},      {"sex", "女"},    {"height", "165"},
            {"weight", "61.5"}};
}

} // namespace

// ---- One shared server for the routes -------------------------------------------

class DevServerRoutesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerProcess> server;

    // Registers a fresh account; its ticket, or empty on failure.
    QString registerUser(const QString &username, const QString &email)
    {
        // Accounts made by earlier tests stay on the shared server, and a repeated nickname or
        // e-mail is refused. Each caller therefore passes a pair of its own.
        const Reply r = server->send("POST", "/api/Mobile_Register", signUp(username, email));
        return r.content().value("Ticket").toString();
    }

private slots:
    // Starts the one process the routes are tested on. Qt Test runs the functions in the order
    // they are declared, so whatever one of them changes on the server is there for those after
    // it. A failure here keeps the test functions from running, which is why they use `server`
    // without a null check.
    void initTestCase()
    {
        if (!QFileInfo::exists(serverBinary()))
            QFAIL(qPrintable(QStringLiteral("devserver not built: %1 (ninja zelvara_devserver)").arg(serverBinary())));
        server = std::make_unique<ServerProcess>();
        // stop() returns what the process printed, so a failed start is reported in the server's
        // own words.
        if (!server->waitListening())
            QFAIL(server->stop().constData());
    }

    // Destroys the process object right after the last test instead of leaving it to the end of
    // the test object. reset() on an empty pointer does nothing, which covers a run where the
    // binary was not found.
    void cleanupTestCase() { server.reset(); }

    void launchAdvertisementPointsAtAServedPicture()
    {
        const Reply r = server->get("/api/Mobile_DefaultTextAndImage");
        QCOMPARE(r.status, 200);
        QVERIFY(r.contentType.startsWith("application/json"));
        QVERIFY(r.result());
        const QJsonObject ad = findTitled(r.content().value("DefaultTextAndImages").toArray(), "App启动广告");
        QVERIFY(!ad.isEmpty());

        // The address is taken from the reply and not built here, so the test covers the link as
        // well as the picture: fetch() refuses an address that does not start with the server's
        // own base.
        const Reply picture = server->fetch(ad.value("Image").toString());
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        const QImage image = QImage::fromData(picture.body, "PNG");
        // Bytes that do not decode as PNG give a null image of size 0 x 0, so this comparison also
        // fails for a broken picture.
        QCOMPARE(image.size(), QSize(640, 1136));
    }

    // An empty `error` marks a row that must log in; `ticket` is compared only there, and the
    // refusals leave it empty. The wrong password is the right one without its last digit, so a
    // comparison of the beginning alone would show up.
    void passwordLogin_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("error");
        QTest::newRow("demo account") << "演示用户"
                                      << "123456" << kDemoTicket << "";
        QTest::newRow("second account") << "小雨"
                                        << "123456" << kXiaoyuTicket << "";
        QTest::newRow("wrong password") << "演示用户"
                                        << "12345"
                                        << ""
                                        << "密码错误，请重新输入。";
        QTest::newRow("unknown nickname") << "没有这个人"
                                          << "123456"
                                          << ""
                                          << "该昵称不存在。";
        QTest::newRow("empty nickname") << ""
                                        << "123456"
                                        << ""
                                        << "请输入昵称。";
        QTest::newRow("empty password") << "演示用户"
                                        << ""
                                        << ""
                                        << "请输入密码。";
    }

    void passwordLogin()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, ticket);
        QFETCH(QString, error);
        const Reply r = server->get("/api/Mobile_Login", {{"username", username}, {"password", password}});
        QCOMPARE(r.status, 200);
        // The result has to agree with the row in both directions: true when no error is expected,
        // false when one is.
        QCOMPARE(r.result(), error.isEmpty());
        if (error.isEmpty()) {
            QCOMPARE(r.content().value("Ticket").toString(), ticket);
            // toInt() gives 0 when the id is missing or no number, so "greater than 0" asks for a
            // real one.
            QVERIFY(r.content().value("UserId").toInt() > 0);
        } else {
            QCOMPARE(r.errorMessage(), error);
            // A login refused for its input has type 0, unlike the type 1 of a ticket refusal. A
            // reply without any type reads as -1 and fails here.
            QCOMPARE(r.errorType(), 0);
        }
    }

    // Covers both ways of having no known ticket: the rows with an empty ticket send no
    // Authorization header, the others send one the server does not know.
    void ticketRoutesRefuseWithoutAKnownTicket_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ticket");
        QTest::newRow("state, no ticket") << QByteArray("GET") << "/api/Mobile_ReadUserInfo"
                                          << "";
        QTest::newRow("state, stale ticket") << QByteArray("GET") << "/api/Mobile_ReadUserInfo"
                                             << "dev-0000";
        QTest::newRow("red point") << QByteArray("POST") << "/api/Mobile_RedPointNotice"
                                   << "";
        QTest::newRow("account") << QByteArray("GET") << "/api/Mobile_SocialLogin"
                                 << "nope";
        QTest::newRow("plan history") << QByteArray("GET") << "/api/Mobile_UserFitnessWay"
                                      << "";
    }

    void ticketRoutesRefuseWithoutAKnownTicket()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, ticket);
        // "Names" goes along on each row so that the red point request is complete and can only be
        // refused for its ticket; an empty "Names" is a refusal of its own, as
        // clearingARedPointRemovesItFromTheState shows.
        const Reply r = server->send(method, path, {{"Names", "Pelmor"}}, ticket);
        // Refusals come with HTTP status 200. Only "Result" and the error fields in the body tell
        // them from a success.
        QCOMPARE(r.status, 200);
        QVERIFY(!r.result());
        QCOMPARE(r.errorType(), 1);
        QVERIFY(!r.errorMessage().isEmpty());
    }

    void userStateOfTheDemoUserIsComplete()
    {
        const Reply r = server->get("/api/Mobile_ReadUserInfo", {{"deviceToken", ""}}, kDemoTicket);
        QVERIFY(r.result());
        // Searches the raw body, so a placeholder is found in whichever field it was left,
        // including those the checks below do not read.
        QVERIFY2(!r.body.contains("{{"), "a fixture placeholder was left unfilled");
        const QJsonObject c = r.content();

        const QJsonObject info = c.value("UserInfo").toObject();
        QCOMPARE(info.value("Id").toInt(), 10086);
        QCOMPARE(info.value("UserBase").toObject().value("Username").toString(), QString("演示用户"));
        QCOMPARE(info.value("UserBase").toObject().value("Sex").toString(), QString("女"));
        QVERIFY(info.value("DataCount").toObject().value("Fans").toInt() > 0);
        QVERIFY(info.value("NewBodyParam").toObject().value("Weight").toDouble() > 0);
        QVERIFY(info.value("NoticeCount").toObject().value("UnReadPrivateMessage").toInt() > 0);

        // The plan runs: day 8, started seven days ago whatever today is.
        const QJsonObject plan = c.value("UserFitnessWay").toObject();
        QVERIFY(plan.value("UserFitnessWayId").toInt() > 0);
        // The first day counts as day 1: a plan started on the 1st is at day 8 on the 8th, seven
        // days later. left(10) below keeps the date part, yyyy-MM-dd, of the date and time.
        QCOMPARE(plan.value("ThisDay").toInt(), 8);
        QCOMPARE(plan.value("FitnessWayStartDatetime").toString().left(10),
                 QDate::currentDate().addDays(-7).toString("yyyy-MM-dd"));

        // Daily, weekly and one-off clocks, each with readable times.
        bool daily = false, weekly = false, oneOff = false;
        // Checks the times of each clock and notes which kinds occur among the enabled ones.
        for (const QJsonValue &v : c.value("Clocks").toArray()) {
            const QJsonObject clock = v.toObject();
            // "ClockDetails" is a string that contains a JSON array, so it has to be parsed a
            // second time.
            const QJsonArray times = QJsonDocument::fromJson(clock.value("ClockDetails").toString().toUtf8()).array();
            QVERIFY(!times.isEmpty());
            for (const QJsonValue &t : times)
                QCOMPARE(t.toObject().value("Time").toString().split(':').size(), 2);
            // A disabled clock needs readable times too, but does not count as an example of its
            // kind.
            if (!clock.value("ClockEnable").toBool())
                continue;
            // Skipping empty parts makes an empty "ClockWeeks" count as 0 days instead of 1;
            // "1,3,5" gives 3. The order of the tests below decides the kind: a start date makes a
            // clock one-off whatever its days, then seven days mean daily and one to six weekly.
            const int days = clock.value("ClockWeeks").toString().split(',', Qt::SkipEmptyParts).size();
            if (!clock.value("StartDatetime").toString().isEmpty())
                oneOff = true;
            else if (days == 7)
                daily = true;
            else if (days > 0)
                weekly = true;
        }
        QVERIFY(daily && weekly && oneOff);

        QVERIFY(names(c.value("RedPointNotices").toArray()).contains("Pelmor"));
        QVERIFY(!findTitled(c.value("DefaultTextAndImages").toArray(), "App启动广告").isEmpty());
        QVERIFY(!c.value("AppVersion").toObject().value("Version").toString().isEmpty());
        // The newest post has to carry today's date on whatever day the test runs, so a fixed date
        // in the reply would fail from the next day on.
        QCOMPARE(c.value("NewestWeiBo").toObject().value("Datetime").toString().left(10),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        QVERIFY(!c.value("EmergencyNotice").toObject().value("Title").toString().isEmpty());
    }

    void everyPictureTheUserStateNamesIsServed()
    {
        const Reply r = server->get("/api/Mobile_ReadUserInfo", {}, kDemoTicket);
        QStringList strings;
        // Looks through all strings of the state instead of a list of known fields, so a picture
        // added to the reply later is checked without a change here.
        collectStrings(r.content(), strings);
        int pictures = 0;
        for (const QString &s : strings) {
            if (!s.contains("/images/"))
                continue;
            ++pictures;
            const Reply picture = server->fetch(s);
            QVERIFY2(picture.status == 200, qPrintable(s));
            // Status 200 alone would also fit a page or an empty file. Without a format given,
            // QImage recognises it from the bytes.
            QVERIFY2(!QImage::fromData(picture.body).isNull(), qPrintable(s));
        }
        // Without a lower bound the loop would pass on a state that names no picture at all.
        QVERIFY(pictures >= 6); // avatars, plan, post photos, advertisement, banner
    }

    void planHistoryComesInPagesOfTheUsersOwnPlans()
    {
        // "Content" is a list on this route, so it is read through json(). A refusal becomes a
        // list with one entry, which keeps it apart from an empty page: the comparisons with an
        // empty array below then fail.
        auto page = [this](const QString &ticket, const QString &n) {
            const Reply r = server->get("/api/Mobile_UserFitnessWay", {{"page", n}}, ticket);
            return r.result() ? r.json().value("Content").toArray() : QJsonArray{{"refused"}};
        };
        QList<int> ids;
        for (int n = 1; n <= 3; ++n)
            for (const QJsonValue &plan : page(kDemoTicket, QString::number(n)))
                ids << plan.toObject().value("UserFitnessWay").toObject().value("Id").toInt();
        // Three pages hold all 23 plans. The size of the set shows that no plan comes twice, as it
        // would if two pages overlapped.
        QCOMPARE(ids.size(), 23);
        QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 23);
        // Newest first: the running plan of the user state heads the list.
        QCOMPARE(ids.first(), 5021);
        // A page past the end is a success with an empty list, and so is the first page of a user
        // without plans.
        QCOMPARE(page(kDemoTicket, "4"), QJsonArray());
        QCOMPARE(page(kXiaoyuTicket, "1"), QJsonArray());

        for (const QJsonValue &plan : page(kDemoTicket, "1")) {
            const QString image = plan.toObject().value("Image").toString();
            QVERIFY2(!QImage::fromData(server->fetch(image).body).isNull(), qPrintable(image));
        }
    }

    void bodyHistoriesComeInPagesThenAnEmptyOne_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        // Number of entries expected on pages 1, 2, 3 and so on. The weights are 64 entries: six
        // full pages of ten, one of 4, then an empty page. The girths are 12: ten, two, then empty
        // pages.
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("weights") << "/api/Mobile_Weight"
                                 << "Weight" << QList<int>{10, 10, 10, 10, 10, 10, 4, 0};
        QTest::newRow("girths") << "/api/Mobile_WeiDu"
                                << "WeiDus" << QList<int>{10, 2, 0, 0, 0};
    }

    void bodyHistoriesComeInPagesThenAnEmptyOne()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QFETCH(QList<int>, sizes);
        for (int n = 1; n <= sizes.size(); ++n) {
            const Reply r = server->get(path, {{"page", QString::number(n)}}, kDemoTicket);
            QVERIFY(r.result());
            // Pages count from 1 and the list from 0, hence n - 1.
            QCOMPARE(r.content().value(key).toArray().size(), sizes.at(n - 1));
        }
        // With a good ticket, a page that is no number is refused for itself. The request below is
        // the reverse: a good page without a ticket, refused with type 1.
        QVERIFY(!server->get(path, {{"page", "x"}}, kDemoTicket).result());
        QCOMPARE(server->get(path, {{"page", "1"}}).errorType(), 1);
    }

    void bodyParamReadsAndWritesADay()
    {
        // Yesterday is a day of the demo user's weight history (body/Mobile_Weight.json).
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        const Reply known = server->get("/api/Mobile_BodyParam", {{"Datetime", yesterday}}, kDemoTicket);
        QCOMPARE(known.content().value("Weight").toDouble(), 58.8);
        const Reply unknown = server->get("/api/Mobile_BodyParam", {{"Datetime", "2015-01-01"}}, kDemoTicket);
        QVERIFY(unknown.result());
        // isNull() holds only for a JSON null. A missing key reads as undefined and fails, so the
        // reply for a day without a record must still contain "Weight".
        QVERIFY(unknown.content().value("Weight").isNull());

        // The day travels in the query and the measures in the form body; send() leaves the "?"
        // and "=" of the path alone for this.
        const QString path = "/api/Mobile_BodyParam?Datetime=2015-03-08";
        QVERIFY(server->send("PUT", path, {{"Weight", "55.3"}}, kDemoTicket).result());
        QVERIFY(!server->send("PUT", path, {{"Weight", "0.0"}}, kDemoTicket).result());
        Pairs girths = {{"Xiongwei", "86"}, {"Yaowei", "68.5"},   {"Tunwei", "92"},
                        {"Datuiwei", "52"}, {"Xiaotuiwei", "34"}, {"Shoubiwei", "26"}};
        QVERIFY(server->send("PUT", path, girths, kDemoTicket).result());
        // One girth of 0 among six has to refuse the whole request, although the other five were
        // accepted just above.
        girths.last().second = "0";
        QVERIFY(!server->send("PUT", path, girths, kDemoTicket).result());
        // The same weight as in the accepted request, but without a day to store it under.
        QVERIFY(!server->send("PUT", "/api/Mobile_BodyParam", {{"Weight", "55.3"}}, kDemoTicket).result());
    }

    void rankingTabsAndCharts()
    {
        // Reads the list whatever the result is, so a refusal and a ranking without entries both
        // come out empty. With pkFriend "false" there are entries even without a ticket; with
        // "true" only the demo user gets some of the three callers tried.
        auto ranks = [this](const QString &pkFriend, const QString &ticket) {
            const Reply r = server->get("/api/Mobile_WeightRank", {{"days", "30"}, {"pkFriend", pkFriend}}, ticket);
            return r.content().value("Ranks").toArray();
        };
        QVERIFY(!ranks("false", "").isEmpty());
        QVERIFY(!ranks("true", kDemoTicket).isEmpty());
        QVERIFY(ranks("true", kXiaoyuTicket).isEmpty());
        QVERIFY(ranks("true", "").isEmpty());

        // For each chart one series stands for the rest: its key has to hold a list with entries.
        // The path is printed on failure because all three share one line.
        const QList<QPair<QString, QString>> charts = {{"/api/Mobile_WeightChart", "Weight"},
                                                       {"/api/Mobile_SanWeiChart", "XiongWei"},
                                                       {"/api/Mobile_SiZhiChart", "DatuiWei"}};
        for (const auto &[path, key] : charts)
            QVERIFY2(!server->get(path, {}, kDemoTicket).content().value(key).toArray().isEmpty(), qPrintable(path));
    }

    void clearingARedPointRemovesItFromTheState()
    {
        // The notice has to be there first, or its absence after the clearing would prove nothing.
        // The second account is used so that the demo user keeps the same notice, which
        // userStateOfTheDemoUserIsComplete expects.
        QVERIFY(
            names(
                server->get("/api/Mobile_ReadUserInfo", {}, kXiaoyuTicket).content().value("RedPointNotices").toArray())
                .contains("Pelmor"));

        const Reply cleared = server->send("POST", "/api/Mobile_RedPointNotice", {{"Names", "Pelmor"}}, kXiaoyuTicket);
        QVERIFY(cleared.result());
        const QStringList left = names(
            server->get("/api/Mobile_ReadUserInfo", {}, kXiaoyuTicket).content().value("RedPointNotices").toArray());
        QVERIFY(!left.contains("Pelmor"));
        // Another notice has to stay, which shows that clearing removes the named one and does not
        // empty the list.
        QVERIFY(left.contains("上传头像"));

        const Reply empty = server->send("POST", "/api/Mobile_RedPointNotice", {{"Names", ""}}, kXiaoyuTicket);
        QVERIFY(!empty.result());
    }

    void messagesConversationsMentionsAndCounters()
    {
        // Conversations come in pages; each holds only the reader's own.
        QList<int> topics;
        // Adds up the conversations of four pages. The total is checked and not the size of a
        // single page.
        for (int n = 1; n <= 4; ++n)
            for (const QJsonValue &t :
                 server->get("/api/Mobile_PrivateMessage", {{"page", QString::number(n)}}, kDemoTicket)
                     .content()
                     .value("PrivateMessageTopics")
                     .toArray())
                topics << t.toObject().value("Id").toInt();
        QCOMPARE(topics.size(), 24);
        QVERIFY(topics.contains(7001));
        // With a conversation id the same route answers with the posts of that conversation
        // instead of the list of conversations. A refused or foreign one reads as an empty list
        // here.
        auto posts = [this](const QString &ticket, const QString &topic, const QString &page) {
            return server->get("/api/Mobile_PrivateMessage", {{"page", page}, {"privateMessageTopicId", topic}}, ticket)
                .content()
                .value("PrivateMessagePosts")
                .toArray();
        };
        QCOMPARE(posts(kDemoTicket, "7001", "1").size(), 15);
        QCOMPARE(posts(kDemoTicket, "7002", "1").size(), 15);
        QCOMPARE(posts(kXiaoyuTicket, "7002", "1"), QJsonArray()); // not hers
        QCOMPARE(posts(kDemoTicket, "10087", "1"), QJsonArray());  // a user id is no conversation

        // Sending appends, newest first on page 1, and counts for the receiver.
        auto counter = [this](const QString &ticket, const QString &key) {
            const QJsonObject info
                = server->get("/api/Mobile_ReadUserInfo", {}, ticket).content().value("UserInfo").toObject();
            return info.value("NoticeCount").toObject().value(key).toInt(-1);
        };
        // Taken before the message is sent, so the check below needs no fixed number and does not
        // depend on what earlier tests left.
        const int unread = counter(kXiaoyuTicket, "UnReadPrivateMessage");
        // The message is addressed to a user, not to a conversation. The server has to find the
        // conversation of the two, 7001, where the receiver then sees it on top.
        QVERIFY(server
                    ->send("POST", "/api/Mobile_PrivateMessage",
                           {{"Content", "晚上一起跳绳"}, {"FriendUserId", "10087"}}, kDemoTicket)
                    .result());
        QCOMPARE(posts(kXiaoyuTicket, "7001", "1").first().toObject().value("Content").toString(),
                 QString("晚上一起跳绳"));
        // The receiver opened the conversation just above, so this also expects that reading posts
        // leaves the counter as it is.
        QCOMPARE(counter(kXiaoyuTicket, "UnReadPrivateMessage"), unread + 1);
        QVERIFY(
            !server
                 ->send("POST", "/api/Mobile_PrivateMessage", {{"Content", ""}, {"FriendUserId", "10087"}}, kDemoTicket)
                 .result());

        // Mentions of every type; reading them clears their counters.
        QVERIFY(counter(kDemoTicket, "WeiBoNotice") > 0);
        // Kept for comparison: reading the mentions below clears the counters for posts and forum,
        // while the one for likes has to keep this value.
        const int likes = counter(kDemoTicket, "WeiBoLikeNotice");
        const QJsonArray notices
            = server->get("/api/Mobile_AtMe", {{"page", "1"}}, kDemoTicket).content().value("Notices").toArray();
        QSet<int> types;
        for (const QJsonValue &n : notices)
            types << n.toObject().value("NoticeType").toInt();
        // The parentheses around the set keep its commas from being taken for separators of the
        // macro's arguments.
        QCOMPARE(types, (QSet<int>{0, 1, 2, 3, 4}));
        QCOMPARE(counter(kDemoTicket, "WeiBoNotice"), 0);
        QCOMPARE(counter(kDemoTicket, "BBSPostNotice"), 0);
        QCOMPARE(counter(kDemoTicket, "WeiBoLikeNotice"), likes);

        // An answer marks the notice answered; a short one is refused.
        const Pairs answer{{"ReplyContent", "谢谢"}, {"NoticeId", "9002"}, {"QuoteReviewId", "45000"}};
        QVERIFY(server->send("POST", "/api/Mobile_AtMe", answer, kDemoTicket).result());
        // One character is too short for an answer; the two characters sent above were enough.
        QVERIFY(!server
                     ->send("POST", "/api/Mobile_AtMe",
                            {{"ReplyContent", "好"}, {"NoticeId", "9002"}, {"QuoteReviewId", "0"}}, kDemoTicket)
                     .result());
        // Asks for the list again because `notices` is a copy from before the answer and cannot
        // show the changed mark.
        const QJsonArray again
            = server->get("/api/Mobile_AtMe", {{"page", "1"}}, kDemoTicket).content().value("Notices").toArray();
        for (const QJsonValue &n : again)
            if (n.toObject().value("Id").toInt() == 9002)
                QVERIFY(n.toObject().value("IsReply").toBool());

        // Likes page; broadcasts list without texts, one broadcast with its HTML.
        QVERIFY(!server->get("/api/Mobile_WeiBoLike", {{"page", "1"}}, kDemoTicket)
                     .content()
                     .value("Notices")
                     .toArray()
                     .isEmpty());
        const QJsonArray cards = server->get("/api/Mobile_SystemMessage", {{"page", "1"}}, kDemoTicket)
                                     .content()
                                     .value("SystemMessages")
                                     .toArray();
        QCOMPARE(cards.size(), 3);
        QVERIFY(!QImage::fromData(server->fetch(cards.first().toObject().value("Image").toString()).body).isNull());
        // With an id the same route gives a single broadcast. Its text stands in a "Content" of
        // its own inside the "Content" of the reply, hence the two steps.
        QVERIFY(server->get("/api/Mobile_SystemMessage", {{"systemMessageId", "501"}}, kDemoTicket)
                    .content()
                    .value("Content")
                    .toString()
                    .contains("<h2>"));
    }

    void registrationCreatesAnAccountThatCanLogIn()
    {
        const Pairs fields = signUp("新来的小芳", "xiaofang@example.com");
        // Username, password, e-mail and birthday, the first four pairs of signUp(). The check
        // only asks; it must not reserve the nickname, or the registration below would fail.
        Pairs check = fields.mid(0, 4);
        QVERIFY(server->get("/api/Mobile_CheckUsernameAndEmail", check).result());

        const Reply r = server->send("POST", "/api/Mobile_Register", fields);
        QVERIFY(r.result());
        const QString ticket = r.content().value("Ticket").toString();
        const int userId = r.content().value("UserId").toInt();
        QVERIFY(!ticket.isEmpty());

        // Logging in by password has to give the same ticket and id as the registration did, so
        // both lead to one account.
        const Reply login = server->get("/api/Mobile_Login", {{"username", "新来的小芳"}, {"password", "secret99"}});
        QCOMPARE(login.content().value("Ticket").toString(), ticket);
        QCOMPARE(login.content().value("UserId").toInt(), userId);

        // A new account's state: the entries of the sign-up, no plan yet.
        const QJsonObject state = server->get("/api/Mobile_ReadUserInfo", {}, ticket).content();
        const QJsonObject info = state.value("UserInfo").toObject();
        QCOMPARE(info.value("Id").toInt(), userId);
        QCOMPARE(info.value("UserBase").toObject().value("Username").toString(), QString("新来的小芳"));
        QCOMPARE(info.value("Area1").toString(), QString("四川省"));
        QCOMPARE(info.value("Birthday").toString().left(10), QString("1995-08-20"));
        QCOMPARE(info.value("NewBodyParam").toObject().value("Shengao").toDouble(), 165.0);
        QCOMPARE(info.value("NewBodyParam").toObject().value("Weight").toDouble(), 61.5);
        // Without a plan the id is 0, which is also what toInt() gives when the plan is missing
        // from the reply.
        QCOMPARE(state.value("UserFitnessWay").toObject().value("UserFitnessWayId").toInt(), 0);
        QVERIFY(state.value("Clocks").toArray().isEmpty());

        // Now the nickname and the e-mail are taken.
        const Reply again = server->get("/api/Mobile_CheckUsernameAndEmail", check);
        // The request is the one that passed before the registration. Nickname and e-mail are now
        // both taken, and the nickname is the one reported.
        QCOMPARE(again.errorMessage(), QString("该昵称已被注册，请换一个。"));
        // The registration checks for itself and does not rely on the client having asked first.
        QVERIFY(!server->send("POST", "/api/Mobile_Register", fields).result());
    }

    // Each row spoils one field of a sign-up that is otherwise in order. The limits are tested one
    // step outside: 21 characters where 20 are allowed, and a password of 5 where 6 are needed.
    // The taken e-mail differs from the demo user's only in upper and lower case, so addresses
    // must be compared without regard to case.
    void signUpRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("nickname taken") << "username"
                                        << "演示用户"
                                        << "该昵称已被注册，请换一个。";
        QTest::newRow("nickname too long") << "username" << QString(21, QChar(0x7626)) << "昵称不能超过20个字。";
        QTest::newRow("no password") << "password"
                                     << ""
                                     << "密码不能为空。";
        QTest::newRow("short password") << "password"
                                        << "12345"
                                        << "密码至少需要6位。";
        QTest::newRow("e-mail without @") << "email"
                                          << "abc.example.com"
                                          << "邮箱格式不正确。";
        QTest::newRow("e-mail taken, any case") << "email"
                                                << "YanShi@example.com"
                                                << "该邮箱已被注册，请换一个。";
        QTest::newRow("no birthday") << "birthday"
                                     << ""
                                     << "请选择生日。";
        QTest::newRow("no area") << "area2"
                                 << ""
                                 << "请选择地区。";
        QTest::newRow("no sex") << "sex"
                                << ""
                                << "请选择性别。";
        QTest::newRow("height off the ruler") << "height"
                                              << "20"
                                              << "身高不正确。";
    }

    void signUpRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        // All rows can use the same nickname and e-mail, because a refused sign-up must leave no
        // account behind; the login at the end checks that.
        Pairs fields = signUp("拒绝测试", "refuse@example.com");
        // Exactly one field matches the key of the row, so the others stay valid and the refusal
        // can only come from the replaced one. The reference is needed to change the pair inside
        // the list.
        for (auto &field : fields)
            if (field.first == key)
                field.second = value;
        const Reply r = server->send("POST", "/api/Mobile_Register", fields);
        QVERIFY(!r.result());
        QCOMPARE(r.errorMessage(), error);
        // Nothing was made: the nickname is still free.
        QCOMPARE(server->get("/api/Mobile_Login", {{"username", "拒绝测试"}, {"password", "secret99"}}).errorMessage(),
                 QString("该昵称不存在。"));
    }

    void passwordRecovery_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("expected"); // "Email", a part of "SuccessMessage", or the error
        QTest::newRow("nickname with e-mail") << "username"
                                              << "演示用户" << true << "yanshi@example.com";
        QTest::newRow("nickname without e-mail") << "username"
                                                 << "小雨" << true << "";
        QTest::newRow("unknown nickname") << "username"
                                          << "查无此人" << false << "该昵称不存在。";
        QTest::newRow("bound e-mail") << "email"
                                      << "yanshi@example.com" << true << "yanshi@example.com";
        QTest::newRow("unbound e-mail") << "email"
                                        << "nobody@example.com" << false << "该邮箱没有绑定任何帐号。";
    }

    void passwordRecovery()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, result);
        QFETCH(QString, expected);
        const Reply r = server->get("/api/mobile_findpassword", {{key, value}});
        QCOMPARE(r.result(), result);
        // What `expected` means depends on the branch. A refusal compares the whole message. A
        // search by e-mail looks for the address within the success text. A search by nickname
        // compares "Email", which has to be present as JSON null when the account has none.
        if (!result)
            QCOMPARE(r.errorMessage(), expected);
        else if (key == "email")
            QVERIFY(r.content().value("SuccessMessage").toString().contains(expected));
        else if (expected.isEmpty())
            QVERIFY(r.content().value("Email").isNull());
        else
            QCOMPARE(r.content().value("Email").toString(), expected);
    }

    void socialLoginFollowsBindings()
    {
        const Reply demo
            = server->get("/api/Mobile_Login", {{"usid", "demo-wx-openid"}, {"platformname", "wxsession"}});
        // A social login tells by "IsExist" whether the identity is bound to an account; the
        // ticket comes with it only for a known one.
        QVERIFY(demo.content().value("IsExist").toBool());
        QCOMPARE(demo.content().value("Ticket").toString(), QString(kDemoTicket));

        const QString ticket = registerUser("绑定测试", "bind@example.com");
        QVERIFY(!ticket.isEmpty());
        // The same pairs serve for the login and for the unbinding. Binding uses other spellings
        // of the keys, "UsId" and "PlatformName".
        const Pairs qq{{"usid", "qq-5566"}, {"platformname", "qq"}};
        QVERIFY(!server->get("/api/Mobile_Login", qq).content().value("IsExist").toBool());

        QVERIFY(server->send("POST", "/api/Mobile_SocialLogin", {{"UsId", "qq-5566"}, {"PlatformName", "qq"}}, ticket)
                    .result());
        const QJsonObject account = server->get("/api/Mobile_SocialLogin", {}, ticket).content();
        // The account came from a sign-up with a password, so "IsPassword" is true. That is also
        // why its only binding may be removed further down.
        QVERIFY(account.value("IsPassword").toBool());
        QCOMPARE(account.value("Email").toString(), QString("bind@example.com"));
        QCOMPARE(account.value("Socials").toArray().size(), 1);
        QCOMPARE(account.value("Socials").toArray().at(0).toObject().value("PlatformName").toString(), QString("qq"));
        const Reply bound = server->get("/api/Mobile_Login", qq);
        QVERIFY(bound.content().value("IsExist").toBool());
        // The social login leads to the account that was registered with a password and gives its
        // ticket, not one of a new account.
        QCOMPARE(bound.content().value("Ticket").toString(), ticket);

        // Another user's binding cannot be taken over.
        const Reply taken = server->send("POST", "/api/Mobile_SocialLogin",
                                         {{"UsId", "demo-wx-openid"}, {"PlatformName", "wxsession"}}, ticket);
        QCOMPARE(taken.errorMessage(), QString("该帐号已绑定其他用户。"));

        QVERIFY(server->send("DELETE", "/api/Mobile_SocialLogin", qq, ticket).result());
        // After the unbinding the identity is unknown again, and a second unbinding has nothing
        // left to remove and is refused.
        QVERIFY(!server->get("/api/Mobile_Login", qq).content().value("IsExist").toBool());
        QVERIFY(!server->send("DELETE", "/api/Mobile_SocialLogin", qq, ticket).result());
    }

    void socialSignUpNeedsNoPasswordButKeepsItsLastBinding()
    {
        // A sign-up that brings a social identity is accepted with an empty e-mail and, after the
        // loop below, an empty password. The same empty password without an identity is refused in
        // signUpRefusals.
        Pairs fields = signUp("微博姑娘", "");
        for (auto &f : fields)
            if (f.first == "password")
                f.second.clear();
        fields << qMakePair(QString("usid"), QString("sina-778899"))
               << qMakePair(QString("platformname"), QString("sina"))
               << qMakePair(QString("iconurl"), QString("http://example.com/a.jpg"));
        QVERIFY(server->get("/api/Mobile_CheckUsernameAndEmail", {{"username", "微博姑娘"}, {"birthday", "1995-08-20"}})
                    .result());
        const Reply r = server->send("POST", "/api/Mobile_Register", fields);
        QVERIFY(r.result());
        const QString ticket = r.content().value("Ticket").toString();

        const Reply login = server->get("/api/Mobile_Login", {{"usid", "sina-778899"}, {"platformname", "sina"}});
        QCOMPARE(login.content().value("Ticket").toString(), ticket);
        // This account can only be entered through its binding. Removing it would lock the user
        // out, so the request below is refused until a password is set.
        QVERIFY(!server->get("/api/Mobile_SocialLogin", {}, ticket).content().value("IsPassword").toBool());

        const Reply unbind = server->send("DELETE", "/api/Mobile_SocialLogin",
                                          {{"usid", "sina-778899"}, {"platformname", "sina"}}, ticket);
        QCOMPARE(unbind.errorMessage(), QString("请先设置密码，再解除绑定。"));

        // Setting a first password needs no old one; then unbinding is allowed.
        QVERIFY(
            server
                ->send("PUT", "/api/Mobile_ModifyPassword", {{"OldPassword", ""}, {"NewPassword", "weibo123"}}, ticket)
                .result());
        QVERIFY(
            server
                ->send("DELETE", "/api/Mobile_SocialLogin", {{"usid", "sina-778899"}, {"platformname", "sina"}}, ticket)
                .result());
    }

    void passwordChange()
    {
        const QString ticket = registerUser("改密码的人", "change@example.com");
        const Reply wrong = server->send("PUT", "/api/Mobile_ModifyPassword",
                                         {{"OldPassword", "nope"}, {"NewPassword", "newpass1"}}, ticket);
        QCOMPARE(wrong.errorMessage(), QString("旧密码不正确。"));

        const Reply changed = server->send("PUT", "/api/Mobile_ModifyPassword",
                                           {{"OldPassword", "secret99"}, {"NewPassword", "newpass1"}}, ticket);
        QVERIFY(changed.result());
        // The ticket survives the change of password, so a client can go on with the one it has.
        QCOMPARE(changed.content().value("Ticket").toString(), ticket);
        QVERIFY(server->get("/api/Mobile_Login", {{"username", "改密码的人"}, {"password", "newpass1"}}).result());
        // The new password working is not enough; the old one must have stopped.
        QVERIFY(!server->get("/api/Mobile_Login", {{"username", "改密码的人"}, {"password", "secret99"}}).result());
    }

    void profileEditIsAllOrNothing()
    {
        const QString ticket = registerUser("改资料的人", "profile@example.com");
        const Reply taken = server->send("PUT", "/api/Mobile_ReadUserInfo", {{"Email", "yanshi@example.com"}}, ticket);
        QCOMPARE(taken.errorMessage(), QString("该邮箱已被其他帐号绑定。"));

        // Sex and area are valid and come before the bad height. A server that stored field by
        // field would have kept them, so both are compared afterwards with the values from
        // signUp().
        const Reply bad = server->send("PUT", "/api/Mobile_ReadUserInfo",
                                       {{"Sex", "男"}, {"Area1", "湖南省"}, {"Height", "abc"}}, ticket);
        QCOMPARE(bad.errorMessage(), QString("身高不正确。"));
        QJsonObject info = server->get("/api/Mobile_ReadUserInfo", {}, ticket).content().value("UserInfo").toObject();
        QCOMPARE(info.value("Area1").toString(), QString("四川省"));
        QCOMPARE(info.value("UserBase").toObject().value("Sex").toString(), QString("女"));

        QVERIFY(server
                    ->send("PUT", "/api/Mobile_ReadUserInfo",
                           {{"Sex", "男"},
                            {"Area1", "湖南省"},
                            {"Area2", "长沙市"},
                            {"Birthday", "1990-01-31"},
                            {"Height", "172"}},
                           ticket)
                    .result());
        // Changed by a request of its own and read back below through the account route, not from
        // the user state.
        QVERIFY(
            server->send("PUT", "/api/Mobile_ReadUserInfo", {{"Email", "new-profile@example.com"}}, ticket).result());
        info = server->get("/api/Mobile_ReadUserInfo", {}, ticket).content().value("UserInfo").toObject();
        QCOMPARE(info.value("UserBase").toObject().value("Sex").toString(), QString("男"));
        QCOMPARE(info.value("Area2").toString(), QString("长沙市"));
        QCOMPARE(info.value("Birthday").toString().left(10), QString("1990-01-31"));
        // What was sent as "Height" comes back as "Shengao" among the body values.
        QCOMPARE(info.value("NewBodyParam").toObject().value("Shengao").toDouble(), 172.0);
        QCOMPARE(server->get("/api/Mobile_SocialLogin", {}, ticket).content().value("Email").toString(),
                 QString("new-profile@example.com"));
    }

    void uploadedAvatarBecomesTheFace()
    {
        const QString ticket = registerUser("换头像的人", "face@example.com");
        const QByteArray png = pngBytes();
        // The bytes are PNG while name and type say JPG, and the upload is accepted. The HTML sent
        // further down under the same name and type is refused, so the server has to judge by the
        // content.
        const Reply r = server->send("POST", "/api/Mobile_UploadFace", {}, ticket,
                                     {{"file", png.toStdString(), "image.jpg", "image/jpg"}});
        QVERIFY(r.result());

        const QJsonObject state = server->get("/api/Mobile_ReadUserInfo", {}, ticket).content();
        const QString face = state.value("UserInfo").toObject().value("UserBase").toObject().value("Face").toString();
        QVERIFY(face.contains("/images/upload/"));
        // The bytes must come back unchanged; a picture that was scaled or encoded again would
        // fail here.
        QCOMPARE(server->fetch(face).body, png);
        // Once a picture is uploaded, the notice asking for one must not be listed.
        QVERIFY(!names(state.value("RedPointNotices").toArray()).contains("上传头像"));

        const Reply notAPicture = server->send("POST", "/api/Mobile_UploadFace", {}, ticket,
                                               {{"file", "<html></html>", "image.jpg", "image/jpg"}});
        QCOMPARE(notAPicture.errorMessage(), QString("头像只支持JPG或PNG图片。"));
    }

    void shopOrderIsFoundByPhone()
    {
        const QJsonObject product = server->get("/api/ZelvaraProduct").content();
        const int id = product.value("Id").toInt();
        const double price = product.value("Price").toDouble();
        const double postage = product.value("PostagePrice").toDouble();
        // Missing values read as 0, so this makes sure there is a product to order before a price
        // is calculated from it.
        QVERIFY(id > 0 && price > 0);

        // The fixtures must not use this phone number, as exactly one order is expected under it
        // below.
        const Pairs order{{"Number", "2"},
                          {"Name", "王女士"},
                          {"Phone", "13912345678"},
                          {"Address", "江苏省南京市鼓楼区中山路100号"},
                          {"UserNotes", ""}};
        const Reply made = server->send("POST", QString("/api/ZelvaraCreateOrder?productId=%1").arg(id), order);
        QVERIFY(made.result());
        // Postage is charged once for the order and not for each piece: at a price of 10 and
        // postage of 5, two pieces cost 25 and not 30.
        QCOMPARE(made.content().value("PayPrice").toDouble(), price * 2 + postage);
        const QString number = made.content().value("OrderNumber").toString();
        QVERIFY(!number.isEmpty());

        const QJsonArray mine
            = server->get("/api/ZelvaraCheckOrder", {{"phone", "13912345678"}}).json().value("Content").toArray();
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.at(0).toObject().value("OrderNumber").toString(), number);
        QCOMPARE(mine.at(0).toObject().value("OrderItems").toArray().at(0).toObject().value("Number").toInt(), 2);
        // Without a phone number the list is empty; it must not fall back to the orders of
        // everybody.
        QVERIFY(server->get("/api/ZelvaraCheckOrder").json().value("Content").toArray().isEmpty());
        QVERIFY(
            server->get("/api/ZelvaraCheckOrder", {{"phone", "13800138000"}}).json().value("Content").toArray().size()
            >= 1);

        // The order is the same as the accepted one. Only the product id, one above the real one,
        // can be the reason for the refusal.
        const Reply wrongProduct
            = server->send("POST", QString("/api/ZelvaraCreateOrder?productId=%1").arg(id + 1), order);
        QCOMPARE(wrongProduct.errorMessage(), QString("商品不存在或已下架。"));
    }

    void circleFeedPagesWithPhotosLikesAndReviews()
    {
        auto page = [this](int n) {
            return server
                ->get("/api/Mobile_WeiBo", {{"page", QString::number(n)}, {"type", "all"}, {"userId", "10086"}},
                      kDemoTicket)
                .content()
                .value("WeiBos")
                .toArray();
        };
        QList<int> ids;
        QSet<int> photoCounts;
        bool sawMoreReviewsThanCarried = false;
        for (int n = 1; n <= 3; ++n)
            for (const QJsonValue &item : page(n)) {
                const QJsonObject weibo = item.toObject().value("WeiBo").toObject();
                ids << weibo.value("Id").toInt();
                // Collects how many photos the posts have. The check below wants posts with none,
                // with one and with nine, so that each of these cases occurs in the feed.
                photoCounts << int(weibo.value("Images").toArray().size());
                // "Reviews" occurs twice: as a number inside the post and as a list beside it. The
                // flag is set once some post counts more than 3 reviews and its list also has more
                // than 3 entries.
                sawMoreReviewsThanCarried
                    |= weibo.value("Reviews").toInt() > 3 && item.toObject().value("Reviews").toArray().size() > 3;
            }
        // All 25 posts fit on three pages, and the set shows that none comes twice.
        // circleActionsChangeTheNextReply deletes a post for good, so this count has to be taken
        // before it.
        QCOMPARE(ids.size(), 25);
        QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 25);
        QCOMPARE(page(4), QJsonArray());
        QVERIFY(photoCounts.contains(0) && photoCounts.contains(1) && photoCounts.contains(9));
        QVERIFY(sawMoreReviewsThanCarried);

        const QJsonObject first = page(1).first().toObject().value("WeiBo").toObject();
        QVERIFY(!first.value("UserBase").toObject().value("Username").toString().isEmpty());
        for (const QJsonValue &image : page(1).at(2).toObject().value("WeiBo").toObject().value("Images").toArray())
            QVERIFY(!QImage::fromData(server->fetch(image.toObject().value("SmallImage").toString()).body).isNull());
    }

    // Likes, favourites, review deletion and post deletion change what the
    // next reply holds.
    void circleActionsChangeTheNextReply()
    {
        // Asks for a post together with one page of its reviews, newest first when `isDesc` is
        // "True". By default it asks as the second account, which does the liking and favouring
        // below.
        auto detail = [this](int id, const QString &isDesc, int pageNo = 1, const char *ticket = kXiaoyuTicket) {
            return server
                ->get("/api/Mobile_WeiBoReview",
                      {{"page", QString::number(pageNo)}, {"weiboId", QString::number(id)}, {"isDesc", isDesc}}, ticket)
                .content();
        };
        const QJsonObject feedItem
            = server->get("/api/Mobile_WeiBo", {{"page", "1"}, {"type", "all"}, {"userId", "10086"}}, kDemoTicket)
                  .content()
                  .value("WeiBos")
                  .toArray()
                  .at(2)
                  .toObject();
        // The third post of the feed is liked and favoured by the second account, and then serves
        // as a post that the demo user may not delete.
        const int id = feedItem.value("WeiBo").toObject().value("Id").toInt();
        const QJsonObject before = detail(id, "True");
        const int likes = before.value("WeiBo").toObject().value("Like").toInt();
        // The second account must not have liked the post yet, or the first like below would
        // already be the refused one.
        QVERIFY(!before.value("IsLike").toBool());

        // Reviews come in pages of ten in either order, then an empty page.
        const QJsonArray newest = before.value("Reviews").toArray();
        const QJsonArray oldest = detail(id, "False").value("Reviews").toArray();
        QCOMPARE(newest.size(), 10);
        QVERIFY(newest.first().toObject().value("Id") != oldest.first().toObject().value("Id"));
        QVERIFY(!detail(id, "True", 3).value("Reviews").toArray().isEmpty());
        // With ten to a page, entries on page 3 and none on page 5 put the number of reviews
        // between 21 and 40.
        QCOMPARE(detail(id, "True", 5).value("Reviews").toArray(), QJsonArray());

        QVERIFY(server
                    ->send("POST", "/api/Mobile_WeiBoLike", {{"weiBoId", QString::number(id)}, {"From", "1"}},
                           kXiaoyuTicket)
                    .result());
        // A second like by the same user is refused, so the count afterwards has to be one higher
        // and not two.
        QVERIFY(!server
                     ->send("POST", "/api/Mobile_WeiBoLike", {{"weiBoId", QString::number(id)}, {"From", "1"}},
                            kXiaoyuTicket)
                     .result());
        QVERIFY(
            server->send("POST", "/api/Mobile_WeiBoFav", {{"WeiBoId", QString::number(id)}}, kXiaoyuTicket).result());
        const QJsonObject after = detail(id, "True");
        QCOMPARE(after.value("WeiBo").toObject().value("Like").toInt(), likes + 1);
        QVERIFY(after.value("IsLike").toBool());
        QVERIFY(after.value("IsFav").toBool());
        const QJsonArray favourites
            = server->get("/api/Mobile_WeiBoFav", {{"page", "1"}}, kXiaoyuTicket).content().value("WeiBos").toArray();
        // Exactly one: this account had no favourites before, and a single post was added.
        QCOMPARE(favourites.size(), 1);

        // Only one's own review and post may be deleted.
        int ownReview = 0, otherReview = 0;
        // Looks through the ten newest and the ten oldest reviews for one by the demo user, id
        // 10086, and one by somebody else. The conditional picks the variable to assign, so the
        // last match of each kind stays. An id left at 0 means none was found, and the check below
        // fails.
        for (const QJsonArray &list : {newest, oldest})
            for (const QJsonValue &v : list) {
                const QJsonObject review = v.toObject();
                (review.value("UserId").toInt() == 10086 ? ownReview : otherReview) = review.value("Id").toInt();
            }
        QVERIFY(ownReview && otherReview);
        // Taken from the reply after the likes, before any deletion. The refused one must not
        // lower it and the allowed one lowers it by exactly one.
        const int reviews = after.value("WeiBo").toObject().value("Reviews").toInt();
        QVERIFY(!server
                     ->send("DELETE", "/api/Mobile_WeiBoReview", {{"weiBoReviewId", QString::number(otherReview)}},
                            kDemoTicket)
                     .result());
        QVERIFY(server
                    ->send("DELETE", "/api/Mobile_WeiBoReview", {{"weiBoReviewId", QString::number(ownReview)}},
                           kDemoTicket)
                    .result());
        QCOMPARE(detail(id, "True").value("WeiBo").toObject().value("Reviews").toInt(), reviews - 1);

        const QJsonArray mine
            = server->get("/api/Mobile_WeiBo", {{"page", "1"}, {"type", "my"}, {"userId", "10086"}}, kDemoTicket)
                  .content()
                  .value("WeiBos")
                  .toArray();
        QVERIFY(!mine.isEmpty());
        // The id of one of the demo user's own posts, from the list of type "my". It is the
        // counterpart to `id`, whose deletion by the same user has to be refused.
        const QString own = QString::number(mine.first().toObject().value("WeiBo").toObject().value("Id").toInt());
        QVERIFY(!server->send("DELETE", "/api/Mobile_WeiBo", {{"weiBoId", QString::number(id)}}, kDemoTicket).result());
        // The post is gone for the rest of the run. Tests that count or look for fixture posts
        // belong before this one.
        QVERIFY(server->send("DELETE", "/api/Mobile_WeiBo", {{"weiBoId", own}}, kDemoTicket).result());
        // Asking for a deleted post gives an error text in place of the post.
        QVERIFY(!detail(own.toInt(), "True").value("ErrorMessage").toString().isEmpty());
    }

    void circleTopicsFollowSubscriptions()
    {
        // The reply is nested under equal names: "WeiBoTopicCounts" lists groups, each group has a
        // list of the same name, and each entry there wraps its topic in "WeiBoTopicCount" next to
        // "IsSelected".
        auto groups = [this](const Pairs &params) {
            return server->get("/api/Mobile_WeiBoTopic", params, kXiaoyuTicket)
                .content()
                .value("WeiBoTopicCounts")
                .toArray();
        };
        auto subscribedTitles = [&]() {
            QStringList titles;
            // Without parameters the route lists what the user subscribed to; with "tuijian" it
            // lists recommendations, and with a title the posts of that topic.
            for (const QJsonValue &g : groups({}))
                for (const QJsonValue &s : g.toObject().value("WeiBoTopicCounts").toArray())
                    titles << s.toObject().value("WeiBoTopicCount").toObject().value("Title").toString();
            return titles;
        };
        QCOMPARE(subscribedTitles(), QStringList({"早餐打卡", "运动日记"}));
        const QJsonArray recommended = groups({{"tuijian", "True"}});
        QVERIFY(recommended.size() >= 2);
        const QJsonObject state = recommended.at(1).toObject().value("WeiBoTopicCounts").toArray().first().toObject();
        // The topic must not be subscribed yet, otherwise adding it could not take the count from
        // 2 to 3.
        QVERIFY(!state.value("IsSelected").toBool());
        const QString topicId = QString::number(state.value("WeiBoTopicCount").toObject().value("Id").toInt());
        QVERIFY(
            !QImage::fromData(server->fetch(state.value("WeiBoTopicCount").toObject().value("Image").toString()).body)
                 .isNull());

        QVERIFY(
            server->send("POST", "/api/Mobile_WeiBoTopic", {{"weiBoTopicCountId", topicId}}, kXiaoyuTicket).result());
        QCOMPARE(subscribedTitles().size(), 3);
        QVERIFY(
            server->send("DELETE", "/api/Mobile_WeiBoTopic", {{"weiBoTopicCountId", topicId}}, kXiaoyuTicket).result());
        // Back to two, so the subscriptions end as they began.
        QCOMPARE(subscribedTitles().size(), 2);

        const QJsonArray topicPosts
            = server->get("/api/Mobile_WeiBoTopic", {{"page", "1"}, {"title", "早餐打卡"}}, kXiaoyuTicket)
                  .content()
                  .value("WeiBos")
                  .toArray();
        QVERIFY(!topicPosts.isEmpty());
        for (const QJsonValue &item : topicPosts)
            QVERIFY(item.toObject().value("WeiBo").toObject().value("Content").toString().contains("#早餐打卡#"));
        const QJsonObject followed
            = server->send("POST", "/api/Mobile_Fans", {{"FriendUserId", "20417"}}, kXiaoyuTicket).content();
        QCOMPARE(followed.value("FansAndFollowState").toInt(), 1);
    }

    void fallbackNoticeHasAText()
    {
        const Reply r = server->get("/api/notice");
        // This route reports success and still carries its text in "ErrorMessage", so the two
        // fields are checked separately.
        QVERIFY(r.result());
        QVERIFY(!r.errorMessage().isEmpty());
    }

    // An unknown path gives 404, a known path with the wrong verb 405. The rows with dot-dot try
    // to leave the picture folder, once written plainly and once as escapes; send() passes both on
    // without changing the dots or the "%".
    void unknownRequestsGetNoFile_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown api path") << QByteArray("GET") << "/api/Mobile_Nope" << 404;
        QTest::newRow("path case matters") << QByteArray("GET") << "/api/mobile_login" << 404;
        QTest::newRow("fixture name as path") << QByteArray("GET") << "/api/Mobile_ReadUserInfo.json" << 404;
        QTest::newRow("fixture folder") << QByteArray("GET") << "/fixtures/accounts.json" << 404;
        QTest::newRow("dot-dot from images") << QByteArray("GET") << "/images/../fixtures/accounts.json" << 404;
        QTest::newRow("encoded dot-dot") << QByteArray("GET") << "/images/%2e%2e/%2e%2e/fixtures/accounts.json" << 404;
        QTest::newRow("unknown picture") << QByteArray("GET") << "/images/nothing.png" << 404;
        QTest::newRow("known path, other verb") << QByteArray("DELETE") << "/api/Mobile_Login" << 405;
        QTest::newRow("post to a get route") << QByteArray("POST") << "/api/Mobile_DefaultTextAndImage" << 405;
    }

    void unknownRequestsGetNoFile()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        // Sent with a good ticket, so a refusal is about the path or the verb and not about the
        // user.
        const Reply r = server->send(method, path, {}, kDemoTicket);
        QCOMPARE(r.status, status);
        // Errors have the same JSON form as other replies, so a client can show their message
        // without a separate case.
        QVERIFY(r.contentType.startsWith("application/json"));
        QVERIFY(!r.result());
        QVERIFY(!r.errorMessage().isEmpty());
        // Looks for a field name of account data, in case a fixture slipped into the body of an
        // error.
        QVERIFY(!r.body.contains("Password"));
    }
};

// ---- Its own servers: start-up and what it prints ----------------------------------

class DevServerProcessTest : public QObject
{
    Q_OBJECT

private slots:
    // Only checks for the binary. Each test below starts servers of its own, because it needs
    // other arguments, a fresh log or the end of the process.
    void initTestCase()
    {
        if (!QFileInfo::exists(serverBinary()))
            QFAIL(qPrintable(QStringLiteral("devserver not built: %1 (ninja zelvara_devserver)").arg(serverBinary())));
    }

    void listensOnLoopbackOnly()
    {
        ServerProcess server;
        QVERIFY(server.waitListening());
        // The kernel's tables write a port as four hexadecimal digits in capitals: 8080 appears as
        // 1F90.
        const QString port = QStringLiteral("%1").arg(server.port(), 4, 16, QLatin1Char('0')).toUpper();
        QStringList listening;
        for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            QFile file(QString::fromLatin1(table));
            // A table that cannot be opened is passed over, for example the second one on a system
            // without IPv6.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : file.readAll().split('\n')) {
                // The columns are padded with blanks, so they are reduced to single ones before
                // the split. Field 1 is the local address with its port, field 3 the state, where
                // 0A means listening. The size check leaves out the empty last line.
                const QList<QByteArray> f = line.simplified().split(' ');
                if (f.size() > 3 && f.at(1).endsWith(":" + port.toLatin1()) && f.at(3) == "0A")
                    listening << QString::fromLatin1(f.at(1));
            }
        }
        // 0100007F is 127.0.0.1 as the kernel writes it.
        QCOMPARE(listening, QStringList{QStringLiteral("0100007F:%1").arg(port)});
    }

    void logsMethodAndPathButNoSecrets()
    {
        // A fresh process, so that its log holds these three requests and nothing from other
        // tests.
        ServerProcess server;
        QVERIFY(server.waitListening());
        server.get("/api/Mobile_Login", {{"username", "演示用户"}, {"password", "Hush-Pw-4711"}});
        server.send("POST", "/api/Mobile_Register",
                    {{"username", "日志测试"},
                     {"password", "Hush-Pw-4712"},
                     {"email", "hush@example.com"},
                     {"birthday", "1990-01-01"},
                     {"area1", "北京市"},
                     {"area2", "海淀区"},
                     {"sex", "女"},
                     {"height", "160"},
                     {"weight", "50"}});
        server.get("/api/Mobile_ReadUserInfo", {{"deviceToken", "tok-abc"}}, kDemoTicket);
        // stop() ends the process and returns its output, so the log is only examined once it is
        // complete.
        const QByteArray log = server.stop();

        QVERIFY(log.contains("GET /api/Mobile_Login -> 200"));
        QVERIFY(log.contains("POST /api/Mobile_Register -> 200"));
        QVERIFY(log.contains("GET /api/Mobile_ReadUserInfo -> 200"));
        // "Hush-Pw" is common to both passwords, so one search covers the login and the
        // registration. "username" and "?" stand for the parameters as a whole: neither their
        // names nor a query may be logged.
        for (const char *secret : {"Hush-Pw", "hush@example.com", kDemoTicket, "tok-abc", "username", "?"})
            QVERIFY2(!log.contains(secret), secret);
    }

    // Exit code 2 stands for arguments that make no sense, 1 for a start that failed on its
    // fixtures. The message has to name the file or the option concerned. Rows with a broken file
    // give no fixtures folder, as the test adds its copy to their arguments.
    void refusesToStart_data()
    {
        QTest::addColumn<QString>("brokenFile"); // in a copy of the fixtures; empty: none broken
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no fixtures folder")
            << "" << QStringList{"--port", "0", "--fixtures", "/nonexistent/zelvara"} << 1 << "pictures.json";
        QTest::newRow("broken user state")
            << "Mobile_ReadUserInfo.json" << QStringList{"--port", "0"} << 1 << "Mobile_ReadUserInfo.json";
        QTest::newRow("broken accounts") << "accounts.json" << QStringList{"--port", "0"} << 1 << "accounts.json";
        QTest::newRow("port not a number") << "" << QStringList{"--port", "eighty"} << 2 << "--port";
        QTest::newRow("port out of range") << "" << QStringList{"--port", "70000"} << 2 << "--port";
    }

    void refusesToStart()
    {
        QFETCH(QString, brokenFile);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir copy;
        // Breaks one file in a copy, so the real fixtures stay intact for the other tests. The
        // temporary folder goes away with `copy` at the end.
        if (!brokenFile.isEmpty()) {
            // The whole tree: subsystems keep their fixtures in subfolders.
            const QDir source(fixturesDir());
            int copied = 0;
            // Goes through the files of all subfolders. `copied` is raised in the loop header,
            // once for each file that got through the checks in the body.
            for (QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++copied) {
                const QString relative = source.relativeFilePath(it.next());
                // QFile::copy does not create folders, so the one for the file has to exist first.
                // For a file at the top the path is ".", which is already there.
                QVERIFY(QDir(copy.path()).mkpath(QFileInfo(relative).path()));
                QVERIFY(QFile::copy(source.filePath(relative), copy.filePath(relative)));
            }
            // If the source folder were wrong or empty, the server would also refuse to start, but
            // for another reason than the broken file.
            QVERIFY(copied > 5);
            QFile broken(copy.filePath(brokenFile));
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The text stops where the value of "Content" should begin, so it cannot be parsed as
            // JSON.
            broken.write("{\"Result\": true, \"Content\": ");
            // Closing writes the buffered text to disk. The server is started after that and must
            // find the broken version.
            broken.close();
            args << "--fixtures" << copy.path();
        }
        ServerProcess server(args);
        // The process has to end by itself; the code is checked before the text so that a wrong
        // kind of failure shows first.
        QCOMPARE(server.waitExit(), exitCode);
        QVERIFY2(server.errorOutput().contains(message.toUtf8()), server.errorOutput().constData());
    }

    void aTakenPortIsAnError()
    {
        ServerProcess first;
        QVERIFY(first.waitListening());
        // The first server chose a free port, and the second is told to use the same one while the
        // first still holds it.
        ServerProcess second({"--port", QString::number(first.port())});
        QCOMPARE(second.waitExit(), 1);
        QVERIFY(second.errorOutput().contains("cannot listen"));
        // The failed start must not disturb the server that already had the port.
        QVERIFY(first.get("/api/notice").result());
    }
};

ZELVARA_TEST(DevServerRoutesTest)
ZELVARA_TEST(DevServerProcessTest)

#include "tst_DevServer.moc"
