// The devserver's composer and people routes over HTTP: a multipart post
// that the feed then shows, a review, the topic picker's groups, follows
// that the lists and find-friends show, and a report.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class CircleComposeRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void composingFollowingAndReporting()
    {
        DevServerProcess server;
        QVERIFY(server.waitListening());

        const QJsonObject posted
            = server.send("POST", "/api/Mobile_WeiBo",
                          {{"Content", "开发服务器上的新动态", "", ""}, {"file", "jpeg", "image0.jpg", "image/jpg"}});
        QVERIFY(posted.value("Result").toBool());
        const QJsonObject feed = server.send("GET", "/api/Mobile_WeiBo?type=all&page=1");
        const QJsonObject top
            = feed.value("Content").toObject().value("WeiBos").toArray().first().toObject().value("WeiBo").toObject();
        QCOMPARE(top.value("Content").toString(), QString("开发服务器上的新动态"));
        const int postId = top.value("Id").toInt();
        QVERIFY(
            server.postForm("/api/Mobile_WeiBoReview?weiBoId=" + std::to_string(postId), "Content=%E5%A5%BD%E7%9A%84")
                .value("Result")
                .toBool());
        QVERIFY(!server.send("POST", "/api/Mobile_WeiBo", {{"Content", "短", "", ""}}).value("Result").toBool());

        const QJsonArray groups = server.send("GET", "/api/Mobile_WeiBoTopic?orderby=weibos")
                                      .value("Content")
                                      .toObject()
                                      .value("WeiBoTopicTitles")
                                      .toArray();
        QVERIFY(!groups.isEmpty());
        QVERIFY(groups.first().toObject().contains("Topics"));

        const QJsonObject followed = server.postForm("/api/Mobile_Fans", "FriendUserId=10087");
        QCOMPARE(followed.value("Content").toObject().value("FansAndFollowState").toInt(), 1);
        const QJsonArray follows = server.send("GET", "/api/Mobile_Fans?userId=10086&page=1&type=follow")
                                       .value("Content")
                                       .toObject()
                                       .value("Users")
                                       .toArray();
        QCOMPARE(follows.first().toObject().value("UserId").toInt(), 10087); // newest first
        const QJsonArray found = server.send("GET", "/api/Mobile_FindFriend?username=%E5%B0%8F%E9%9B%A8")
                                     .value("Content")
                                     .toObject()
                                     .value("Users")
                                     .toArray();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject().value("User").toObject().value("FansAndFollowState").toInt(), 1);
        QVERIFY(server.send("DELETE", "/api/Mobile_Fans?FriendUserId=10087").value("Result").toBool());
        QCOMPARE(server.send("GET", "/api/Mobile_Fans?userId=10086&page=1&type=follow")
                     .value("Content")
                     .toObject()
                     .value("Users")
                     .toArray()
                     .size(),
                 follows.size() - 1);

        QVERIFY(server.postForm("/api/Mobile_Report", "Content=&InfoId=5&ContentType=0&ChannelType=3&BadUserId=10087")
                    .value("Result")
                    .toBool());
    }
};

ZELVARA_TEST(CircleComposeRoutesTest)
#include "tst_CircleComposeRoutes.moc"
