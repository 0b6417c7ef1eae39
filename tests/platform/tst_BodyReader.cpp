// net::BodyReader against the fake server: a body taken in as it arrives is
// whole and exact however it comes (announced, unannounced, gzip, cut
// short), is drained from the network layer while it streams, and one past
// its bound stops being read; a reader forgotten or gone calls nothing.
#include "FakeServer.h"
#include "TestRegistry.h"
#include "platform/net/BodyReader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

Q_DECLARE_METATYPE(zt::Reply)

namespace {

// Bytes no coding shrinks, the same at every run.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// What a reader's one call brought.
struct Ending
{
    int calls = 0;
    QByteArray body;
    bool tooLarge = false;
};

net::BodyReader::Ended recordInto(const std::shared_ptr<Ending> &ending)
{
    return [ending](QByteArray body, bool tooLarge) {
        ++ending->calls;
        ending->body = std::move(body);
        ending->tooLarge = tooLarge;
    };
}

QNetworkReply *fetch(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    // The body as sent, as every reader of bodies here asks for it.
    request.setRawHeader("Accept-Encoding", "gzip");
    return network.get(request);
}

} // namespace

class TestBodyReader : public QObject
{
    Q_OBJECT
private slots:
    // Pieces of many sizes, in the block made for an announced body or grown
    // for one without a length, come out as the bytes sent, no more, no less.
    void bodyComesWholeAndExact_data()
    {
        QTest::addColumn<zt::Reply>("reply");
        QTest::addColumn<bool>("whole");
        const QByteArray photo = noise(6 * 1024 * 1024 + 13);
        QTest::newRow("small, announced") << zt::Reply::text("tiny", 200, "image/png") << true;
        QTest::newRow("empty") << zt::Reply::text(QByteArray(), 200, "image/png") << true;
        QTest::newRow("6 MB, announced") << zt::Reply::text(photo, 200, "image/jpeg") << true;
        QTest::newRow("6 MB, no length") << zt::Reply::text(photo, 200, "image/jpeg").withoutLength() << true;
        QTest::newRow("6 MB, gzip") << zt::Reply::text(photo, 200, "image/jpeg").gzipped() << true;
        QTest::newRow("refused, with a body") << zt::Reply::text(noise(300 * 1024), 500, "image/png") << true;
        // Whatever of it came, as it came (the reply's error tells the rest).
        QTest::newRow("6 MB announced, cut after 2 MB")
            << zt::Reply::text(photo, 200, "image/jpeg").cutAfter(2 * 1024 * 1024) << false;
    }
    void bodyComesWholeAndExact()
    {
        QFETCH(zt::Reply, reply);
        QFETCH(bool, whole);
        zt::FakeServer server;
        server.route("GET", "/p", reply);
        QNetworkAccessManager network;
        QNetworkReply *fetched = fetch(network, server.url("p"));
        auto ending = std::make_shared<Ending>();
        net::BodyReader::read(fetched, 16 * 1024 * 1024, recordInto(ending));
        QTRY_COMPARE(ending->calls, 1);
        QVERIFY(!ending->tooLarge);
        if (whole)
            QCOMPARE(ending->body.size(), reply.sentBody().size());
        QVERIFY(reply.sentBody().startsWith(ending->body));
        // Everything the reply held was taken.
        QCOMPARE(fetched->bytesAvailable(), qint64(0));
        QCoreApplication::processEvents();
        QCOMPARE(ending->calls, 1);
        delete fetched;
    }

    // While the body streams, what came is taken out of the network layer
    // as it comes, not left there until the end.
    void bodyIsTakenInAsItStreams()
    {
        zt::FakeServer server;
        // An announced large body: taken into a block made for it.
        server.route("GET", "/drip", zt::Reply::dripped(5, 512 * 1024));
        QNetworkAccessManager network;
        QNetworkReply *fetched = fetch(network, server.url("drip"));
        qint64 received = 0;
        connect(fetched, &QNetworkReply::downloadProgress, this,
                [&received](qint64 bytes, qint64) { received = bytes; });
        auto ending = std::make_shared<Ending>();
        net::BodyReader::read(fetched, 1024 * 1024, recordInto(ending));
        QTRY_VERIFY(received >= 5);
        QTRY_COMPARE(fetched->bytesAvailable(), qint64(0));
        QVERIFY(!fetched->isFinished());
        QCOMPARE(ending->calls, 0);
        fetched->abort();
        QTRY_COMPARE(ending->calls, 1);
        delete fetched;
    }

    // Past the bound nothing more is read, nothing is kept and the reply is
    // cut off: announced up front, or streaming with no end.
    void bodyPastItsBoundStopsBeingRead_data()
    {
        QTest::addColumn<zt::Reply>("reply");
        QTest::addColumn<qint64>("bound");
        QTest::newRow("1 MB announced, bound 64 KB")
            << zt::Reply::text(noise(1024 * 1024), 200, "image/png") << qint64(64 * 1024);
        QTest::newRow("1 MB without length, bound 64 KB")
            << zt::Reply::text(noise(1024 * 1024), 200, "image/png").withoutLength() << qint64(64 * 1024);
        QTest::newRow("endless stream, bound 10 bytes") << zt::Reply::dripped(2) << qint64(10);
    }
    void bodyPastItsBoundStopsBeingRead()
    {
        QFETCH(zt::Reply, reply);
        QFETCH(qint64, bound);
        zt::FakeServer server;
        server.route("GET", "/big", reply);
        QNetworkAccessManager network;
        QNetworkReply *fetched = fetch(network, server.url("big"));
        auto ending = std::make_shared<Ending>();
        net::BodyReader::read(fetched, bound, recordInto(ending));
        // The endless one ends too: cut off, not left to stream.
        QTRY_COMPARE(ending->calls, 1);
        QVERIFY(ending->tooLarge);
        QVERIFY(ending->body.isEmpty());
        QVERIFY(fetched->isFinished());
        delete fetched;
    }

    // A forgotten reader calls nothing, however its reply ends; one deleted
    // with its reply while its block is being made calls nothing either.
    void goneOrForgottenReaderCallsNothing()
    {
        zt::FakeServer server;
        server.route("GET", "/drip", zt::Reply::dripped(5, 512 * 1024));
        QNetworkAccessManager network;

        QNetworkReply *forgotten = fetch(network, server.url("drip"));
        auto first = std::make_shared<Ending>();
        net::BodyReader::read(forgotten, 1024 * 1024, recordInto(first))->forget();
        QSignalSpy forgottenEnded(forgotten, &QNetworkReply::finished);
        forgotten->abort();
        QTRY_COMPARE(forgottenEnded.count(), 1);

        QNetworkReply *deleted = fetch(network, server.url("drip"));
        auto second = std::make_shared<Ending>();
        QPointer<net::BodyReader> reader = net::BodyReader::read(deleted, 1024 * 1024, recordInto(second));
        // Gone at its first byte, its block asked for and maybe not yet made.
        connect(deleted, &QNetworkReply::readyRead, deleted, &QObject::deleteLater);
        QTRY_VERIFY(!reader);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(first->calls, 0);
        QCOMPARE(second->calls, 0);
        delete forgotten;
    }
};

ZELVARA_TEST(TestBodyReader)
#include "tst_BodyReader.moc"
