// The devserver's forum routes over HTTP: a long thread paged in either
// order with photos and nested reviews, posting that the next read shows,
// and deletions refused unless the item is the asking user's.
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

class ForumServer
{
public:
    ForumServer()
    {
        const QString fromEnv = qEnvironmentVariable("ZELVARA_DEVSERVER");
        m_process.setProgram(fromEnv.isEmpty() ? QDir(QCoreApplication::applicationDirPath())
                                                     .filePath(QStringLiteral("../tools/devserver/zelvara_devserver"))
                                               : fromEnv);
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
        m_process.start();
    }
    ~ForumServer()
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

QJsonArray floorsOf(const QJsonObject &reply)
{
    return reply.value("Content").toObject().value("BBSPosts").toArray();
}

int floorId(const QJsonValue &floor)
{
    return floor.toObject().value("BBSPost").toObject().value("Id").toInt();
}

} // namespace

class ForumRoutesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ForumServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<ForumServer>();
        QVERIFY(m_server->waitListening());
    }
    void cleanupTestCase() { m_server.reset(); }

    void longThreadPagesInBothOrdersWithPhotosAndReviews()
    {
        const std::string base = "/api/Mobile_BBSSubject?bbsSubjectId=61001&userId=&page=";
        QJsonArray oldest;
        for (int page = 1; page <= 5; ++page) {
            const QJsonArray floors = floorsOf(m_server->send("GET", base + std::to_string(page) + "&isDesc=False"));
            for (const QJsonValue &f : floors)
                oldest.append(f);
            if (floors.isEmpty())
                break;
        }
        QVERIFY(oldest.size() > 20);
        const QJsonArray newest = floorsOf(m_server->send("GET", base + "1&isDesc=True"));
        QCOMPARE(floorId(newest.first()), floorId(oldest.last()));

        bool photos = false, moreReviews = false, ownFloor = false;
        for (const QJsonValue &f : oldest) {
            const QJsonObject floor = f.toObject();
            photos |= !floor["BBSPost"].toObject()["Images"].toArray().isEmpty();
            moreReviews |= floor["IsMore"].toBool() && floor["BBSReviews"].toArray().size() == 3;
            ownFloor |= floor["BBSPost"].toObject()["UserId"].toInt() == 10086;
        }
        QVERIFY(photos && moreReviews && ownFloor);
        QVERIFY(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=1&page=1")["Result"].toBool() == false);
    }

    void postingShowsInTheNextReadAndDeletionIsOwnOnly()
    {
        httplib::MultipartFormDataItems parts{{"BBSSubjectId", "61002", "", ""},
                                              {"Content", "测试回复", "", ""},
                                              {"From", "1", "", ""},
                                              {"file", "jpegbytes", "image0.jpg", "image/jpg"}};
        QVERIFY(m_server->send("POST", "/api/Mobile_BBSPost", parts)["Result"].toBool());
        const QJsonArray newest
            = floorsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1&isDesc=True"));
        const QJsonObject mine = newest.first().toObject()["BBSPost"].toObject();
        QCOMPARE(mine["Content"].toString(), QString("测试回复"));
        QCOMPARE(mine["Images"].toArray().size(), 1);

        // Someone else's floor and subject are refused; the user's own floor goes.
        int othersFloor = 0;
        for (const QJsonValue &f : newest)
            if (f.toObject()["BBSPost"].toObject()["UserId"].toInt() != 10086)
                othersFloor = floorId(f);
        const QJsonObject refused
            = m_server->send("DELETE", "/api/Mobile_BBSPost?bbsPostId=" + std::to_string(othersFloor));
        QVERIFY(!refused["Result"].toBool());
        QVERIFY(!m_server->send("DELETE", "/api/Mobile_BBSSubject?bbsSubjectId=61002")["Result"].toBool());
        QVERIFY(
            m_server->send("DELETE", "/api/Mobile_BBSPost?bbsPostId=" + std::to_string(mine["Id"].toInt()))["Result"]
                .toBool());
        const QJsonArray after
            = floorsOf(m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1&isDesc=True"));
        QVERIFY(floorId(after.first()) != mine["Id"].toInt());
    }

    void favouritesAndSubscriptionsChangeTheNextRead()
    {
        QVERIFY(m_server->postForm("/api/Mobile_BBSFav", "BBSSubjectId=61002")["Result"].toBool());
        const QJsonObject thread = m_server->send("GET", "/api/Mobile_BBSSubject?bbsSubjectId=61002&page=1");
        QVERIFY(thread["Content"].toObject()["IsFav"].toBool());
        QVERIFY(m_server->send("DELETE", "/api/Mobile_UserBBSCategory?bbsCategoryId=4")["Result"].toBool());
        const QJsonArray groups
            = m_server->send("GET", "/api/Mobile_UserBBSCategory")["Content"].toObject()["BBSCategories"].toArray();
        for (const QJsonValue &g : groups)
            for (const QJsonValue &b : g.toObject()["BBSCategories"].toArray())
                QVERIFY(b.toObject()["BBSCategory"].toObject()["Id"].toInt() != 4);
    }
};

ZELVARA_TEST(ForumRoutesTest)

#include "tst_ForumRoutes.moc"
