// The devserver's spaces over HTTP: a user's space record by id and by
// name, with and without a plan and body figures, the follow state as the
// asking user stands; and the conversation a space opens, which another
// user's conversation never answers.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const char kDemoTicket[] = "demo-ticket-10086";
const char kXiaoyuTicket[] = "demo-ticket-10087";

using SpaceServer = DevServerProcess;

QJsonObject content(const QJsonObject &envelope)
{
    return envelope.value("Content").toObject();
}

} // namespace

class SpaceRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void spacesByIdAndByName()
    {
        SpaceServer server;
        QVERIFY(server.waitListening());

        // By id, with a plan and body figures.
        const QJsonObject deer = content(server.send("GET", "/api/Mobile_ReadUserInfo?userId=20417"));
        QCOMPARE(deer.value("Id").toInt(), 20417);
        QCOMPARE(deer.value("UserBase").toObject().value("Username").toString(), QString("小鹿"));
        QCOMPARE(deer.value("UserFitnessWayTitle").toString(), QString("地中海饮食"));
        QVERIFY(deer.value("UserFitnessWayImage").toString().endsWith("/images/fitnessway_3.png"));
        QCOMPARE(deer.value("NewBodyParam").toObject().value("LossWeight").toDouble(), 6.2);
        QCOMPARE(deer.value("DataCount").toObject().value("WeiBo").toInt(), 5);

        // By name, without a plan: the plan texts are null; the fixtures give
        // her no figures, so she has steady ones of her own.
        const QJsonObject quiet = content(server.send("GET", "/api/Mobile_ReadUserInfo?username=%E6%85%A2%E6%85%A2"));
        QCOMPARE(quiet.value("Id").toInt(), 20420);
        QVERIFY(quiet.value("UserFitnessWayTitle").isNull());
        QVERIFY(quiet.value("UserFitnessWayDay").isNull());
        QVERIFY(quiet.value("NewBodyParam").toObject().value("Weight").toDouble() > 0);
        QCOMPARE(content(server.send("GET", "/api/Mobile_WeiBo?type=my&page=1&userId=20420"))
                     .value("WeiBos")
                     .toArray()
                     .size(),
                 0);

        // The follow state is the asking user's, and follows show in the counters.
        const QJsonObject before = content(server.send("GET", "/api/Mobile_ReadUserInfo?userId=20420"));
        QCOMPARE(before.value("FansAndFollowState").toInt(), 0);
        QVERIFY(server.postForm("/api/Mobile_Fans", "FriendUserId=20420").value("Result").toBool());
        const QJsonObject followed = content(server.send("GET", "/api/Mobile_ReadUserInfo?userId=20420"));
        QCOMPARE(followed.value("FansAndFollowState").toInt(), 1);
        QCOMPARE(followed.value("DataCount").toObject().value("Fans").toInt(),
                 before.value("DataCount").toObject().value("Fans").toInt() + 1);

        // An unknown user is refused; the user's own state is still there without one.
        const QJsonObject nobody = server.send("GET", "/api/Mobile_ReadUserInfo?username=nobody");
        QVERIFY(!nobody.value("Result").toBool());
        QVERIFY(content(server.send("GET", "/api/Mobile_ReadUserInfo")).contains("UserInfo"));
    }

    void aSpaceOpensOnlyTheAskersOwnConversation()
    {
        SpaceServer server;
        QVERIFY(server.waitListening());
        auto topics = [&server](const char *ticket) {
            QList<int> ids;
            for (const QJsonValue &t : content(server.send("GET", "/api/Mobile_PrivateMessage?page=1",
                                                           httplib::MultipartFormDataItems{}, ticket))
                                           .value("PrivateMessageTopics")
                                           .toArray())
                ids << t.toObject().value("Id").toInt();
            return ids;
        };
        auto posts = [&server](const char *ticket, int topic) {
            return content(
                       server.send("GET",
                                   "/api/Mobile_PrivateMessage?page=1&privateMessageTopicId=" + std::to_string(topic),
                                   httplib::MultipartFormDataItems{}, ticket))
                .value("PrivateMessagePosts")
                .toArray();
        };
        // 小雨 opens the space of 小鹿: her conversations hold none with
        // 小鹿, and neither the other pair's conversation (7002, between
        // the demo user and 小鹿) nor 小鹿's id as a conversation answers.
        const QList<int> hers = topics(kXiaoyuTicket);
        QVERIFY(hers.contains(7001));
        QVERIFY(!hers.contains(7002));
        QCOMPARE(posts(kXiaoyuTicket, 7002), QJsonArray());
        QCOMPARE(posts(kXiaoyuTicket, 20417), QJsonArray());
        // The demo user, who belongs to 7002, reads it.
        QVERIFY(!posts(kDemoTicket, 7002).isEmpty());
        for (const QJsonValue &p : posts(kXiaoyuTicket, 7001))
            QVERIFY(QList<int>({10086, 10087}).contains(p.toObject().value("SendUserId").toInt()));
    }
};

ZELVARA_TEST(SpaceRoutesTest)
#include "tst_SpaceRoutes.moc"
