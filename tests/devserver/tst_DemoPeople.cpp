// The devserver's people hang together: every person a reply names has one
// avatar address on every route, and it is served; the counters, the fans
// and follows lists and the friend picker all read one follow graph, which a
// follow from a space moves on both sides; each topic has its own icon.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

const std::string kDemo = "demo-ticket-10086";
const std::string kXiaoyu = "demo-ticket-10087"; // a new user: follows nobody yet

// Every avatar address a reply gives a person: a "UserBase" (by its "Id",
// else its holder's "UserId"), a conversation's friend, a message's sender.
struct Avatars
{
    QHash<int, QSet<QString>> faces;
    QHash<int, QSet<QString>> smallFaces;

    void collect(const QJsonValue &value)
    {
        if (value.isArray()) {
            for (const QJsonValue &v : value.toArray())
                collect(v);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject o = value.toObject();
        if (o.value("UserBase").isObject()) {
            const QJsonObject base = o.value("UserBase").toObject();
            const int id = base.contains("Id") ? base.value("Id").toInt() : o.value("UserId").toInt();
            faces[id] << base.value("Face").toString();
            smallFaces[id] << base.value("SFace").toString();
        }
        if (o.contains("FriendUserId") && o.contains("FriendFace")) {
            faces[o.value("FriendUserId").toInt()] << o.value("FriendFace").toString();
            smallFaces[o.value("FriendUserId").toInt()] << o.value("FriendSFace").toString();
        }
        if (o.contains("SendUserId") && o.contains("SendUserSFace"))
            smallFaces[o.value("SendUserId").toInt()] << o.value("SendUserSFace").toString();
        for (const QJsonValue &v : o)
            collect(v);
    }
};

QList<int> ids(const QJsonArray &rows)
{
    QList<int> out;
    for (const QJsonValue &row : rows)
        out << row.toObject().value("UserId").toInt();
    return out;
}

} // namespace

class DemoPeopleTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServerProcess> m_server;

    QJsonObject get(const std::string &path, const std::string &ticket = kDemo)
    {
        return m_server->send("GET", path, httplib::MultipartFormDataItems{}, ticket).value("Content").toObject();
    }
    QJsonObject state(const std::string &ticket) { return get("/api/Mobile_ReadUserInfo", ticket); }
    int dataCount(const std::string &ticket, const char *key)
    {
        return state(ticket).value("UserInfo").toObject().value("DataCount").toObject().value(key).toInt();
    }
    int spaceFans(int userId, const std::string &asker)
    {
        return get("/api/Mobile_ReadUserInfo?userId=" + std::to_string(userId), asker)
            .value("DataCount")
            .toObject()
            .value("Fans")
            .toInt();
    }
    // Every row of a user's fans ("fans"), follows ("follow") or friend
    // picker (no type) list, page after page.
    QList<int> list(int userId, const std::string &type, const std::string &ticket = kDemo)
    {
        QList<int> all;
        for (int page = 1; page < 20; ++page) {
            const QJsonArray rows = get("/api/Mobile_Fans?userId=" + std::to_string(userId)
                                            + "&page=" + std::to_string(page) + (type.empty() ? "" : "&type=" + type),
                                        ticket)
                                        .value("Users")
                                        .toArray();
            if (rows.isEmpty())
                break;
            all << ids(rows);
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<DevServerProcess>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    // Each person has one avatar wherever a route names her (posts,
    // reviews, likes, lists, spaces, conversations, mentions, likes of her
    // posts, the forum, the ranking), and the address answers a picture.
    void everyPersonHasOneServedAvatar()
    {
        Avatars seen;
        QStringList unanswered;
        auto walk = [this, &seen, &unanswered](const std::string &path) {
            const QJsonObject content = get(path);
            if (content.isEmpty())
                unanswered << QString::fromStdString(path);
            seen.collect(content);
            return content;
        };
        walk("/api/Mobile_ReadUserInfo");
        for (int page = 1; page <= 4; ++page)
            for (const QJsonValue &item :
                 walk("/api/Mobile_WeiBo?type=all&page=" + std::to_string(page)).value("WeiBos").toArray())
                walk("/api/Mobile_WeiBoReview?page=1&isDesc=True&weiboId="
                     + std::to_string(item.toObject().value("WeiBo").toObject().value("Id").toInt()));
        walk("/api/Mobile_WeiBoTopic?title=" + QUrl::toPercentEncoding("早餐打卡").toStdString() + "&page=1");
        for (const char *type : {"&type=fans", "&type=follow", ""})
            walk(std::string("/api/Mobile_Fans?userId=10086&page=1") + type);
        for (const char *type : {"active", "weight", "fitnessway"})
            walk(std::string("/api/Mobile_FindFriend?page=1&type=") + type);
        for (int page = 1; page <= 3; ++page) {
            walk("/api/Mobile_AtMe?page=" + std::to_string(page));
            walk("/api/Mobile_WeiBoLike?page=" + std::to_string(page));
            for (const QJsonValue &topic : walk("/api/Mobile_PrivateMessage?page=" + std::to_string(page))
                                               .value("PrivateMessageTopics")
                                               .toArray())
                walk("/api/Mobile_PrivateMessage?page=1&privateMessageTopicId="
                     + std::to_string(topic.toObject().value("Id").toInt()));
        }
        walk("/api/Mobile_BBSSubject?type=0&bbsCategoryID=3&page=1");
        for (int page = 1; page <= 5; ++page)
            for (const QJsonValue &floor :
                 walk("/api/Mobile_BBSSubject?bbsSubjectId=61001&isDesc=False&page=" + std::to_string(page))
                     .value("BBSPosts")
                     .toArray())
                if (floor.toObject().value("IsMore").toBool())
                    walk("/api/Mobile_BBSReview?page=1&bbsPostId="
                         + std::to_string(floor.toObject().value("BBSPost").toObject().value("Id").toInt()));
        walk("/api/Mobile_WeightRank?days=30&pkFriend=false");
        walk("/api/Mobile_WeightRank?days=30&pkFriend=true");
        walk("/api/Mobile_Task?taskId=201");
        // Everyone named so far in her space too.
        const QList<int> people = seen.faces.keys();
        for (int id : people)
            walk("/api/Mobile_ReadUserInfo?userId=" + std::to_string(id));

        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(' ')));
        // 米粒, 豆豆 and 芒果 of her mentions and conversations among them.
        for (int id : {30003, 30005, 30006})
            QVERIFY2(seen.faces.contains(id) && seen.smallFaces.contains(id), qPrintable(QString::number(id)));
        QVERIFY(seen.faces.size() > 25);
        httplib::Client client("127.0.0.1", m_server->port());
        for (const QHash<int, QSet<QString>> *table : {&seen.faces, &seen.smallFaces})
            for (auto it = table->cbegin(); it != table->cend(); ++it) {
                const QString who = QString::number(it.key()) + ": " + QStringList(it.value().values()).join(' ');
                QVERIFY2(it.value().size() == 1, qPrintable(who));
                const QUrl address(*it.value().cbegin());
                QVERIFY2(address.host() == "127.0.0.1" && address.port() == m_server->port(), qPrintable(who));
                const auto reply = client.Get(address.path().toStdString());
                QVERIFY2(reply && reply->status == 200, qPrintable(who));
                QVERIFY2(!QImage::fromData(QByteArray::fromStdString(reply->body)).isNull(), qPrintable(who));
            }
    }

    // Her counters, her space, her fans and follows lists and the friend
    // picker ("我的好友": whom she follows) are one graph; the demo
    // accounts follow each other, and her new fans are among her fans.
    void countersAndListsAreOneGraph_data()
    {
        QTest::addColumn<std::string>("ticket");
        QTest::addColumn<int>("userId");
        QTest::addColumn<bool>("connected");
        QTest::newRow("演示用户") << std::string("demo-ticket-10086") << 10086 << true;
        QTest::newRow("小雨") << std::string("demo-ticket-10087") << 10087 << false;
        QTest::newRow("小满") << std::string("demo-ticket-10088") << 10088 << true;
        QTest::newRow("阿青") << std::string("demo-ticket-10089") << 10089 << true;
    }
    void countersAndListsAreOneGraph()
    {
        QFETCH(std::string, ticket);
        QFETCH(int, userId);
        QFETCH(bool, connected);
        const QList<int> fans = list(userId, "fans", ticket);
        const QList<int> follows = list(userId, "follow", ticket);
        const QJsonObject info = state(ticket).value("UserInfo").toObject();
        QCOMPARE(info.value("DataCount").toObject().value("Fans").toInt(), fans.size());
        QCOMPARE(info.value("DataCount").toObject().value("Follow").toInt(), follows.size());
        QCOMPARE(spaceFans(userId, kXiaoyu), fans.size());
        QCOMPARE(list(userId, "", ticket), follows);
        QCOMPARE(!fans.isEmpty() && !follows.isEmpty(), connected);
        QVERIFY(info.value("NoticeCount").toObject().value("NewFans").toInt() <= fans.size());
        // A fan row's state is how she stands toward that fan.
        for (const QJsonValue &row :
             get("/api/Mobile_Fans?userId=" + std::to_string(userId) + "&page=1&type=fans", ticket)
                 .value("Users")
                 .toArray())
            QCOMPARE(row.toObject().value("State").toInt(),
                     follows.contains(row.toObject().value("UserId").toInt()) ? 2 : 0);
    }

    // Following from a space moves her follows and the other's fans, in
    // the counters, the space and both lists; unfollowing moves them back.
    void aFollowMovesBothSides_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("a demo account") << 10086;
        QTest::newRow("a person of the fixtures") << 20420;
    }
    void aFollowMovesBothSides()
    {
        QFETCH(int, other);
        const int follows = dataCount(kXiaoyu, "Follow");
        const int fans = spaceFans(other, kXiaoyu);
        QCOMPARE(fans, list(other, "fans").size());
        const QJsonObject followed
            = m_server->send("POST", "/api/Mobile_Fans", "FriendUserId=" + std::to_string(other), kXiaoyu);
        QVERIFY(followed.value("Result").toBool());
        QCOMPARE(followed.value("Content").toObject().value("FansAndFollowState").toInt(), 1);

        const QJsonObject space = get("/api/Mobile_ReadUserInfo?userId=" + std::to_string(other), kXiaoyu);
        QCOMPARE(space.value("FansAndFollowState").toInt(), 1);
        QCOMPARE(space.value("DataCount").toObject().value("Fans").toInt(), fans + 1);
        QCOMPARE(dataCount(kXiaoyu, "Follow"), follows + 1);
        QCOMPARE(list(other, "fans").first(), 10087);
        QVERIFY(list(10087, "follow", kXiaoyu).contains(other));
        QVERIFY(list(10087, "", kXiaoyu).contains(other));

        QVERIFY(m_server
                    ->send("DELETE", "/api/Mobile_Fans?FriendUserId=" + std::to_string(other),
                           httplib::MultipartFormDataItems{}, kXiaoyu)
                    .value("Result")
                    .toBool());
        QCOMPARE(dataCount(kXiaoyu, "Follow"), follows);
        QVERIFY(!list(other, "fans").contains(10087));
        QVERIFY(!list(10087, "follow", kXiaoyu).contains(other));
    }

    // Followed back, both stand as mutual; a new fan counts for an account
    // until she reads her fans.
    void aFollowBackIsMutualAndNewFansAreRead()
    {
        const int newFans
            = state(kDemo).value("UserInfo").toObject().value("NoticeCount").toObject().value("NewFans").toInt();
        QVERIFY(m_server->send("POST", "/api/Mobile_Fans", "FriendUserId=10086", kXiaoyu).value("Result").toBool());
        QCOMPARE(state(kDemo).value("UserInfo").toObject().value("NoticeCount").toObject().value("NewFans").toInt(),
                 newFans + 1);
        const QJsonObject back = m_server->send("POST", "/api/Mobile_Fans", "FriendUserId=10087", kDemo);
        QCOMPARE(back.value("Content").toObject().value("FansAndFollowState").toInt(), 2);
        QCOMPARE(get("/api/Mobile_ReadUserInfo?userId=10086", kXiaoyu).value("FansAndFollowState").toInt(), 2);

        list(10086, "fans");
        QCOMPARE(state(kDemo).value("UserInfo").toObject().value("NoticeCount").toObject().value("NewFans").toInt(), 0);

        // The run's graph as it was, for the tests that follow.
        QVERIFY(m_server->send("DELETE", "/api/Mobile_Fans?FriendUserId=10087").value("Result").toBool());
        QVERIFY(
            m_server->send("DELETE", "/api/Mobile_Fans?FriendUserId=10086", httplib::MultipartFormDataItems{}, kXiaoyu)
                .value("Result")
                .toBool());
    }

    // The topic picker and the topic circle give each topic its own icon.
    void eachTopicHasItsOwnIcon()
    {
        QHash<QString, QString> icons; // topic -> icon address
        const QJsonArray picker = get("/api/Mobile_WeiBoTopic?orderby=weibos").value("WeiBoTopicTitles").toArray();
        for (const QJsonValue &group : picker)
            for (const QJsonValue &t : group.toObject().value("Topics").toArray())
                icons.insert(t.toObject().value("Title").toString(), t.toObject().value("Image").toString());
        QVERIFY(icons.contains("晒晒晚餐") && icons.contains("早餐打卡"));
        const QList<QString> addresses = icons.values();
        QCOMPARE(QSet<QString>(addresses.cbegin(), addresses.cend()).size(), icons.size());
        for (const QJsonValue &group : get("/api/Mobile_WeiBoTopic?tuijian=True").value("WeiBoTopicCounts").toArray())
            for (const QJsonValue &t : group.toObject().value("WeiBoTopicCounts").toArray()) {
                const QJsonObject topic = t.toObject().value("WeiBoTopicCount").toObject();
                QCOMPARE(topic.value("Image").toString(), icons.value(topic.value("Title").toString()));
            }
        httplib::Client client("127.0.0.1", m_server->port());
        for (const QString &address : addresses) {
            const auto reply = client.Get(QUrl(address).path().toStdString());
            QVERIFY2(reply && reply->status == 200, qPrintable(address));
        }
    }
};

ZELVARA_TEST(DemoPeopleTest)
#include "tst_DemoPeople.moc"
