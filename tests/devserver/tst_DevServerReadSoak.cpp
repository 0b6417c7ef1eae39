// The devserver's reads change nothing: many reads through its
// people (the user state, spaces, the feed, the friend lists, the ranking,
// the forum, a conversation) leave every reply as it was and the server's
// memory flat. The server runs in this process, request by request, so its
// memory is what the allocator holds, not a process size sampled over time.
#include "DevServer.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#define ZELVARA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVARA_ASAN 1
#endif
#endif

#ifdef ZELVARA_ASAN
// The sanitizer's own count (sanitizer/allocator_interface.h, not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <memory>

namespace {

const QString kDemoTicket = QStringLiteral("demo-ticket-10086");

// The bytes allocated and not yet freed in this process.
qint64 heapInUse()
{
#ifdef ZELVARA_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

// Each read: its path and query (the demo user's ticket sent).
const QList<QPair<QString, QMap<QString, QString>>> &reads()
{
    static const QList<QPair<QString, QMap<QString, QString>>> all{
        {"/api/Mobile_ReadUserInfo", {}},
        {"/api/Mobile_ReadUserInfo", {{"userId", "10088"}}},
        {"/api/Mobile_ReadUserInfo", {{"userId", "20417"}}},
        {"/api/Mobile_ReadUserInfo", {{"username", "小鹿"}}},
        {"/api/Mobile_WeiBo", {{"type", "all"}, {"page", "1"}}},
        {"/api/Mobile_WeiBo", {{"type", "my"}, {"userId", "10086"}, {"page", "1"}}},
        {"/api/Mobile_WeiBoFav", {{"page", "1"}}},
        {"/api/Mobile_WeiBoTopic", {}},
        {"/api/Mobile_WeiBoTopic", {{"tuijian", "True"}}},
        {"/api/Mobile_Fans", {{"userId", "10086"}, {"type", "follow"}, {"page", "1"}}},
        {"/api/Mobile_Fans", {{"userId", "10088"}, {"type", "fans"}, {"page", "1"}}},
        {"/api/Mobile_Fans", {{"userId", "10086"}, {"page", "1"}}},
        {"/api/Mobile_FindFriend", {{"type", "active"}, {"page", "1"}}},
        {"/api/Mobile_FindFriend", {{"username", "小"}}},
        {"/api/Mobile_WeightRank", {{"days", "30"}, {"pkFriend", "false"}}},
        {"/api/Mobile_WeightRank", {{"days", "30"}, {"pkFriend", "true"}}},
        {"/api/Mobile_BBSSubject", {{"type", "0"}, {"bbsCategoryID", "3"}, {"page", "1"}}},
        {"/api/Mobile_BBSSubject", {{"bbsSubjectId", "61001"}, {"page", "1"}}},
        {"/api/Mobile_BBSReview", {{"bbsPostId", "61001003"}, {"page", "1"}}},
        {"/api/Mobile_BBSFav", {{"page", "1"}}},
        {"/api/Mobile_UserBBSCategory", {}},
        {"/api/Mobile_PrivateMessage", {{"privateMessageTopicId", "7002"}, {"page", "1"}}},
    };
    return all;
}

} // namespace

class DevServerReadSoakTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DevServer> m_server;

    DevReply read(const QString &path, const QMap<QString, QString> &params)
    {
        DevRequest r;
        r.method = "GET";
        r.path = path;
        r.params = params;
        r.ticket = kDemoTicket;
        return m_server->handle(r);
    }

    // One reply of each read, in order.
    QList<QByteArray> readAll()
    {
        QList<QByteArray> replies;
        for (const auto &[path, params] : reads())
            replies << read(path, params).body;
        return replies;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<DevServer>(QStringLiteral(ZELVARA_DEVSERVER_FIXTURES), nullptr);
        QString error;
        QVERIFY2(m_server->prepare(&error), qPrintable(error));
    }
    void cleanup() { m_server.reset(); }

    // Every read answers, and answers the same after hundreds more.
    void readsAnswerTheSameEveryTime()
    {
        const QList<QByteArray> first = readAll();
        for (int i = 0; i < first.size(); ++i)
            QVERIFY2(QJsonDocument::fromJson(first.at(i)).object().value("Result").toBool(),
                     qPrintable(reads().at(i).first + ": " + QString::fromUtf8(first.at(i))));
        for (int round = 0; round < 30; ++round)
            readAll();
        const QList<QByteArray> last = readAll();
        for (int i = 0; i < first.size(); ++i)
            QVERIFY2(last.at(i) == first.at(i), qPrintable(reads().at(i).first));
    }

    // Reads keep nothing: after the first rounds (which seed the books and
    // fill the caches of a first use), a thousand more leave the server's
    // memory where it was. Writing back what a read shows grew it by
    // kilobytes a read.
    void readsKeepTheMemoryFlat()
    {
        for (int round = 0; round < 3; ++round)
            readAll();
        const qint64 before = heapInUse();
        constexpr int kRounds = 50;
        for (int round = 0; round < kRounds; ++round)
            readAll();
        const qint64 grown = heapInUse() - before;
        // Room for a cache of the allocator or of Qt; far below what keeping
        // anything per read would add up to.
        constexpr qint64 kSlack = 64 * 1024;
        QVERIFY2(grown < kSlack,
                 qPrintable(QStringLiteral("%1 bytes more after %2 reads").arg(grown).arg(kRounds * reads().size())));
    }
};

ZELVARA_TEST(DevServerReadSoakTest)
#include "tst_DevServerReadSoak.moc"
