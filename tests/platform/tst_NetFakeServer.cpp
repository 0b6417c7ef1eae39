// The fake server itself, driven by a bare QNetworkAccessManager so its
// behaviour is checked independently of the app's HTTP client.
#include "FakeServer.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// What a test needs from a reply, copied out so that it outlives the QNetworkReply.
struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no status line came: the attribute is then an invalid QVariant, which converts
    // to 0.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Runs the event loop until the reply is done or waitMs() has passed, then reads it and schedules
// its deletion, so a caller must not use the reply afterwards. A timeout is not reported as such;
// callers notice it by the fields they compare.
Answer fetch(QNetworkAccessManager &nam, QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that finished during an earlier fetch() will not emit the signal again, and waiting
    // for it would use up the whole timeout.
    if (!reply->isFinished())
        finished.wait(zt::waitMs());
    Answer a;
    a.error = reply->error();
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.body = reply->readAll();
    reply->deleteLater();
    Q_UNUSED(nam);
    return a;
}

} // namespace

// Each test sets up its own server, so routes and request counts start empty and no test depends
// on another.
class TestNetFakeServer : public QObject
{
    Q_OBJECT
private slots:
    void servesRoutesAndAnswers404Elsewhere()
    {
        zt::FakeServer server;
        QVERIFY(server.isListening());
        // Paths are passed to url() both with and without a leading slash in these tests, and both
        // must reach the same kind of route.
        QVERIFY(server.baseUrl().toString().endsWith("/"));
        server.json("GET", "/api/Mobile_X", QJsonObject{{"Result", 1}});
        QNetworkAccessManager nam;

        // The query has a percent-encoded character and a plus sign, to tell the raw form from the
        // decoded one: rawQuery keeps the bytes as sent, queryValue() turns them into the
        // character and a space.
        Answer a = fetch(nam, nam.get(QNetworkRequest(server.url("api/Mobile_X?a=1&b=%E4%B8%AD+x"))));
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith("application/json"));
        QCOMPARE(QJsonDocument::fromJson(a.body).object().value("Result").toInt(), 1);

        Answer missing = fetch(nam, nam.get(QNetworkRequest(server.url("/api/Other"))));
        QCOMPARE(missing.status, 404);

        // The request answered with 404 is recorded too.
        QCOMPARE(server.requestCount(), 2);
        const zt::RecordedRequest first = server.requests().first();
        QCOMPARE(first.method, QByteArray("GET"));
        QCOMPARE(first.path, QString("/api/Mobile_X"));
        QCOMPARE(first.rawQuery, QByteArray("a=1&b=%E4%B8%AD+x"));
        QCOMPARE(first.queryValue("b"), QString::fromUtf8("中 x"));
        QVERIFY(first.hasQueryItem("a"));
        QVERIFY(!first.hasQueryItem("c"));
        QCOMPARE(server.requestCount("/api/Other"), 1);
    }

    void recordsHeadersFormAndMultipart()
    {
        zt::FakeServer server;
        // The star stands for any method; the same route then takes both the form and the
        // multipart post.
        server.json("*", "/up", QJsonObject{});
        QNetworkAccessManager nam;

        QNetworkRequest form(server.url("up"));
        form.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        form.setRawHeader("X-Ticket", "abc");
        // Three cases in one body: UTF-8 in percent encoding, a field with an empty value, and a
        // plus sign that has to be read as a space.
        fetch(nam, nam.post(form, QByteArray("name=%E5%B0%8F%E6%98%8E&empty=&k=a+b")));
        zt::RecordedRequest r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        // Header names are compared without regard to case: sent as X-Ticket, asked for in lower
        // and in upper case.
        QVERIFY(r.hasHeader("x-ticket"));
        QCOMPARE(r.header("X-TICKET"), QByteArray("abc"));
        QVERIFY(!r.hasHeader("Authorization"));
        // The client sent no such header, so the record must not show one: it holds what came in
        // the request, not facts about the connection.
        QVERIFY(!r.hasHeader("REMOTE_ADDR"));
        QCOMPARE(r.formValue("name"), QString::fromUtf8("小明"));
        // An empty value is not the same as a missing field, so presence is asked for separately.
        QVERIFY(r.hasFormField("empty"));
        QCOMPARE(r.formValue("k"), QString("a b"));

        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uid\"");
        field.setBody("42");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"photo\"; filename=\"a.jpg\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        // The length is given because the data contains a zero byte; read as a C string it would
        // end after two bytes.
        file.setBody(QByteArray("\xff\xd8\x00\x01", 4));
        multi->append(field);
        multi->append(file);
        QNetworkReply *reply = nam.post(QNetworkRequest(server.url("up")), multi);
        // post() does not take ownership, and the parts must live until the upload is over. As a
        // child of the reply, the multipart object is freed together with it.
        multi->setParent(reply);
        fetch(nam, reply);
        r = server.lastRequest();
        QCOMPARE(r.parts.size(), 2);
        QCOMPARE(r.parts.at(0).name, QString("uid"));
        QCOMPARE(r.parts.at(0).data, QByteArray("42"));
        // A plain field has no file name, which is how it can be told from an uploaded file.
        QVERIFY(r.parts.at(0).fileName.isEmpty());
        QVERIFY(r.part("photo"));
        QCOMPARE(r.part("photo")->fileName, QString("a.jpg"));
        QCOMPARE(r.part("photo")->contentType, QByteArray("image/jpeg"));
        QCOMPARE(r.part("photo")->data, QByteArray("\xff\xd8\x00\x01", 4));
        // part() gives a null pointer for a name that was not sent.
        QVERIFY(!r.part("none"));
    }

    void twoServersAtOnceKeepTheirOwnRoutes()
    {
        zt::FakeServer main;
        zt::FakeServer shop;
        QVERIFY(main.port() != shop.port());
        main.json("GET", "/x", QJsonObject{{"from", "main"}});
        shop.json("GET", "/x", QJsonObject{{"from", "shop"}});
        QNetworkAccessManager nam;
        // Both requests are under way before either is read, and they are read in reverse order,
        // so a mix-up of the servers would show in the "from" value. The first may well be
        // finished by the time its turn comes, which fetch() allows for.
        QNetworkReply *a = nam.get(QNetworkRequest(main.url("x")));
        QNetworkReply *b = nam.get(QNetworkRequest(shop.url("x")));
        QCOMPARE(QJsonDocument::fromJson(fetch(nam, b).body).object().value("from").toString(), QString("shop"));
        QCOMPARE(QJsonDocument::fromJson(fetch(nam, a).body).object().value("from").toString(), QString("main"));
        QCOMPARE(main.requestCount(), 1);
        QCOMPARE(shop.requestCount(), 1);
    }

    void handlerAndLaterRouteOverride()
    {
        zt::FakeServer server;
        server.json("GET", "/n", QJsonObject{{"v", 1}});
        // Registered for the same method and path as the fixed answer above, and the later one
        // wins: the body is built from the request, {"echo":"hi"} in place of {"v":1}.
        server.route("GET", "/n", [](const zt::RecordedRequest &req) {
            return zt::Reply::jsonText("{\"echo\":\"" + req.queryValue("q").toUtf8() + "\"}");
        });
        QNetworkAccessManager nam;
        const Answer a = fetch(nam, nam.get(QNetworkRequest(server.url("n?q=hi"))));
        QCOMPARE(a.body, QByteArray("{\"echo\":\"hi\"}"));
    }

    void htmlErrorAndDroppedConnection()
    {
        zt::FakeServer server;
        server.html("GET", "/err", "<h1>boom</h1>", 500);
        server.route("GET", "/drop", zt::Reply::dropped());
        QNetworkAccessManager nam;
        const Answer err = fetch(nam, nam.get(QNetworkRequest(server.url("err"))));
        // An error status still delivers its own content type and body to the client.
        QCOMPARE(err.status, 500);
        QVERIFY(err.contentType.startsWith("text/html"));
        QCOMPARE(err.body, QByteArray("<h1>boom</h1>"));

        const Answer dropped = fetch(nam, nam.get(QNetworkRequest(server.url("drop"))));
        // The client must see a closed connection here, not an HTTP status.
        QCOMPARE(dropped.error, QNetworkReply::RemoteHostClosedError);
    }

    // A dropped reply closes before its first byte: with a status line
    // already read, a client takes a close in the same read for the end of
    // an empty reply, so the fault would depend on the machine's speed.
    void aDroppedReplySendsNothingBeforeTheClose_data()
    {
        // The requests are written out byte for byte because they go into a bare socket. The
        // Content-Length of 3 matches the body a=1, so the server has a complete request before it
        // drops the connection.
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("GET") << QByteArray("GET /drop HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QTest::newRow("POST") << QByteArray("POST /drop HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                            "application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1");
    }
    void aDroppedReplySendsNothingBeforeTheClose()
    {
        QFETCH(QByteArray, request);
        zt::FakeServer server;
        server.route("*", "/drop", zt::Reply::dropped());
        // A plain socket shows each byte that arrives, which an HTTP client would interpret or
        // hide.
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
        QVERIFY(socket.waitForConnected(zt::waitMs()));
        socket.write(request);
        QByteArray received;
        // Reads while it waits, so bytes sent ahead of the close are collected and not overlooked.
        QVERIFY(zt::waitFor([&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }));
        // Data that came in together with the close can still be in the buffer after the state has
        // changed.
        received += socket.readAll();
        QCOMPARE(received, QByteArray());
        // The request did arrive, so the silence was the server's answer and not a lost request.
        QCOMPARE(server.requestCount("/drop"), 1);
    }

    // A reply held until the test lets it go: later than any other, for as
    // long as the test needs; once released, held replies answer at once.
    void aHeldReplyWaitsForRelease()
    {
        zt::FakeServer server;
        server.route("GET", "/late", zt::Reply::json(QJsonObject{{"v", 1}}).heldUntilRelease());
        server.json("GET", "/now", QJsonObject{{"v", 2}});
        QNetworkAccessManager nam;
        QNetworkReply *late = nam.get(QNetworkRequest(server.url("late")));
        // Without this the late reply could be unfinished merely because its request had not
        // arrived yet.
        QVERIFY(server.waitForRequests(1));
        // The later request overtakes the held one. Fetching it also runs the event loop, so the
        // late reply had its chance to finish by mistake before the next check.
        QCOMPARE(fetch(nam, nam.get(QNetworkRequest(server.url("now")))).body, QByteArray("{\"v\":2}"));
        QVERIFY(!late->isFinished());
        server.release();
        QCOMPARE(fetch(nam, late).body, QByteArray("{\"v\":1}"));
        // The release lasts: a new request to the held route is answered without another call.
        QCOMPARE(fetch(nam, nam.get(QNetworkRequest(server.url("late")))).body, QByteArray("{\"v\":1}"));
        // hold() holds them again.
        server.hold();
        QNetworkReply *again = nam.get(QNetworkRequest(server.url("late")));
        // The fourth request in all: late, now, late again, and this one.
        QVERIFY(server.waitForRequests(4));
        QVERIFY(!again->isFinished());
        server.release();
        QCOMPARE(fetch(nam, again).body, QByteArray("{\"v\":1}"));
    }

    void stoppingCutsADelayedReplyShort()
    {
        // On the heap, so the test can destroy the server while a reply is still pending.
        auto server = std::make_unique<zt::FakeServer>();
        // Far longer than the tests wait for anything.
        const int delay = 10 * zt::waitMs();
        server->route("GET", "/slow", zt::Reply::json(QJsonObject{}).withDelay(delay));
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(server->url("slow")));
        // Makes sure the server has taken the request and is inside the delay when it is stopped.
        QVERIFY(server->waitForRequests(1));
        QElapsedTimer timer;
        timer.start();
        server.reset();
        QVERIFY2(timer.elapsed() < delay, "stopping must not wait out the delay");
        const Answer a = fetch(nam, reply);
        // The client's connection was cut before an answer, so it has to end in an error. A reply
        // that just hung would leave NoError and fail here.
        QVERIFY(a.error != QNetworkReply::NoError);
    }

    void fixtureFromTestData()
    {
        // Has to stand before the call that warns. QTest also fails the test if the announced
        // message never comes, so this checks that a missing fixture is reported as well as
        // returned empty.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing test fixture"));
        QVERIFY(zt::jsonFixture("no-such-file.json").isEmpty());
    }
};

ZELVARA_TEST(TestNetFakeServer)
#include "tst_NetFakeServer.moc"
