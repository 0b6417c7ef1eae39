// The devserver's composer and people routes over HTTP: a multipart post
// that the feed then shows, a review, the topic picker's groups, follows
// that the lists and find-friends show, and a report.
#include "TestRegistry.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const char kDemoTicket[] = "demo-ticket-10086";

class CircleServer
{
public:
    CircleServer()
    {
        const QString fromEnv = qEnvironmentVariable("ZELVARA_DEVSERVER");
        m_process.setProgram(fromEnv.isEmpty() ? QDir(QCoreApplication::applicationDirPath())
                                                     .filePath(QStringLiteral("../tools/devserver/zelvara_devserver"))
                                               : fromEnv);
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
        m_process.start();
    }
    ~CircleServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(15000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool waitListening()
    {
        static const QRegularExpression line(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
        QByteArray out;
        while (true) {
            const QRegularExpressionMatch m = line.match(QString::fromUtf8(out));
            if (m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(15000))
                return false;
            out += m_process.readAllStandardOutput();
        }
    }
    // The reply envelope of one request with the demo user's ticket.
    QJsonObject send(const char *method, const std::string &pathAndQuery,
                     const httplib::MultipartFormDataItems &parts = {}) const
    {
        httplib::Client client("127.0.0.1", m_port);
        const httplib::Headers headers{{"Authorization", kDemoTicket}};
        httplib::Result r = std::string(method) == "GET"      ? client.Get(pathAndQuery, headers)
                            : std::string(method) == "DELETE" ? client.Delete(pathAndQuery, headers)
                                                              : client.Post(pathAndQuery, headers, parts);
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
    }

    // A POST with a url-encoded form, as the app sends every change without photos.
    QJsonObject postForm(const std::string &path, const std::string &form) const
    {
        httplib::Client client("127.0.0.1", m_port);
        httplib::Result r = client.Post(path, httplib::Headers{{"Authorization", kDemoTicket}}, form,
                                        "application/x-www-form-urlencoded");
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object() : QJsonObject();
    }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace

class CircleComposeRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void composingFollowingAndReporting()
    {
        CircleServer server;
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
        QCOMPARE(follows.size(), 1);
        QCOMPARE(follows.first().toObject().value("UserId").toInt(), 10087);
        const QJsonArray found = server.send("GET", "/api/Mobile_FindFriend?username=%E5%B0%8F%E9%9B%A8")
                                     .value("Content")
                                     .toObject()
                                     .value("Users")
                                     .toArray();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject().value("User").toObject().value("FansAndFollowState").toInt(), 1);
        QVERIFY(server.send("DELETE", "/api/Mobile_Fans?FriendUserId=10087").value("Result").toBool());
        QVERIFY(server.send("GET", "/api/Mobile_Fans?userId=10086&page=1&type=follow")
                    .value("Content")
                    .toObject()
                    .value("Users")
                    .toArray()
                    .isEmpty());

        QVERIFY(server.postForm("/api/Mobile_Report", "Content=&InfoId=5&ContentType=0&ChannelType=3&BadUserId=10087")
                    .value("Result")
                    .toBool());
    }
};

ZELVARA_TEST(CircleComposeRoutesTest)
#include "tst_CircleComposeRoutes.moc"
