// The demo world kept on disk (--world): a server stopped and started again
// on the same file shows her what she did, as she left it; --fresh forgets
// it; a file it cannot read is set aside, never a failed start.
#include "DevServerProcess.h"
#include "Pngs.h"
#include "TestRegistry.h"

#include "discover/PelmorPayment.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

const QString kPhone = QStringLiteral("13900002222");

std::string encoded(const QString &text)
{
    return QUrl::toPercentEncoding(text).toStdString();
}

std::string signUpForm(const QString &username, const QString &password)
{
    return "username=" + encoded(username) + "&password=" + encoded(password) + "&email=" + encoded(username)
           + "%40example.com&birthday=1995-08-20&area1=" + encoded("四川省") + "&area2=" + encoded("成都市")
           + "&sex=" + encoded("女") + "&height=165&weight=61.5";
}

// Runs one statement on a world file the server has let go of.
bool runSql(const QString &file, const QString &statement)
{
    sqlite3 *db = nullptr;
    bool ok
        = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
              == SQLITE_OK
          && sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("sqlite: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

QJsonObject get(const DevServerProcess &server, const std::string &pathAndQuery, const std::string &ticket = "")
{
    return server.send("GET", pathAndQuery, httplib::MultipartFormDataItems{}, ticket);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process's file size limit: 0 makes every write that grows a file fail
// (as a full disk does), -1 lifts it again to the hard limit.
bool limitFileSize(qint64 pid, rlim_t bytes)
{
    rlimit now{};
    if (prlimit(pid_t(pid), RLIMIT_FSIZE, nullptr, &now) != 0)
        return false;
    now.rlim_cur = bytes == rlim_t(-1) ? now.rlim_max : bytes;
    return prlimit(pid_t(pid), RLIMIT_FSIZE, &now, nullptr) == 0;
}

// A change's HTTP status and envelope.
std::pair<int, QJsonObject> sendRaw(const DevServerProcess &server, const std::string &method,
                                    const std::string &pathAndQuery, const std::string &form, const std::string &ticket)
{
    httplib::Client client = server.client();
    const httplib::Headers headers{{"Authorization", ticket}};
    const char *type = "application/x-www-form-urlencoded";
    const httplib::Result r
        = method == "GET" ? client.Get(pathAndQuery, headers) : client.Post(pathAndQuery, headers, form, type);
    if (!r)
        return {0, {}};
    return {r->status, QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
}

} // namespace

// The servers, files and requests both classes below use; each class
// starts its servers on worlds of its own folder. The world's troubles are
// a class of their own so that each class stays well within its time-out
// on a busy machine (every test here starts two or three servers).
class DevServerWorldFixture : public QObject
{
protected:
    QTemporaryDir m_dir;

    // The world of each test and data row: a folder the server makes itself.
    QString worldFile() const
    {
        return m_dir.filePath(QStringLiteral("%1-%2/world.db")
                                  .arg(QString::fromLatin1(QTest::currentTestFunction()),
                                       QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }
    QString keyFile(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pem")); }

    std::unique_ptr<DevServerProcess> start(const QStringList &more = {}) const
    {
        return DevServerProcess::onWorld(worldFile(), more);
    }

    // A new account: her ticket and id.
    static QPair<QString, int> signUp(const DevServerProcess &server, const QString &username,
                                      const QString &password = QStringLiteral("secret99"))
    {
        const QJsonObject content = server.send("POST", "/api/Mobile_Register", signUpForm(username, password), "")
                                        .value("Content")
                                        .toObject();
        return {content.value("Ticket").toString(), content.value("UserId").toInt()};
    }

    // The login's answer: "Ticket", or "ErrorMessage".
    static QJsonObject logIn(const DevServerProcess &server, const QString &username,
                             const QString &password = QStringLiteral("secret99"))
    {
        return get(server, "/api/Mobile_Login?username=" + encoded(username) + "&password=" + encoded(password))
            .value("Content")
            .toObject();
    }

    // Everything the server shows of what she did (the reads that clear a
    // counter first, so each server shows the world after them).
    static QByteArray herViews(const DevServerProcess &server, const QString &ticket, int userId)
    {
        const std::string t = ticket.toStdString();
        const std::string id = std::to_string(userId);
        const QJsonObject views{
            {"conversations", get(server, "/api/Mobile_PrivateMessage?page=1", t)},
            {"state", get(server, "/api/Mobile_ReadUserInfo", t)},
            {"posts", get(server, "/api/Mobile_WeiBo?type=my&page=1&userId=" + id, t)},
            {"weights", get(server, "/api/Mobile_Weight?page=1", t)},
            {"plans", get(server, "/api/Mobile_UserFitnessWay?page=1", t)},
            {"account", get(server, "/api/Mobile_SocialLogin", t)},
            {"orders", get(server, "/api/ZelvaraCheckOrder?phone=" + kPhone.toStdString())},
            {"demo", get(server, "/api/Mobile_ReadUserInfo", DevServerProcess::kDemoTicket)},
        };
        // Addresses name the server's port, which a restart changes.
        return QJsonDocument(views).toJson().replace(server.base().toUtf8(), "BASE");
    }

    // An order of the demo product paid through the stand-in service with
    // the key of that run; its number.
    static QString paidOrder(const DevServerProcess &server, const QString &key)
    {
        const QJsonObject made = server
                                     .send("POST", "/api/ZelvaraCreateOrder?productId=3",
                                           "Number=1&Name=" + encoded("陈小姐") + "&Phone=" + kPhone.toStdString()
                                               + "&Address=" + encoded("浙江省杭州市西湖区文三路1号") + "&UserNotes=",
                                           "")
                                     .value("Content")
                                     .toObject();
        PelmorPayment::Merchant merchant;
        merchant.partner = QStringLiteral("7315004962718843");
        merchant.seller = QStringLiteral("demo-seller@devserver.invalid");
        merchant.keyFile = key;
        merchant.shopBase = QUrl(server.base() + QLatin1Char('/'));
        const QString number = made.value("OrderNumber").toString();
        const QString text
            = PelmorPayment::orderString(merchant, {number, QStringLiteral("Pelmor代餐奶昔（香草味）"),
                                                    QStringLiteral("500克"), float(made.value("PayPrice").toDouble())});
        const std::optional<QString> signature = PelmorPayment::sign(text, key);
        if (!signature)
            return {};
        const QJsonObject paid
            = server.send("POST", "/devserver/payment",
                          "order=" + encoded(PelmorPayment::signedOrderString(text, *signature)) + "&choice=pay", "");
        return paid.value("Content").toObject().value("resultStatus").toString() == QLatin1String("9000") ? number
                                                                                                          : QString();
    }

    // Every "Datetime" of what 演示用户 is shown of the seeded world: her
    // likes, mentions and conversations, and the circle's first page.
    static QStringList seededTimes(const DevServerProcess &server)
    {
        QStringList times;
        std::function<void(const QJsonValue &)> collect = [&](const QJsonValue &value) {
            if (value.isArray()) {
                for (const QJsonValue &item : value.toArray())
                    collect(item);
            } else if (value.isObject()) {
                const QJsonObject object = value.toObject();
                for (auto it = object.begin(); it != object.end(); ++it) {
                    if (it.key() == QLatin1String("Datetime") && it.value().isString())
                        times << it.value().toString();
                    else
                        collect(it.value());
                }
            }
        };
        const std::string t = DevServerProcess::kDemoTicket;
        for (const char *read : {"/api/Mobile_WeiBoLike?page=1", "/api/Mobile_AtMe?page=1",
                                 "/api/Mobile_PrivateMessage?page=1", "/api/Mobile_WeiBo?type=all&page=1"})
            collect(get(server, read, t).value("Content"));
        return times;
    }
};

class DevServerWorldTest : public DevServerWorldFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void herWorldComesBackAfterARestart()
    {
        auto first = start({QStringLiteral("--payment-key-file"), keyFile(QStringLiteral("first"))});
        QVERIFY(first->port());
        const auto [ticket, userId] = signUp(*first, QStringLiteral("小花"), QStringLiteral("Hush-Pw-4712"));
        QVERIFY(!ticket.isEmpty());
        const std::string t = ticket.toStdString();
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(first->send("PUT", "/api/Mobile_BodyParam", "Datetime=" + today.toStdString() + "&Weight=60.4", t)
                    .value("Result")
                    .toBool());
        QVERIFY(first->send("POST", "/api/Mobile_WeiBo", "Content=" + encoded("第一天打卡，加油！"), t)
                    .value("Result")
                    .toBool());
        QVERIFY(first->send("POST", "/api/Mobile_PrivateMessage", "FriendUserId=10086&Content=" + encoded("你好呀"), t)
                    .value("Result")
                    .toBool());
        QVERIFY(
            first->send("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", t).value("Result").toBool());
        const QByteArray avatar = zt::pngBytes(12, 12, QColor(0x33, 0x99, 0x66));
        const QJsonObject face
            = first
                  ->send("POST", "/api/Mobile_UploadFace",
                         httplib::MultipartFormDataItems{{"file", avatar.toStdString(), "face.png", "image/png"}}, t)
                  .value("Content")
                  .toObject();
        QVERIFY(!face.value("Face").toString().isEmpty());
        QVERIFY(first->send("PUT", "/api/Mobile_ModifyPassword", "OldPassword=Hush-Pw-4712&NewPassword=Hush-Pw-4713", t)
                    .value("Result")
                    .toBool());
        const QString order = paidOrder(*first, keyFile(QStringLiteral("first")));
        QVERIFY(!order.isEmpty());
        const QByteArray before = herViews(*first, ticket, userId);
        QVERIFY(before.contains("第一天打卡"));
        QVERIFY(before.contains("60.4"));
        first->stop();

        // The file is hers alone and holds no password, only seals.
        const QFileInfo info(worldFile());
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        for (const QFileInfo &kept : QDir(info.path()).entryInfoList(QDir::Files))
            QVERIFY2(!fileBytes(kept.filePath()).contains("Hush-Pw"), qPrintable(kept.fileName()));

        // Another run, with another payment key.
        auto second = start({QStringLiteral("--payment-key-file"), keyFile(QStringLiteral("second"))});
        QVERIFY(second->port());
        const QByteArray after = herViews(*second, ticket, userId);
        QCOMPARE(after, before);
        QVERIFY(after.contains(order.toUtf8()));
        // Her ticket and her new password hold; the old one is refused.
        QCOMPARE(logIn(*second, QStringLiteral("小花"), QStringLiteral("Hush-Pw-4713")).value("Ticket").toString(),
                 ticket);
        QCOMPARE(
            logIn(*second, QStringLiteral("小花"), QStringLiteral("Hush-Pw-4712")).value("ErrorMessage").toString(),
            QStringLiteral("密码错误，请重新输入。"));
        // Her avatar is her picture, byte for byte.
        httplib::Client client = second->client();
        const QString path = QUrl(face.value("Face").toString()).path();
        const httplib::Result picture = client.Get(path.toStdString());
        QVERIFY(picture && picture->status == 200);
        QCOMPARE(QByteArray::fromStdString(picture->body), avatar);
        const QByteArray log = second->stop();
        QVERIFY2(log.contains("(0 skipped)"), log.constData());
        QVERIFY(!log.contains("Hush-Pw"));
    }

    // A change replayed happens when it first did: her plan started three
    // days ago is on its fourth day, her post is three days old.
    void aReplayedChangeKeepsItsTime()
    {
        auto first = start();
        const auto [ticket, userId] = signUp(*first, QStringLiteral("小叶"));
        const std::string t = ticket.toStdString();
        QVERIFY(
            first->send("POST", "/api/Mobile_UserFitnessWay", "fitnesswayId=12&addDays=0", t).value("Result").toBool());
        QVERIFY(
            first->send("POST", "/api/Mobile_WeiBo", "Content=" + encoded("三天前的我"), t).value("Result").toBool());
        first->stop();
        QVERIFY(
            runSql(worldFile(),
                   QStringLiteral("UPDATE changes SET tape = json_set(tape, '$.At', json_extract(tape, '$.At') - %1)")
                       .arg(3LL * 24 * 3600 * 1000)));

        auto second = start();
        const QString threeDaysAgo = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
        const QJsonObject state = get(*second, "/api/Mobile_ReadUserInfo", t).value("Content").toObject();
        QCOMPARE(state.value("UserFitnessWay").toObject().value("FitnessWayStartDatetime").toString(),
                 threeDaysAgo + QStringLiteral("T00:00:00"));
        QVERIFY(state.value("UserInfo").toObject().value("JoinDatetime").toString().startsWith(threeDaysAgo));
        const QJsonArray posts = get(*second, "/api/Mobile_WeiBo?type=my&page=1&userId=" + std::to_string(userId), t)
                                     .value("Content")
                                     .toObject()
                                     .value("WeiBos")
                                     .toArray();
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts.at(0).toObject().value("WeiBo").toObject().value("Datetime").toString().startsWith(threeDaysAgo));
    }

    // The seeded likes, messages, mentions and posts count back from the
    // world's first start, which its file keeps: a restart shows them as old
    // as before, a world begun a day earlier a day older, a fresh world new.
    void seededTimesCountFromTheWorldsFirstStart()
    {
        auto first = start();
        const QStringList seeded = seededTimes(*first);
        QVERIFY(seeded.size() >= 5);
        first->stop();

        auto second = start();
        QCOMPARE(seededTimes(*second), seeded);
        second->stop();

        QVERIFY(runSql(worldFile(), QStringLiteral("UPDATE world SET value = CAST(value AS INTEGER) - 86400000"
                                                   " WHERE key = 'start'")));
        // Those counted from the start read a day older; those of a fixed
        // day (today's, yesterday's) stay. The lists may come in another
        // order, their times being others.
        auto third = start();
        const QStringList moved = seededTimes(*third);
        QStringList unmatched = moved;
        int older = 0;
        for (const QString &time : seeded) {
            const QString dayOlder = QDateTime::fromString(time, Qt::ISODate).addSecs(-86400).toString(Qt::ISODate);
            if (unmatched.removeOne(dayOlder))
                ++older;
            else
                QVERIFY2(unmatched.removeOne(time), qPrintable(time + " is neither kept nor a day older"));
        }
        QVERIFY(unmatched.isEmpty());
        QVERIFY2(older >= 5, qPrintable(QString::number(older)));
        third->stop();

        auto fresh = start({QStringLiteral("--fresh")});
        const QStringList renewed = seededTimes(*fresh);
        QCOMPARE(renewed.size(), seeded.size());
        QStringList fromNow = renewed;
        fromNow.sort();
        QStringList before = seeded;
        before.sort();
        for (qsizetype i = 0; i < fromNow.size(); ++i)
            QVERIFY2(fromNow.at(i) >= before.at(i), qPrintable(fromNow.at(i) + " < " + before.at(i)));
    }

    void freshForgetsTheWorld()
    {
        auto first = start();
        const QString ticket = signUp(*first, QStringLiteral("小草")).first;
        QVERIFY(!ticket.isEmpty());
        first->stop();
        QVERIFY(fileBytes(worldFile()).contains(QStringLiteral("小草").toUtf8()));

        auto second = start({QStringLiteral("--fresh")});
        const QJsonObject refused
            = get(*second, "/api/Mobile_ReadUserInfo", ticket.toStdString()).value("Content").toObject();
        QCOMPARE(refused.value("ErrorType").toInt(), 1);
        QCOMPARE(refused.value("ErrorMessage").toString(), QStringLiteral("您的登录已失效，请重新登录。"));
        QCOMPARE(logIn(*second, QStringLiteral("小草")).value("ErrorMessage").toString(),
                 QStringLiteral("该昵称不存在。"));
        // The demo accounts are as the fixtures make them.
        QCOMPARE(logIn(*second, QStringLiteral("演示用户"), QStringLiteral("123456")).value("Ticket").toString(),
                 QString::fromLatin1(DevServerProcess::kDemoTicket));
        QVERIFY(second->stop().contains("starting afresh"));
        // Forgotten on the disk too.
        for (const QFileInfo &kept : QFileInfo(worldFile()).dir().entryInfoList(QDir::Files))
            QVERIFY2(!fileBytes(kept.filePath()).contains(QStringLiteral("小草").toUtf8()),
                     qPrintable(kept.fileName()));
    }
};
ZELVARA_TEST(DevServerWorldTest)

// What the world's file can go through: damaged, in use, another
// program's, out of room.
class DevServerWorldFileTest : public DevServerWorldFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A file it cannot read is kept aside for a look and the world starts
    // from the fixtures, kept from then on.
    void anUnreadableFileIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("cut short") << "cut";
    }
    void anUnreadableFileIsSetAside()
    {
        QFETCH(QString, damage);
        QVERIFY(QDir().mkpath(QFileInfo(worldFile()).path()));
        QByteArray damaged = QByteArray("this is no world\n").repeated(300);
        if (damage == QLatin1String("cut")) {
            auto first = start();
            for (int i = 0; i < 40; ++i)
                QVERIFY(!signUp(*first, QStringLiteral("旧的%1").arg(i)).first.isEmpty());
            first->stop();
            damaged = fileBytes(worldFile());
            QVERIFY(damaged.size() > 8192);
            damaged.truncate(damaged.size() / 2);
        }
        QFile file(worldFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();

        auto second = start();
        QVERIFY(second->port());
        QCOMPARE(logIn(*second, QStringLiteral("旧的1")).value("ErrorMessage").toString(),
                 QStringLiteral("该昵称不存在。"));
        const QString ticket = signUp(*second, QStringLiteral("小新")).first;
        QVERIFY(!ticket.isEmpty());
        const QByteArray log = second->stop();
        QVERIFY2(log.contains("cannot be read"), log.constData());
        // The file aside (and the keep SQLite made beside it on the way).
        QStringList aside
            = QDir(QFileInfo(worldFile()).path()).entryList({QStringLiteral("world.db.unreadable-*")}, QDir::Files);
        aside.removeIf([](const QString &name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(QFileInfo(worldFile()).dir().filePath(aside.first())), damaged);

        auto third = start();
        QCOMPARE(logIn(*third, QStringLiteral("小新")).value("Ticket").toString(), ticket);
    }

    // A change this server cannot apply (a path gone, another version's
    // row, a row it cannot read) is one line of the log, and the changes
    // after it still come back.
    void aChangeThatNoLongerAppliesIsSkipped()
    {
        auto first = start();
        const auto [ticket, userId] = signUp(*first, QStringLiteral("小雪"));
        QVERIFY(first
                    ->send("PUT", "/api/Mobile_BodyParam",
                           "Datetime=" + QDate::currentDate().toString(Qt::ISODate).toStdString() + "&Weight=58.8",
                           ticket.toStdString())
                    .value("Result")
                    .toBool());
        first->stop();
        const QString tape = QStringLiteral("'{\"At\": %1}'").arg(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(runSql(worldFile(), QStringLiteral("UPDATE changes SET seq = seq + 10")));
        QVERIFY(runSql(worldFile(), QStringLiteral("INSERT INTO changes VALUES (1, 1, 'POST', '/api/Mobile_Gone', "
                                                   "'', '{}', %1), (2, 7, 'POST', '/api/Mobile_WeiBo', '', '{}', %1), "
                                                   "(3, 1, 'POST', '/api/Mobile_WeiBo', '', 'not json', %1)")
                                        .arg(tape)));

        auto second = start();
        QCOMPARE(logIn(*second, QStringLiteral("小雪")).value("Ticket").toString(), ticket);
        QVERIFY(get(*second, "/api/Mobile_Weight?page=1", ticket.toStdString())
                    .value("Content")
                    .toObject()
                    .value("Weight")
                    .toArray()
                    .contains(QJsonObject{{"Datetime", QDate::currentDate().toString(Qt::ISODate) + "T00:00:00"},
                                          {"Value", 58.8}}));
        const QByteArray log = second->stop();
        QVERIFY2(log.contains("world: change 1 (POST /api/Mobile_Gone) no longer applies (404"), log.constData());
        QVERIFY(log.contains("world: change 2 (POST /api/Mobile_WeiBo) is of another version"));
        QVERIFY(log.contains("world: change 3 (POST /api/Mobile_WeiBo) cannot be read"));
        QVERIFY(log.contains("world: 2 changes replayed (3 skipped)"));
    }

    // Never a world taken over: a file another server holds stops the start.
    void aWorldInUseStopsTheStart()
    {
        auto holder = start();
        QVERIFY(holder->port());
        DevServerProcess second(
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--world"), worldFile()});
        QCOMPARE(second.waitExit(), 1);
        QVERIFY2(second.errorOutput().contains("in use by another devserver"), second.errorOutput().constData());
    }

    // Nor another program's database, whatever its tables are called: only
    // a file whose kind row, in a table named world, says it is a world is
    // one. It stops the start and is left as it was: byte for byte, in its
    // own journal mode, with its own file mode.
    void anotherProgramsDatabaseIsLeftAlone_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::newRow("notes") << "CREATE TABLE notes(text TEXT)";
        QTest::newRow("a table named world of another kind")
            << "CREATE TABLE world(key TEXT PRIMARY KEY, value TEXT);"
               "INSERT INTO world VALUES('kind', 'a-photo-album'), ('owner', 'someone')";
        QTest::newRow("a table named world without a kind")
            << "CREATE TABLE world(key TEXT PRIMARY KEY, value TEXT); INSERT INTO world VALUES('size', '3')";
        QTest::newRow("a table named world of other columns") << "CREATE TABLE world(id INTEGER, name TEXT)";
        QTest::newRow("a view named world that says it is one")
            << "CREATE VIEW world AS SELECT 'kind' AS key, 'zelvara-devserver-world' AS value";
        QTest::newRow("a view named world beside a table")
            << "CREATE TABLE notes(text TEXT); "
               "CREATE VIEW world AS SELECT 'kind' AS key, 'zelvara-devserver-world' AS value";
    }
    void anotherProgramsDatabaseIsLeftAlone()
    {
        QFETCH(QString, tables);
        const QString other = QFileInfo(worldFile()).dir().filePath(QStringLiteral("other.db"));
        QVERIFY(QDir().mkpath(QFileInfo(other).path()));
        QVERIFY(runSql(other, tables));
        // Readable by all, as another program may well keep it.
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(other, mode));
        const QByteArray before = fileBytes(other);
        DevServerProcess server({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--world"), other});
        QCOMPARE(server.waitExit(), 1);
        QVERIFY2(server.errorOutput().contains("not a devserver world"), server.errorOutput().constData());
        // Its journal mode is written in its header (bytes 18 and 19).
        QCOMPARE(fileBytes(other), before);
        QCOMPARE(QFile::permissions(other), mode);
        QVERIFY(!QFileInfo::exists(other + QStringLiteral("-wal")));
    }

    // A change the world's file cannot keep (a full disk, a write that
    // fails) is answered as the server's failure, never as done, and does
    // not happen: the running world shows nothing of it, the next change
    // is kept, and the next start shows the world as it was answered.
    void aChangeTheFileCannotKeepIsNotDone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("three private messages") << "messages";
        QTest::newRow("a post") << "post";
        QTest::newRow("a weight") << "weight";
        QTest::newRow("a sign-up") << "sign-up";
        QTest::newRow("a read that clears a counter") << "read";
    }
    void aChangeTheFileCannotKeepIsNotDone()
    {
        QFETCH(QString, kind);
        auto first = start();
        QVERIFY(first->port());
        const auto [ticket, userId] = signUp(*first, QStringLiteral("小禾"));
        QVERIFY(!ticket.isEmpty());
        const std::string t = ticket.toStdString();
        const std::string id = std::to_string(userId);
        const std::string demo = DevServerProcess::kDemoTicket;
        // What she and the demo user are shown, by reads that change nothing.
        const auto shown = [&](const DevServerProcess &server) {
            const QJsonObject views{
                {"state", get(server, "/api/Mobile_ReadUserInfo", t)},
                {"posts", get(server, "/api/Mobile_WeiBo?type=my&page=1&userId=" + id, t)},
                {"weights", get(server, "/api/Mobile_Weight?page=1", t)},
                {"demo", get(server, "/api/Mobile_ReadUserInfo", demo)},
                {"sign-up", logIn(server, QStringLiteral("小苗"))},
            };
            return QJsonDocument(views).toJson().replace(server.base().toUtf8(), "BASE");
        };
        const QByteArray before = shown(*first);
        QVERIFY(before.contains("\"UnReadPrivateMessage\""));

        QVERIFY(limitFileSize(first->pid(), 0));
        QList<std::pair<std::string, std::string>> changes; // path, form
        if (kind == QLatin1String("messages"))
            for (const char *text : {"第一条", "第二条", "第三条"})
                changes.append({"/api/Mobile_PrivateMessage", "FriendUserId=10086&Content=" + encoded(text)});
        else if (kind == QLatin1String("post"))
            changes.append({"/api/Mobile_WeiBo", "Content=" + encoded("没有存下的动态")});
        else if (kind == QLatin1String("weight"))
            changes.append(
                {"/api/Mobile_BodyParam?Datetime=" + QDate::currentDate().toString(Qt::ISODate).toStdString(),
                 "Weight=57.7"});
        else if (kind == QLatin1String("sign-up"))
            changes.append({"/api/Mobile_Register", signUpForm(QStringLiteral("小苗"), QStringLiteral("secret99"))});
        for (const auto &[path, form] : changes) {
            const bool put = path.rfind("/api/Mobile_BodyParam", 0) == 0;
            std::pair<int, QJsonObject> reply;
            if (put) {
                httplib::Client client = first->client();
                const httplib::Result r = client.Put(path, httplib::Headers{{"Authorization", t}}, form,
                                                     "application/x-www-form-urlencoded");
                QVERIFY(r);
                reply = {r->status, QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
            } else {
                reply = sendRaw(*first, "POST", path, form, kind == QLatin1String("sign-up") ? "" : t);
            }
            QCOMPARE(reply.first, 500);
            QCOMPARE(reply.second.value("Result").toBool(true), false);
            QVERIFY(!reply.second.value("Content").toObject().value("ErrorMessage").toString().isEmpty());
        }
        if (kind == QLatin1String("read")) {
            // Her conversations read would clear her unread count: not kept, not read.
            const auto [status, envelope] = sendRaw(*first, "GET", "/api/Mobile_PrivateMessage?page=1", "", demo);
            QCOMPARE(status, 500);
            QCOMPARE(envelope.value("Result").toBool(true), false);
        }
        QCOMPARE(shown(*first), before);

        // Room again: the next change is done and kept.
        QVERIFY(limitFileSize(first->pid(), rlim_t(-1)));
        QVERIFY(first->send("POST", "/api/Mobile_WeiBo", "Content=" + encoded("有空间了"), t).value("Result").toBool());
        const QByteArray after = shown(*first);
        QVERIFY(after.contains("有空间了"));
        const QByteArray log = first->stop();
        QVERIFY2(log.contains("not done"), log.constData());

        auto second = start();
        QCOMPARE(shown(*second), after);
        const QByteArray replayed = second->stop();
        QVERIFY2(replayed.contains("world: 2 changes replayed (0 skipped)"), replayed.constData());
    }
};
ZELVARA_TEST(DevServerWorldFileTest)

#include "tst_DevServerWorld.moc"
