// net::HttpClient against the fake server: addresses, encodings, headers,
// reply acceptance, transport failures, contexts, the queue and cancelling.
#include "FakeServer.h"
#include "TestRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/net/PendingReplies.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Config.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

// Runs net::HttpClient end to end against an in-process zt::FakeServer, and the reachability
// override beside it. A test scripts the server's routes, starts calls whose callbacks write into
// a shared Outcome, spins the event loop until the outcome is done, and then checks both the
// Outcome and the requests the server recorded. A call is only queued when it is made and leaves
// on a later turn of the event loop, so what a test checks between the call and its first wait is
// the queued state. hold() and release() on the server freeze replies while the running, queued
// and per-context counts are read. Reply shapes that a socket cannot produce reliably come from
// ShapedNetwork instead. The configuration and reachability overrides and PendingReplies are
// shared by the whole process, so overrides are cleared after each test and counts are read per
// context.
Q_DECLARE_METATYPE(zt::Reply)

namespace {

// What the callbacks of one call saw. Shared, so a late callback after a
// failed test touches nothing dead.
struct Outcome
{
    // Counters rather than flags: a call that reported twice, or reported both ways, shows as a
    // sum of 2, which replyAcceptance checks for.
    int successes = 0;
    int failures = 0;
    QJsonValue json;
    QByteArray data;
    net::Error error;
    // Starts true and is and-ed by onSuccess and onFailure, so a single callback on another thread
    // leaves it false for good. onData does not touch it, so it says nothing about a getData call
    // that succeeded.
    bool onMainThread = true;

    // True after either kind of callback. Tests wait on this and not on successes, so an
    // unexpected failure ends the wait at once and shows up in the comparison that follows.
    bool done() const { return successes + failures > 0; }
};
using OutcomePtr = std::shared_ptr<Outcome>;

// The lambda holds its own copy of the shared pointer, so the Outcome lives as long as the client
// keeps the callback, even when the test function has already returned.
net::Success onSuccess(const OutcomePtr &o)
{
    return [o](const QJsonValue &json) {
        o->onMainThread = o->onMainThread && QThread::currentThread() == qApp->thread();
        ++o->successes;
        o->json = json;
    };
}

net::Failure onFailure(const OutcomePtr &o)
{
    return [o](const net::Error &error) {
        // Evaluated before the counter goes up; the old value stays in the expression so a later
        // callback on the right thread cannot hide an earlier wrong one.
        o->onMainThread = o->onMainThread && QThread::currentThread() == qApp->thread();
        ++o->failures;
        o->error = error;
    };
}

// The raw-bytes counterpart of onSuccess: the body lands in data, and json stays at its default.
net::DataSuccess onData(const OutcomePtr &o)
{
    return [o](const QByteArray &data) {
        ++o->successes;
        o->data = data;
    };
}

// GET `path` of `server` as a picture (raw bytes) or as JSON, into `o`.
void getAs(bool picture, net::HttpClient &client, zt::FakeServer &server, const QString &path, QObject *context,
           const OutcomePtr &o)
{
    // getData takes a complete address while get takes a path that it puts below the client's
    // base. Both branches reach the same route only if the client was built with this server's
    // base address.
    if (picture)
        client.getData(server.url(path), context, onData(o), onFailure(o));
    else
        client.get("/" + path, {}, context, onSuccess(o), onFailure(o));
}

// A finished reply shaped exactly as the network layer may hand one over: a
// status, the length the headers announced, the bytes that arrived and the
// error Qt gave it. Which error Qt gives a reply cut short depends on how its
// socket events interleave (on a busy machine it may give none), so the
// shapes are made here rather than raced for on a real socket.
struct ReplyShape
{
    // The order of these fields matters: cutShortReplyIsALostConnection fills the struct by
    // position as error, status, announced length, body. With the defaults alone it is an
    // error-free 200 with no length and no bytes.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 200;
    qint64 announced = -1; // Content-Length, -1 for none
    QByteArray body;
};

// A reply whose whole body is readable from construction on, and whose signals come in one burst
// on the next turn of the event loop. The client reads it through the usual QIODevice calls and
// cannot tell it from a network one by its interface.
class ShapedReply : public QNetworkReply
{
public:
    ShapedReply(const QNetworkRequest &request, const ReplyShape &shape, QObject *parent)
        : QNetworkReply(parent), m_body(shape.body)
    {
        // A real access manager's reply has its request, address and operation filled in. These
        // setters are protected in QNetworkReply, which is why the subclass does it here.
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        // QIODevice refuses to read from a device that is not open, so without this the client
        // would get no body whatever readData offers.
        open(QIODevice::ReadOnly);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, shape.status);
        setRawHeader("Content-Type", "application/json");
        // A shape with -1 gets no Content-Length header at all, which is different from announcing
        // zero: it stands for a body that is ended only by the close of the connection.
        if (shape.announced >= 0)
            setHeader(QNetworkRequest::ContentLengthHeader, shape.announced);
        // Posted rather than emitted here, because nobody can have connected to the reply while
        // its constructor runs and the signals would be lost. Passing this as the context drops
        // the timer's call if the reply is deleted first.
        QTimer::singleShot(0, this, [this, shape] {
            emit metaDataChanged();
            // The total is passed on as it is: Qt uses -1 there for an unknown size, the same
            // value the shape uses for no length.
            emit downloadProgress(m_body.size(), shape.announced);
            // The error is set and announced before finished(), the order in which Qt's own
            // replies report a failure, so a slot on finished() can already read error().
            if (shape.error != QNetworkReply::NoError) {
                setError(shape.error, QStringLiteral("shaped"));
                emit errorOccurred(shape.error);
            }
            // Must come before the signal: slots on finished() may ask isFinished(), and readData
            // turns its "nothing yet" into "end of data" only once this is set.
            setFinished(true);
            emit finished();
        });
    }

    // Pure virtual in QNetworkReply, so it has to exist. There is no transfer to stop, and the
    // posted signals still come after a call to it.
    void abort() override { }
    // Sequential, like a socket: there is no seeking and no size to ask for, so a reader depends
    // on bytesAvailable() and on the end mark from readData.
    bool isSequential() const override { return true; }
    // Unread bytes of the body plus what QIODevice has already pulled into its own buffer. Leaving
    // out the base's share would make buffered bytes seem to vanish: for a two-byte body read into
    // the buffer, the first part is 2 - 2 = 0 and the base still reports the 2.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }

protected:
    // Hands out the body in pieces of at most maxSize and moves m_read on. A five-byte body read
    // three at a time gives 3, then 2, then -1 if the reply has finished.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, qint64(m_body.size()) - m_read);
        // For a sequential device 0 means no data for now and -1 means there will be no more.
        // Answering -1 before the finish would tell the reader that the stream had ended too
        // early.
        if (n <= 0)
            return isFinished() ? -1 : 0;
        memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

// Answers every request with the same shaped reply.
class ShapedNetwork : public QNetworkAccessManager
{
public:
    // Copies the shape, so one manager can answer several requests in a row with fresh replies
    // that each start at the first byte.
    explicit ShapedNetwork(const ReplyShape &shape) : m_shape(shape) { }

protected:
    // The hook through which QNetworkAccessManager makes every reply. The operation and the
    // outgoing body are ignored, so nothing reaches a socket and the reply always calls itself a
    // GET.
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        // Parented to the manager, which therefore frees the reply if nobody has deleted it
        // before.
        return new ShapedReply(request, m_shape, this);
    }

private:
    ReplyShape m_shape;
};

// A port nothing listens on: a server's, after it stopped.
int closedPort()
{
    zt::FakeServer server;
    // Read before stop(), while the server still holds the port.
    const int port = server.port();
    server.stop();
    return port;
}

} // namespace

// Each test builds its own server, client and context objects, so no request or count carries
// over. A slot whose name ends in _data fills the table for the slot of the same name without it,
// which then runs once per row.
class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this after every test function and every data row, also when one fails, so an
    // override set by a configuration test cannot change the time-outs or limits of the next one.
    void cleanup() { sys::Config::clearOverrides(); }

    void urlForPath_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QString>("expected");

        QTest::newRow("leading slash stays below the base path")
            << "http://h:1/root/"
            << "/api/Mobile_ReadUserInfo" << QVariantMap() << "http://h:1/root/api/Mobile_ReadUserInfo";
        QTest::newRow("relative path") << "http://h:1/root/"
                                       << "api/x" << QVariantMap() << "http://h:1/root/api/x";
        // The query already in the path comes first and the parameters follow in key order, since
        // QVariantMap is sorted: page before userId.
        QTest::newRow("query kept and extended")
            << "http://h:1/"
            << "/api/Mobile_Task?taskId=5" << QVariantMap{{"page", 2}, {"userId", "7"}}
            << "http://h:1/api/Mobile_Task?taskId=5&page=2&userId=7";
        // Text goes out as percent-encoded UTF-8. The "+" must become %2B and the space %20,
        // because form decoders read a bare "+" as a space, and a bare "&" or "=" would split the
        // value.
        QTest::newRow("parameters form a query") << "http://h:1/"
                                                 << "/api/x" << QVariantMap{{"q", QString::fromUtf8("减肥 a&b=c+d")}}
                                                 << "http://h:1/api/x?q=%E5%87%8F%E8%82%A5%20a%26b%3Dc%2Bd";
        // In URL resolution a reference that begins with two slashes names a new host. Here it has
        // to end up as an ordinary path segment, so a call, and the headers sent with it, stays on
        // the base's server.
        QTest::newRow("double slash cannot leave the host")
            << "http://h:1/"
            << "//other.example/x" << QVariantMap() << "http://h:1/other.example/x";
        QTest::newRow("https base") << "https://h/"
                                    << "/api/x" << QVariantMap{{"a", 1}} << "https://h/api/x?a=1";
    }

    void urlForPath()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QVariantMap, parameters);
        QFETCH(QString, expected);
        // The braces matter: with round brackets the line would declare a function named client
        // that takes a QUrl called base, not an object.
        net::HttpClient client{QUrl(base)};
        // Compared fully encoded, because QUrl's default text form decodes some escapes and could
        // make two different addresses look alike.
        QCOMPARE(client.urlForPath(path, parameters).toString(QUrl::FullyEncoded), expected);
    }

    void formEncode_data()
    {
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty") << QVariantMap() << QByteArray();
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would
        // print ...992. The double 62.5 has to keep its fraction and gain no padding.
        QTest::newRow("keys in order, numbers as decimal text")
            << QVariantMap{{"UsId", 42}, {"Big", qlonglong(9007199254740993LL)}, {"Weight", 62.5}, {"A", uint(3)}}
            << QByteArray("A=3&Big=9007199254740993&UsId=42&Weight=62.5");
        // A bool and the text "true" come out the same, so callers may pass either. Key order
        // gives flag, off, on.
        QTest::newRow("booleans as texts")
            << QVariantMap{{"flag", "true"}, {"on", true}, {"off", false}} << QByteArray("flag=true&off=false&on=true");
        QTest::newRow("utf-8 and reserved characters") << QVariantMap{{"Content", QString::fromUtf8("今天 5km&=+/?")}}
                                                       << QByteArray("Content=%E4%BB%8A%E5%A4%A9%205km%26%3D%2B%2F%3F");
        QTest::newRow("keys are encoded too") << QVariantMap{{"a b", "1"}} << QByteArray("a%20b=1");
        // One pair per element under the same key, in list order, rather than brackets or a joined
        // value.
        QTest::newRow("lists repeat the key") << QVariantMap{{"id", QVariantList{1, 2}}} << QByteArray("id=1&id=2");
        QTest::newRow("empty text keeps '='") << QVariantMap{{"e", QString("")}} << QByteArray("e=");
        // An invalid QVariant writes no equals sign, which keeps a null apart from the empty text
        // of the row above.
        QTest::newRow("null is the key alone") << QVariantMap{{"n", QVariant()}} << QByteArray("n");
    }

    void formEncode()
    {
        QFETCH(QVariantMap, parameters);
        QFETCH(QByteArray, expected);
        QCOMPARE(net::HttpClient::formEncode(parameters), expected);
    }

    // Follows one GET the whole way: base path, query order, decoding on the server, and the JSON
    // back on the main thread.
    void getPutsParametersAfterThePathsQuery()
    {
        zt::FakeServer server;
        server.json("GET", "/root/api/Mobile_Task", QJsonObject{{"Result", true}, {"Content", QJsonArray{1, 2}}});
        net::HttpClient client(server.url("root/"));
        auto o = std::make_shared<Outcome>();
        QObject context;
        client.get("/api/Mobile_Task?taskId=5", {{"page", 2}, {"q", QString::fromUtf8("中 文&")}}, &context,
                   onSuccess(o), onFailure(o));
        // Spins the event loop while it waits. Both the client and the callbacks need that loop,
        // so a blocking wait would never see an answer.
        QTRY_VERIFY(o->done());
        QCOMPARE(o->successes, 1);
        QVERIFY(o->onMainThread);
        QCOMPARE(o->json.toObject().value("Content").toArray(), (QJsonArray{1, 2}));

        const zt::RecordedRequest r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, QString("/root/api/Mobile_Task"));
        // A list of pairs and not a map, because the order is what is being checked: the path's
        // own taskId first, then the parameters. The values are compared as the server decoded
        // them.
        const QList<QPair<QString, QString>> expected{
            {"taskId", "5"}, {"page", "2"}, {"q", QString::fromUtf8("中 文&")}};
        QCOMPARE(r.queryItems, expected);
        QVERIFY(r.body.isEmpty());
    }

    // Where the parameters go depends on the verb: post puts them in a form body, del in the
    // query. A query written in the path stays in the address for every verb.
    void bodiesAndQueriesPerVerb()
    {
        zt::FakeServer server;
        server.json("*", "/api/x", QJsonObject{{"Result", true}});
        net::HttpClient client(server.baseUrl());
        QObject context;
        const QVariantMap chinese{{"NickName", QString::fromUtf8("小美")}, {"Sex", QString::fromUtf8("女")}};

        auto post = std::make_shared<Outcome>();
        client.post("/api/x?userId=3", chinese, &context, onSuccess(post), onFailure(post));
        // Each call is waited for before the next is made, since lastRequest() would otherwise be
        // ambiguous.
        QTRY_VERIFY(post->done());
        zt::RecordedRequest r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        // Only the start is compared, which leaves room for a charset after the media type.
        QVERIFY(r.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        QCOMPARE(r.body, QByteArray("NickName=%E5%B0%8F%E7%BE%8E&Sex=%E5%A5%B3"));
        QCOMPARE(r.formValue("NickName"), QString::fromUtf8("小美"));
        QCOMPARE(r.queryValue("userId"), QString("3"));
        // A form field must not show up in the address as well, where it could end in server logs.
        QVERIFY(!r.hasQueryItem("Sex"));

        auto put = std::make_shared<Outcome>();
        client.put("/api/x?taskId=9", {}, &context, onSuccess(put), onFailure(put));
        QTRY_VERIFY(put->done());
        QCOMPARE(put->successes, 1);
        r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("PUT"));
        // A put without parameters still declares the form type, though its body is empty and
        // everything it has to say is in the query.
        QVERIFY(r.body.isEmpty());
        QVERIFY(r.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        QCOMPARE(r.rawQuery, QByteArray("taskId=9"));

        auto del = std::make_shared<Outcome>();
        client.del("/api/x", {{"usid", 5}, {"platformname", "qq"}}, &context, onSuccess(del), onFailure(del));
        QTRY_VERIFY(del->done());
        QCOMPARE(del->successes, 1);
        r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("DELETE"));
        // Key order again: platformname goes before usid although the call lists them the other
        // way round.
        QCOMPARE(r.rawQuery, QByteArray("platformname=qq&usid=5"));
        QVERIFY(r.body.isEmpty());
    }

    void defaultHeadersSetAndRemoved()
    {
        zt::FakeServer server;
        server.json("GET", "/h", QJsonObject{});
        net::HttpClient client(server.baseUrl());
        client.setDefaultHeader("Authorization", "ticket-1");
        client.setDefaultHeader("DeviceType", QString::fromUtf8("iPhone 6"));
        client.setDefaultHeader("authorization", "ticket-2"); // same header, any case
        // Looked up in a third spelling: setting, reading and removing a header all ignore case,
        // as HTTP does. If they did not, both tickets would be stored and sent.
        QCOMPARE(client.defaultHeader("AUTHORIZATION"), QString("ticket-2"));
        QObject context;

        auto first = std::make_shared<Outcome>();
        client.get("/h", {}, &context, onSuccess(first), onFailure(first));
        QTRY_VERIFY(first->done());
        zt::RecordedRequest r = server.lastRequest();
        QCOMPARE(r.header("Authorization"), QByteArray("ticket-2"));
        QCOMPARE(r.header("DeviceType"), QByteArray("iPhone 6"));

        // The last value was set as "authorization", so removal has to find it under another
        // spelling. The next request then shows that the other header stayed.
        client.removeDefaultHeader("Authorization");
        QVERIFY(!client.hasDefaultHeader("Authorization"));
        auto second = std::make_shared<Outcome>();
        client.get("/h", {}, &context, onSuccess(second), onFailure(second));
        QTRY_VERIFY(second->done());
        r = server.lastRequest();
        QVERIFY(!r.hasHeader("Authorization"));
        QVERIFY(r.hasHeader("DeviceType"));
    }

    void headerValueCannotSmuggleHeaders()
    {
        zt::FakeServer server;
        server.json("GET", "/h", QJsonObject{});
        net::HttpClient client(server.baseUrl());
        client.setDefaultHeader("Authorization", "abc\r\nX-Injected: 1");
        QObject context;
        auto o = std::make_shared<Outcome>();
        client.get("/h", {}, &context, onSuccess(o), onFailure(o));
        QTRY_VERIFY(o->done());
        const zt::RecordedRequest r = server.lastRequest();
        QVERIFY(!r.hasHeader("X-Injected"));
        // Only the carriage return and line feed are dropped and the rest stays in the value. Had
        // they been sent, the server would have read X-Injected as a header of its own.
        QCOMPARE(r.header("Authorization"), QByteArray("abcX-Injected: 1"));
    }

    void multipartBodyArrivesAsParts()
    {
        zt::FakeServer server;
        server.json("POST", "/api/Mobile_UploadPhoto", QJsonObject{{"Result", true}});
        net::HttpClient client(server.baseUrl());
        client.setDefaultHeader("Authorization", "t");
        // The length is given because the fifth byte is zero and a plain literal would stop there
        // with four bytes: 4 + 2 + 4 + 1 + 2 + 3 + 2 = 18. The line break and dashes inside look
        // like the start of a multipart delimiter, so the body also shows that file content is not
        // taken for one.
        const QByteArray jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\r\n--x\xff\xd9", 18);
        QObject context;
        auto o = std::make_shared<Outcome>();
        client.postMultipart("/api/Mobile_UploadPhoto?type=1", {{"UsId", 8}, {"Note", QString::fromUtf8("早餐")}},
                             {{"file", QString::fromUtf8("照片.jpg"), "image/jpeg", jpeg}, {"extra", {}, {}, "plain"}},
                             &context, onSuccess(o), onFailure(o));
        QTRY_VERIFY(o->done());
        QCOMPARE(o->successes, 1);

        const zt::RecordedRequest r = server.lastRequest();
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(r.header("Authorization"), QByteArray("t"));
        QCOMPARE(r.queryValue("type"), QString("1"));
        // Two fields and two files. The fields come first in key order, Note before UsId, and the
        // files follow.
        QCOMPARE(r.parts.size(), 4);
        QCOMPARE(r.parts.at(0).name, QString("Note"));
        QCOMPARE(QString::fromUtf8(r.parts.at(0).data), QString::fromUtf8("早餐"));
        QCOMPARE(r.parts.at(1).name, QString("UsId"));
        QCOMPARE(r.parts.at(1).data, QByteArray("8"));
        // A plain field must carry no file name, since servers use its presence to tell a file
        // from a value.
        QVERIFY(r.parts.at(1).fileName.isEmpty());
        const zt::RecordedPart *file = r.part("file");
        // part() gives a pointer, so this check has to stand before the lines that read through
        // it.
        QVERIFY(file);
        QCOMPARE(file->fileName, QString::fromUtf8("照片.jpg"));
        QCOMPARE(file->contentType, QByteArray("image/jpeg"));
        QCOMPARE(file->data, jpeg);
        QCOMPARE(r.part("extra")->data, QByteArray("plain"));
    }

    // A reply counts as JSON only if the status is a success, the media type is one of the known
    // ones and the body parses. Each refused row breaks one of these, or two in the case of the
    // HTML 500.
    void replyAcceptance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QJsonValue>("json");

        const QJsonValue object(QJsonObject{{"Result", true}});
        QTest::newRow("application/json with charset") << 200 << QByteArray("application/json; charset=utf-8")
                                                       << QByteArray("{\"Result\":true}") << true << object;
        QTest::newRow("text/json") << 200 << QByteArray("text/json") << QByteArray("{\"Result\":true}") << true
                                   << object;
        // The media type is matched without regard to case, and success is not limited to 200.
        QTest::newRow("text/javascript, 201")
            << 201 << QByteArray("Text/JavaScript") << QByteArray("{\"Result\":true}") << true << object;
        QTest::newRow("top-level array") << 200 << QByteArray("application/json") << QByteArray("[1,\"a\"]") << true
                                         << QJsonValue(QJsonArray{1, "a"});
        // QJsonDocument holds only an array or an object at the top level, so a bare number needs
        // handling of its own in the client.
        QTest::newRow("top-level number")
            << 200 << QByteArray("application/json") << QByteArray("12") << true << QJsonValue(12);
        // An empty body is a success with a null value and not a parse error, so success callbacks
        // must be ready for null.
        QTest::newRow("empty body") << 200 << QByteArray("application/json") << QByteArray("") << true << QJsonValue();
        QTest::newRow("html on 200") << 200 << QByteArray("text/html") << QByteArray("<html></html>") << false
                                     << QJsonValue();
        QTest::newRow("html on 500") << 500 << QByteArray("text/html") << QByteArray("<h1>Server Error</h1>") << false
                                     << QJsonValue();
        // The status decides before the content does: a well-formed body does not rescue a 404.
        QTest::newRow("json on 404") << 404 << QByteArray("application/json") << QByteArray("{\"Result\":true}")
                                     << false << QJsonValue();
        QTest::newRow("broken json") << 200 << QByteArray("application/json") << QByteArray("{\"Result\":") << false
                                     << QJsonValue();
    }

    void replyAcceptance()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QJsonValue, json);

        zt::FakeServer server;
        server.route("GET", "/r", zt::Reply::text(body, status, contentType));
        net::HttpClient client(server.baseUrl());
        QObject context;
        auto o = std::make_shared<Outcome>();
        client.get("/r", {}, &context, onSuccess(o), onFailure(o));
        QTRY_VERIFY(o->done());
        // Exactly one callback per call, checked before looking at which one it was.
        QCOMPARE(o->successes + o->failures, 1);
        if (accepted) {
            QCOMPARE(o->successes, 1);
            QCOMPARE(o->json, json);
        } else {
            QCOMPARE(o->failures, 1);
            QCOMPARE(o->error.domain, net::kSerializationErrorDomain);
            // The code is the HTTP status even when the status was fine: broken JSON on a 200
            // fails with code 200. Callers therefore have to look at the domain as well and cannot
            // read 200 as success.
            QCOMPARE(o->error.code, status);
            // A reply refused at this stage carries no ErrorMessage entry, so code that looks the
            // key up finds nothing.
            QVERIFY(!o->error.userInfo.contains("ErrorMessage"));
        }
    }

    void transportFailures()
    {
        zt::FakeServer server;
        server.route("GET", "/drop", zt::Reply::dropped());
        // This test does not release the reply, so only the client's own time-out can end that
        // call.
        server.route("GET", "/slow", zt::Reply::json(QJsonObject{}).heldUntilRelease());
        net::HttpClient client(server.baseUrl());
        // Only the request that never gets its answer meets the short
        // time-out; the others must not race it.
        net::HttpClient impatient(server.baseUrl());
        // The default of 30000 ms would outlast the five seconds that QTRY_VERIFY waits by
        // default.
        impatient.setTimeout(200);
        net::HttpClient refused(QUrl(QString("http://127.0.0.1:%1/").arg(closedPort())));
        QObject context;

        // The three calls run side by side, each with an Outcome of its own, so one wait covers
        // them all.
        auto refusedOutcome = std::make_shared<Outcome>();
        refused.get("/api/x", {}, &context, onSuccess(refusedOutcome), onFailure(refusedOutcome));
        auto dropped = std::make_shared<Outcome>();
        client.get("/drop", {}, &context, onSuccess(dropped), onFailure(dropped));
        auto timedOut = std::make_shared<Outcome>();
        impatient.get("/slow", {}, &context, onSuccess(timedOut), onFailure(timedOut));

        QTRY_VERIFY(refusedOutcome->done() && dropped->done() && timedOut->done());
        QCOMPARE(refusedOutcome->failures, 1);
        QCOMPARE(refusedOutcome->error.domain, net::kURLErrorDomain);
        QCOMPARE(refusedOutcome->error.code, int(net::URLErrorCannotConnectToHost));
        QCOMPARE(dropped->failures, 1);
        QCOMPARE(dropped->error.domain, net::kURLErrorDomain);
        QCOMPARE(dropped->error.code, int(net::URLErrorNetworkConnectionLost));
        QCOMPARE(timedOut->failures, 1);
        QCOMPARE(timedOut->error.domain, net::kURLErrorDomain);
        QCOMPARE(timedOut->error.code, int(net::URLErrorTimedOut));
        QVERIFY(refusedOutcome->onMainThread && dropped->onMainThread && timedOut->onMainThread);
        // Failures have to release the context just as successes do; otherwise anything that waits
        // for the count to drain would wait for good.
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }

    // A reply that ends before the body its headers announced lost its
    // connection, whatever error the network layer reported for it; a whole
    // answer keeps its status.
    void cutShortReplyIsALostConnection_data()
    {
        // Carried as an int and turned back into the enum when the shape is built.
        QTest::addColumn<int>("qtError");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("domain"); // empty: success
        QTest::addColumn<int>("code");

        const int lost = net::URLErrorNetworkConnectionLost;
        const QString url = net::kURLErrorDomain;
        const QString reply = net::kSerializationErrorDomain;
        QTest::newRow("closed before the body")
            << int(QNetworkReply::RemoteHostClosedError) << 200 << qint64(2) << QByteArray() << url << lost;
        QTest::newRow("no error, no body")
            << int(QNetworkReply::NoError) << 200 << qint64(2) << QByteArray() << url << lost;
        // Five bytes of the ten announced. The loss must win over the parse error that the half
        // object would also give, since it describes what happened.
        QTest::newRow("no error, half a body")
            << int(QNetworkReply::NoError) << 200 << qint64(10) << QByteArray("{\"a\":") << url << lost;
        QTest::newRow("protocol failure, no body")
            << int(QNetworkReply::ProtocolFailure) << 200 << qint64(2) << QByteArray() << url << lost;
        // Four bytes of twenty: the 500 is not reported, because the answer that carried it never
        // came whole. The last row has the same bytes with a matching length and does report 500.
        QTest::newRow("server error cut short")
            << int(QNetworkReply::InternalServerError) << 500 << qint64(20) << QByteArray("oops") << url << lost;
        QTest::newRow("whole body") << int(QNetworkReply::NoError) << 200 << qint64(2) << QByteArray("{}") << QString()
                                    << 0;
        // Without a length there is nothing to measure the body against, so the close counts as
        // its normal end.
        QTest::newRow("no length, ended by the close")
            << int(QNetworkReply::NoError) << 200 << qint64(-1) << QByteArray("{}") << QString() << 0;
        // A 204 has no body by definition, so the length it announces must not be held against it.
        QTest::newRow("no content, with a length")
            << int(QNetworkReply::NoError) << 204 << qint64(2) << QByteArray() << QString() << 0;
        QTest::newRow("whole server error")
            << int(QNetworkReply::InternalServerError) << 500 << qint64(4) << QByteArray("oops") << reply << 500;
    }
    void cutShortReplyIsALostConnection()
    {
        QFETCH(int, qtError);
        QFETCH(int, status);
        QFETCH(qint64, announced);
        QFETCH(QByteArray, body);
        QFETCH(QString, domain);
        QFETCH(int, code);

        // Declared before the client on purpose: locals are destroyed in reverse order, so the
        // manager the client was handed by pointer outlives it.
        ShapedNetwork network({QNetworkReply::NetworkError(qtError), status, announced, body});
        // The address is only a label here, since ShapedNetwork answers without opening a
        // connection.
        net::HttpClient client(QUrl("http://127.0.0.1:9/"));
        client.setNetworkAccessManager(&network);
        QObject context;
        // Each shape goes through both the JSON and the raw-bytes calls, which must judge a short
        // body alike.
        for (const bool data : {false, true}) {
            auto o = std::make_shared<Outcome>();
            if (data)
                client.getData(QUrl("http://127.0.0.1:9/p.png"), &context, onData(o), onFailure(o));
            else
                client.get("/r", {}, &context, onSuccess(o), onFailure(o));
            QTRY_VERIFY(o->done());
            // After a success the error is still default-constructed and its domain empty, so one
            // comparison covers both kinds of row.
            QCOMPARE(o->error.domain, domain);
            if (!domain.isEmpty())
                QCOMPARE(o->error.code, code);
            else
                QCOMPARE(o->successes, 1);
        }
    }

    void timeoutComesFromConfiguration()
    {
        QCOMPARE(net::HttpClient(QUrl("http://h/")).timeout(), 30000);
        sys::Config::setOverride("HTTP_TIMEOUT_MS", "1234");
        QCOMPARE(net::HttpClient(QUrl("http://h/")).timeout(), 1234);
        // Text that is not a number falls back to the default. Taken as 0 it would change the
        // time-out of every call.
        sys::Config::setOverride("HTTP_TIMEOUT_MS", "nonsense");
        QCOMPARE(net::HttpClient(QUrl("http://h/")).timeout(), 30000);
    }

    void contextCountedUntilItsCallbackRan()
    {
        zt::FakeServer server;
        server.json("GET", "/p", QJsonObject{});
        // With replies withheld, the counts below can be read while the request is certain to be
        // unfinished.
        server.hold();
        net::HttpClient client(server.baseUrl());
        auto *pending = net::PendingReplies::instance();
        QObject context;
        int countSeenInCallback = -1;
        // Must exist before the call is made, as a spy records only what is emitted after its
        // construction.
        QSignalSpy drained(pending, &net::PendingReplies::drained);
        client.get("/p", {}, &context, [&](const QJsonValue &) { countSeenInCallback = pending->count(&context); }, {});
        // The count goes up when the call is made and not when it is sent, so there is no gap in
        // which a context with work pending looks idle.
        QCOMPARE(pending->count(&context), 1); // counted while still queued
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(pending->count(&context), 1);
        server.release();
        QTRY_COMPARE(drained.count(), 1);
        // The order matters to anyone who reacts to drained(): by then the results have been
        // delivered, and a call made inside the callback would still find the context counted.
        QCOMPARE(countSeenInCallback, 1); // the callback ran before the count dropped
        QCOMPARE(drained.first().first().value<QObject *>(), &context);
        QCOMPARE(pending->count(&context), 0);
    }

    void deadContextDropsItsCallback()
    {
        zt::FakeServer server;
        server.json("GET", "/p", QJsonObject{});
        server.hold();
        net::HttpClient client(server.baseUrl());
        auto *pending = net::PendingReplies::instance();

        // Sent, then the context dies: the reply arrives, nobody is called.
        auto sent = std::make_shared<Outcome>();
        auto *context = new QObject;
        client.get("/p", {{"n", 1}}, context, onSuccess(sent), onFailure(sent));
        QVERIFY(server.waitForRequests(1));
        delete context;
        // The count goes with the context at once, although the server is still holding the reply.
        QCOMPARE(pending->count(context), 0);

        // Queued, then the context dies before the next turn: never sent.
        auto queued = std::make_shared<Outcome>();
        auto *other = new QObject;
        client.get("/p", {{"n", 2}}, other, onSuccess(queued), onFailure(queued));
        // No turn of the event loop has passed since the call, so the request is still in the
        // queue when its context dies.
        delete other;

        server.release();
        auto marker = std::make_shared<Outcome>();
        QObject alive;
        // A later request from a living context. Once it is answered, the dead context's queued
        // request has had its chance to be sent, so its absence below means something.
        client.get("/p", {{"n", 3}}, &alive, onSuccess(marker), onFailure(marker));
        QTRY_VERIFY(marker->done());
        // Also waits for the abandoned first request, whose reply still takes up a connection
        // until it ends.
        QTRY_COMPARE(client.runningCount(), 0);
        QCOMPARE(sent->successes + sent->failures, 0);
        QCOMPARE(queued->successes + queued->failures, 0);
        // Only n=1, which left before its context died, and n=3 reached the server.
        QCOMPARE(server.requestCount(), 2);
        QCOMPARE(server.requests().at(0).queryValue("n"), QString("1"));
        QCOMPARE(server.requests().at(1).queryValue("n"), QString("3"));
    }

    void cancelAllDropsQueuedButNotSent()
    {
        zt::FakeServer server;
        server.json("GET", "/c", QJsonObject{{"ok", 1}});
        server.hold();
        net::HttpClient client(server.baseUrl());
        auto *pending = net::PendingReplies::instance();
        QObject context;
        QList<OutcomePtr> outcomes;
        // Eight calls against six connections leave two that must wait.
        for (int i = 0; i < 8; ++i) {
            outcomes.append(std::make_shared<Outcome>());
            client.get("/c", {{"i", i}}, &context, onSuccess(outcomes.last()), onFailure(outcomes.last()));
        }
        QCOMPARE(client.queuedCount(), 8); // nothing is sent before the next turn
        QVERIFY(server.waitForRequests(6));
        QCOMPARE(client.runningCount(), 6); // at most six at a time
        QCOMPARE(client.queuedCount(), 2);
        QCOMPARE(pending->count(&context), 8);

        // Drops only what has not been sent. The six under way keep their connections and still
        // call back, so the count goes from 8 to 6 and not to 0.
        client.cancelAllOperations();
        QCOMPARE(client.queuedCount(), 0);
        QCOMPARE(pending->count(&context), 6);

        // Queued and cancelled in the same turn: never leaves.
        auto sameTurn = std::make_shared<Outcome>();
        client.get("/c", {{"i", 99}}, &context, onSuccess(sameTurn), onFailure(sameTurn));
        client.cancelAllOperations();

        server.release();
        QTRY_COMPARE(pending->count(&context), 0);
        QCOMPARE(client.runningCount(), 0);
        for (int i = 0; i < 8; ++i) {
            // A cancelled call reports nothing at all, not even a failure, so callers must not
            // rely on a callback to tidy up after cancelling. The first six asked are the six that
            // ran, since the queue is first in, first out.
            QCOMPARE(outcomes.at(i)->failures, 0);
            QCOMPARE(outcomes.at(i)->successes, i < 6 ? 1 : 0);
        }
        QVERIFY(!sameTurn->done());
        QCOMPARE(server.requestCount(), 6);
        // Tells which requests arrived and not just how many: neither i=6 and i=7 nor the 99 may
        // be among them.
        for (const auto &r : server.requests())
            QVERIFY(r.queryValue("i").toInt() < 6);
    }

    // A leaving screen drops only its own requests stuck behind busy
    // connections: another context's and its own newest ones still go.
    void cancelWaitingDropsOnlyThatContextsOfferedRequests()
    {
        zt::FakeServer server;
        server.json("GET", "/c", QJsonObject{{"ok", 1}});
        server.hold();
        net::HttpClient client(server.baseUrl());
        QObject leaving;
        QObject staying;
        QMap<QString, OutcomePtr> outcomes;
        // Names each call, so its Outcome and the server's record can be matched. The map must
        // outlive the calls made here, which it does as a local of the test.
        auto send = [&](QObject *context, const QString &name) {
            outcomes.insert(name, std::make_shared<Outcome>());
            client.get("/c", {{"n", name}}, context, onSuccess(outcomes[name]), onFailure(outcomes[name]));
        };
        // Fills all six connections, so that the two calls after them are stuck behind.
        for (int i = 0; i < 6; ++i)
            send(&leaving, QStringLiteral("busy%1").arg(i));
        send(&leaving, "waiting");
        send(&staying, "other");
        // This wait also turns the event loop, which moves "waiting" and "other" from newly asked
        // to offered but without a free connection. Only requests in that state are dropped by
        // cancelWaitingOperations.
        QVERIFY(server.waitForRequests(6));
        QCOMPARE(client.queuedCount(), 2);

        // No turn of the loop follows before the cancel, so this request has not been offered yet
        // and must survive, for instance as a last save made while the screen closes.
        send(&leaving, "thisTurn");
        client.cancelWaitingOperations(&leaving);
        // Two were queued, "thisTurn" made it three, and "waiting" was dropped: two again.
        QCOMPARE(client.queuedCount(), 2);
        // Six busy, "waiting" and "thisTurn" make eight for this context, less the one dropped.
        // "other" is counted under its own context.
        QCOMPARE(net::PendingReplies::instance()->count(&leaving), 7);

        server.release();
        // The six busy ones and the two survivors.
        QTRY_COMPARE(server.requestCount(), 8);
        QTRY_VERIFY(outcomes["thisTurn"]->done() && outcomes["other"]->done());
        QCOMPARE(outcomes["other"]->successes, 1);
        QCOMPARE(outcomes["thisTurn"]->successes, 1);
        QVERIFY(!outcomes["waiting"]->done());
        QTRY_COMPARE(net::PendingReplies::instance()->count(&leaving), 0);
    }

    void deletingTheClientReleasesItsContexts()
    {
        zt::FakeServer server;
        server.json("GET", "/d", QJsonObject{});
        server.hold();
        // Held by pointer so it can be destroyed in the middle of the test, with one request on
        // the wire and one in the queue.
        auto client = std::make_unique<net::HttpClient>(server.baseUrl());
        QObject context;
        auto sent = std::make_shared<Outcome>();
        auto queued = std::make_shared<Outcome>();
        client->get("/d", {}, &context, onSuccess(sent), onFailure(sent));
        QVERIFY(server.waitForRequests(1));
        client->get("/d", {}, &context, onSuccess(queued), onFailure(queued));
        QCOMPARE(net::PendingReplies::instance()->count(&context), 2);
        client.reset();
        // Read with no event loop turn in between: the client's destructor has to release its
        // contexts itself and cannot leave that to replies which will no longer be handled.
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
        server.release();
        // Destruction must not report the ended requests as failures either, since their receivers
        // may be going away at the same time.
        QCOMPARE(sent->successes + sent->failures + queued->successes + queued->failures, 0);
    }

    void callbackMayDeleteTheClient()
    {
        zt::FakeServer server;
        server.json("GET", "/d", QJsonObject{});
        auto *client = new net::HttpClient(server.baseUrl());
        // Turns null when the client is destroyed, which is the only sign of it the test can watch
        // for without touching the deleted object.
        QPointer<net::HttpClient> watch(client);
        QObject context;
        // The client is deleted from within its own callback, so the code that invoked it may not
        // use any member once the callback returns.
        client->get("/d", {}, &context, [client](const QJsonValue &) { delete client; }, {});
        QTRY_VERIFY(!watch);
        // The context is still released, though the client that counted it is gone.
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }

    void getDataTakesAny2xxWithoutHeaders()
    {
        zt::FakeServer server;
        // Given its length because of the zero byte: a plain literal would end after eight of the
        // ten bytes.
        const QByteArray png("\x89PNG\r\n\x1a\n\x00\x01", 10);
        server.route("GET", "/img/a.png", zt::Reply::text(png, 200, "image/png"));
        net::HttpClient client(server.baseUrl());
        // Set only to show that it is left out. Picture addresses may point to other hosts, which
        // must not receive the ticket.
        client.setDefaultHeader("Authorization", "secret");
        QObject context;

        auto ok = std::make_shared<Outcome>();
        client.getData(server.url("img/a.png"), &context, onData(ok), onFailure(ok));
        auto missing = std::make_shared<Outcome>();
        // No route exists for this path, so the server answers 404; the status comes back as the
        // error code, as it does for JSON calls.
        client.getData(server.url("img/none.png"), &context, onData(missing), onFailure(missing));
        QTRY_VERIFY(ok->done() && missing->done());
        QCOMPARE(ok->data, png);
        QCOMPARE(missing->failures, 1);
        QCOMPARE(missing->error.domain, net::kSerializationErrorDomain);
        QCOMPARE(missing->error.code, 404);
        for (const auto &r : server.requests())
            QVERIFY(!r.hasHeader("Authorization"));
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }

    void fireAndForgetSendsAPlainGet()
    {
        zt::FakeServer server;
        server.json("GET", "/track", QJsonObject{});
        // A static call with no client, context or callback, so the server's record is the only
        // evidence that it was sent.
        net::HttpClient::fireAndForget(server.url("track?mac=00&idfa=x"));
        QVERIFY(server.waitForRequests(1));
        const zt::RecordedRequest r = server.lastRequest();
        QCOMPARE(r.method, QByteArray("GET"));
        // The address is complete already, and its query has to arrive as written and in the same
        // order.
        QCOMPARE(r.rawQuery, QByteArray("mac=00&idfa=x"));
        QVERIFY(!r.hasHeader("Authorization"));
    }

    // Default headers belong to one client and not to the process, so a ticket for one server does
    // not reach the other even when both serve the same path.
    void clientsOfTwoServersStayApart()
    {
        zt::FakeServer main;
        zt::FakeServer notice;
        main.json("GET", "/api/notice", QJsonObject{{"from", "main"}});
        notice.json("GET", "/api/notice", QJsonObject{{"from", "notice"}});
        net::HttpClient mainClient(main.baseUrl());
        mainClient.setDefaultHeader("Authorization", "t");
        net::HttpClient noticeClient(notice.baseUrl());
        QObject context;
        auto a = std::make_shared<Outcome>();
        auto b = std::make_shared<Outcome>();
        mainClient.get("/api/notice", {}, &context, onSuccess(a), onFailure(a));
        noticeClient.get("/api/notice", {}, &context, onSuccess(b), onFailure(b));
        QTRY_VERIFY(a->done() && b->done());
        QCOMPARE(a->json.toObject().value("from").toString(), QString("main"));
        QCOMPARE(b->json.toObject().value("from").toString(), QString("notice"));
        QVERIFY(!notice.lastRequest().hasHeader("Authorization"));
    }

    // Where a redirect may lead: within the origin for calls with headers,
    // any web host for picture downloads, never another scheme.
    void redirects_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("target"); // "same", "other" or a literal address
        QTest::addColumn<bool>("followed");
        QTest::addColumn<int>("code");
        QTest::newRow("json, same origin") << false << "same" << true << 0;
        // A refused host and a refused scheme give different codes: here the address is one that
        // could be fetched but lies outside the origin, while the file and ftp rows cannot be
        // followed at all.
        QTest::newRow("json, other host") << false << "other" << false << int(net::URLErrorBadServerResponse);
        QTest::newRow("json, file") << false << "file:///etc/passwd" << false << int(net::URLErrorUnsupportedURL);
        QTest::newRow("json, ftp") << false << "ftp://127.0.0.1/x" << false << int(net::URLErrorUnsupportedURL);
        QTest::newRow("picture, other host") << true << "other" << true << 0;
        QTest::newRow("picture, file") << true << "file:///etc/passwd" << false << int(net::URLErrorUnsupportedURL);
    }

    void redirects()
    {
        QFETCH(bool, picture);
        QFETCH(QString, target);
        QFETCH(bool, followed);
        QFETCH(int, code);
        zt::FakeServer server;
        zt::FakeServer other;
        // Both kinds are served as application/json. The picture row still succeeds, which shows
        // that getData does not judge the media type.
        const QByteArray body = picture ? QByteArray("GIF89a") : QByteArray("{\"at\":1}");
        server.route("GET", "/target", zt::Reply::text(body, 200, "application/json"));
        other.route("GET", "/target", zt::Reply::text(body, 200, "application/json"));
        // The two words are turned into addresses here because the servers' ports are known only
        // once they run, long after the data table was filled.
        const QUrl location = target == "same"    ? server.url("target")
                              : target == "other" ? other.url("target")
                                                  : QUrl(target);
        server.route("GET", "/moved", zt::Reply::text("", 302).withHeader("Location", location.toEncoded()));
        net::HttpClient client(server.baseUrl());
        client.setDefaultHeader("Authorization", "secret");
        QObject context;

        auto o = std::make_shared<Outcome>();
        getAs(picture, client, server, "moved", &context, o);
        QTRY_VERIFY(o->done());
        QCOMPARE(o->successes, followed ? 1 : 0);
        if (!followed) {
            QCOMPARE(o->error.domain, net::kURLErrorDomain);
            QCOMPARE(o->error.code, code);
        }
        // A refused redirect must not be contacted at all; fetching it and then throwing the
        // answer away would already have sent the request.
        QCOMPARE(other.requestCount(), target == "other" && followed ? 1 : 0);
        for (const auto &r : server.requests() + other.requests())
            QVERIFY(!picture || !r.hasHeader("Authorization"));
        // Within the origin the header has to survive the hop, or a moved call would arrive
        // unauthenticated.
        if (target == "same")
            QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("secret"));
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }

    // A large body is taken in a piece at a time as it streams (a picture's
    // gzip unpacked in a worker): what the callback gets is the body whole
    // and exact, however it came; one cut short or damaged is still a lost
    // connection.
    void largeBodiesComeWholeAndExact_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<zt::Reply>("reply");
        // Five bytes past 6 MiB, so the size is no multiple of a round buffer size and the last
        // piece is a short one. It stays below the default picture limit of 10 MiB, so no limit
        // gets in the way.
        QByteArray photo(6 * 1024 * 1024 + 5, Qt::Uninitialized);
        // Gives bytes that keep changing, so a piece lost, doubled or swapped shows up: i = 1
        // gives 7919 >> 3 = 989, cut to the byte 221, and i = 2 gives 1979, cut to 187.
        for (qsizetype i = 0; i < photo.size(); ++i)
            photo[i] = char((i * 7919) >> 3);
        // One JSON string of 3 MiB between quotes, below the default JSON limit of 8 MiB.
        const QByteArray json = "\"" + QByteArray(3 * 1024 * 1024, 'j') + "\"";
        QTest::newRow("picture, announced") << true << zt::Reply::text(photo, 200, "image/jpeg");
        QTest::newRow("picture, no length") << true << zt::Reply::text(photo, 200, "image/jpeg").withoutLength();
        QTest::newRow("picture, gzip") << true << zt::Reply::text(photo, 200, "image/jpeg").gzipped();
        // Stops after 3000000 of 6291461 bytes.
        QTest::newRow("picture, cut short") << true << zt::Reply::text(photo, 200, "image/jpeg").cutAfter(3000000);
        QTest::newRow("picture, gzip with a wrong check")
            << true << zt::Reply::text(photo, 200, "image/jpeg").gzipped().withBadCheck();
        QTest::newRow("json, announced") << false << zt::Reply::jsonText(json);
        QTest::newRow("json, gzip") << false << zt::Reply::jsonText(json).gzipped();
    }
    void largeBodiesComeWholeAndExact()
    {
        QFETCH(bool, picture);
        QFETCH(zt::Reply, reply);
        zt::FakeServer server;
        server.route("GET", "/r", reply);
        net::HttpClient client(server.baseUrl());
        QObject context;
        auto o = std::make_shared<Outcome>();
        getAs(picture, client, server, "r", &context, o);
        QTRY_VERIFY(o->done());
        // A wrong gzip check is treated like a cut: in both cases the bytes that came are not the
        // ones that were sent, and trying again may help.
        if (reply.cut || reply.badCheck) {
            QCOMPARE(o->error.domain, net::kURLErrorDomain);
            QCOMPARE(o->error.code, int(net::URLErrorNetworkConnectionLost));
            return;
        }
        QCOMPARE(o->failures, 0);
        // The parsed text lacks the two quotes of the JSON source, hence the - 2: 3145730 bytes
        // sent give 3145728 characters.
        if (picture)
            QVERIFY(o->data == reply.body);
        else
            QCOMPARE(o->json.toString().size(), reply.body.size() - 2);
        QCOMPARE(client.runningCount(), 0);
        QCOMPARE(net::PendingReplies::instance()->count(&context), 0);
    }

    // A reply past its limit fails however it comes: announced up front,
    // streamed without a length, or complete but too big. Pictures have
    // their own limit.
    void oversizedReplies_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<zt::Reply>("reply");
        QTest::addColumn<bool>("accepted");
        // The sizes sit right at the limits that oversizedReplies sets, 64 bytes for JSON and 128
        // for pictures. Change them together.
        const QByteArray fits(64, 'x');
        const QByteArray big(65, 'x');
        // 62 characters and two quotes make 64 bytes, which is allowed: the limit is inclusive.
        // The next row has 63 + 2 = 65 and fails.
        QTest::newRow("json at the limit") << false << zt::Reply::jsonText("\"" + fits.left(62) + "\"") << true;
        QTest::newRow("json one byte over") << false << zt::Reply::jsonText("\"" + fits.left(63) + "\"") << false;
        QTest::newRow("announced length over") << false << zt::Reply::dripped(50, 1000000) << false;
        // Has no end and no announced length, so only counting the bytes as they come can stop it.
        QTest::newRow("endless stream") << false << zt::Reply::dripped(2) << false;
        // 65 bytes would be too many for JSON but are well within the 128 for pictures, so the row
        // fails if the two limits are mixed up.
        QTest::newRow("picture under its own limit") << true << zt::Reply::text(big, 200, "image/png") << true;
        QTest::newRow("picture over its limit")
            << true << zt::Reply::text(QByteArray(129, 'x'), 200, "image/png") << false;
        QTest::newRow("endless picture") << true << zt::Reply::dripped(1) << false;
        // Judged unpacked too: a small gzip body may unpack to any size.
        QTest::newRow("json packed under, unpacked over")
            << false << zt::Reply::jsonText("\"" + QByteArray(500, 'x') + "\"").gzipped() << false;
        // 500 equal bytes pack to far fewer than 128, so a check of the packed size alone would
        // let them through.
        QTest::newRow("picture packed under, unpacked over")
            << true << zt::Reply::text(QByteArray(500, 'x'), 200, "image/png").gzipped() << false;
    }

    void oversizedReplies()
    {
        QFETCH(bool, picture);
        QFETCH(zt::Reply, reply);
        QFETCH(bool, accepted);
        zt::FakeServer server;
        server.route("GET", "/r", reply);
        net::HttpClient client(server.baseUrl());
        // Starts from the client's present limits so that the deadlines keep their values and only
        // the two sizes change.
        net::Limits limits = client.limits();
        limits.maxJsonBytes = 64;
        limits.maxDataBytes = 128;
        client.setLimits(limits);
        QObject context;

        auto o = std::make_shared<Outcome>();
        getAs(picture, client, server, "r", &context, o);
        QTRY_VERIFY(o->done());
        QCOMPARE(o->successes, accepted ? 1 : 0);
        if (!accepted) {
            QCOMPARE(o->error.domain, net::kSerializationErrorDomain);
            // The status is reported although it was a success, so the description is what tells
            // an oversized reply from broken JSON.
            QCOMPARE(o->error.code, 200);
            QVERIFY(o->error.userInfo.value("NSLocalizedDescription").toString().contains("larger than"));
        }
    }

    // A server that keeps the connection moving still meets the deadline;
    // uploads have a longer one of their own.
    void deadlineEndsADrip()
    {
        zt::FakeServer server;
        server.route("*", "/drip", zt::Reply::dripped(20));
        net::HttpClient client(server.baseUrl());
        net::Limits limits = client.limits();
        limits.deadlineMs = 300;
        limits.uploadDeadlineMs = 60000;
        client.setLimits(limits);
        // The time-out is still far above the 300 ms deadline, so the failure below can only come
        // from the deadline. The drip keeps the connection active in any case.
        QCOMPARE(client.timeout(), 30000);
        QObject context;

        auto plain = std::make_shared<Outcome>();
        client.get("/drip", {}, &context, onSuccess(plain), onFailure(plain));
        auto upload = std::make_shared<Outcome>();
        // Same route and same drip as the plain call; only being a multipart post gives it the
        // longer deadline.
        client.postMultipart("/drip", {}, {{"file", "a.jpg", "image/jpeg", "x"}}, &context, onSuccess(upload),
                             onFailure(upload));
        QTRY_VERIFY(plain->done());
        QCOMPARE(plain->error.domain, net::kURLErrorDomain);
        QCOMPARE(plain->error.code, int(net::URLErrorTimedOut));
        // Still under way: its own deadline is far off.
        QVERIFY(!upload->done());

        // The two deadlines are swapped, which rules out that uploads simply have none.
        limits.deadlineMs = 60000;
        limits.uploadDeadlineMs = 300;
        client.setLimits(limits);
        auto shortUpload = std::make_shared<Outcome>();
        client.postMultipart("/drip", {}, {{"file", "a.jpg", "image/jpeg", "x"}}, &context, onSuccess(shortUpload),
                             onFailure(shortUpload));
        QTRY_VERIFY(shortUpload->done());
        QCOMPARE(shortUpload->error.code, int(net::URLErrorTimedOut));
    }

    void limitsComeFromConfiguration()
    {
        const net::Limits defaults = net::Limits::configured();
        QCOMPARE(defaults.maxJsonBytes, qint64(8 * 1024 * 1024));
        QCOMPARE(defaults.maxDataBytes, qint64(10 * 1024 * 1024));
        QCOMPARE(defaults.deadlineMs, 60000);
        QCOMPARE(defaults.uploadDeadlineMs, 180000);
        sys::Config::setOverride("HTTP_MAX_JSON_BYTES", "1000");
        sys::Config::setOverride("HTTP_MAX_IMAGE_BYTES", "2000");
        sys::Config::setOverride("HTTP_DEADLINE_MS", "3000");
        // A negative value parses as a number but makes no sense as a time, so it has to be
        // refused by range and not only by parsing.
        sys::Config::setOverride("HTTP_UPLOAD_DEADLINE_MS", "-5");
        // Read through a new client, which shows that the constructor picks the configured limits
        // up by itself.
        const net::Limits limits = net::HttpClient(QUrl("http://h/")).limits();
        QCOMPARE(limits.maxJsonBytes, qint64(1000));
        QCOMPARE(limits.maxDataBytes, qint64(2000));
        QCOMPARE(limits.deadlineMs, 3000);
        QCOMPARE(limits.uploadDeadlineMs, 180000); // nonsense keeps the default
    }

    void picturesAreAskedForAsPictures()
    {
        zt::FakeServer server;
        server.route("GET", "/a.png", zt::Reply::text("png", 200, "image/png"));
        net::HttpClient client(server.baseUrl());
        QObject context;
        auto o = std::make_shared<Outcome>();
        client.getData(server.url("a.png"), &context, onData(o), onFailure(o));
        QTRY_VERIFY(o->done());
        QCOMPARE(server.lastRequest().method, QByteArray("GET"));
        // Servers that choose a format by the Accept header need this one to answer with a
        // picture.
        QCOMPARE(server.lastRequest().header("Accept"), QByteArray("image/*"));
    }

    // Every call asks for the body as the server encodes it and unpacks a
    // gzip one itself; a coding it did not ask for is no answer it can read:
    // the server's fault, not the network's (the app then says so).
    void bodiesComeAsSentAndAreUnpackedHere()
    {
        zt::FakeServer server;
        // A gzip body together with a 500: unpacking must not hide the status or turn it into a
        // transport error.
        server.route("GET", "/gzip", zt::Reply::jsonText("{\"Result\":1}", 500).gzipped());
        // Only the label says "br"; the body is plain JSON. The client has to refuse by the
        // header, without trying whether the bytes happen to parse.
        server.route("GET", "/brotli", zt::Reply::jsonText("{}").withHeader("Content-Encoding", "br"));
        net::HttpClient client(server.baseUrl());
        QObject context;

        auto refused = std::make_shared<Outcome>();
        client.get("/gzip", {}, &context, onSuccess(refused), onFailure(refused));
        QTRY_VERIFY(refused->done());
        QCOMPARE(refused->error.domain, net::kSerializationErrorDomain);
        QCOMPARE(refused->error.code, 500);
        QCOMPARE(server.lastRequest().header("Accept-Encoding"), QByteArray("gzip"));

        auto picture = std::make_shared<Outcome>();
        client.getData(server.url("gzip"), &context, onData(picture), onFailure(picture));
        QTRY_VERIFY(picture->done());
        // Setting the header by hand turns off Qt's own unpacking, so the client must undo the
        // gzip itself for pictures as well as for JSON.
        QCOMPARE(server.lastRequest().header("Accept-Encoding"), QByteArray("gzip"));

        auto unknown = std::make_shared<Outcome>();
        client.get("/brotli", {}, &context, onSuccess(unknown), onFailure(unknown));
        QTRY_VERIFY(unknown->done());
        // The serialization domain with the status 200: the server did answer, so reporting a lost
        // connection would send the user looking at the wrong end.
        QCOMPARE(unknown->error.domain, net::kSerializationErrorDomain);
        QCOMPARE(unknown->error.code, 200);
    }
};

// Reachability is all static calls, so these tests need no server. They pin the answers through
// the override and check the real platform only loosely.
class TestNetReachability : public QObject
{
    Q_OBJECT
private slots:
    // The override holds for the whole process; left in place it would decide what
    // platformAnswerIsAStatus and later tests see.
    void cleanup() { net::Reachability::clearOverride(); }

    void overrideAnswers()
    {
        // A mobile connection is reachable without being Wi-Fi, so each question has to be
        // answered from the status and not from a plain yes or no.
        net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
        QVERIFY(net::Reachability::isReachable());
        QVERIFY(net::Reachability::isReachableViaWWAN());
        QVERIFY(!net::Reachability::isReachableViaWiFi());
        QVERIFY(!net::Reachability::isLocalWiFiReachable());
        // The per-host question follows the override too, so the test does not depend on that name
        // being reachable.
        QCOMPARE(net::Reachability::statusForHost("www.example.com"), net::Reachability::ReachableViaWWAN);

        net::Reachability::setOverride(net::Reachability::NotReachable);
        QVERIFY(!net::Reachability::isReachable());
        QVERIFY(!net::Reachability::isLocalWiFiReachable());

        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        QVERIFY(net::Reachability::isReachableViaWiFi());
        QVERIFY(net::Reachability::isLocalWiFiReachable());
    }

    void platformAnswerIsAStatus()
    {
        // No override is set here, so the machine's own state answers. It differs from one machine
        // to the next, and only the range can be checked.
        const int status = net::Reachability::status();
        // Relies on NotReachable being the lowest and ReachableViaWWAN the highest value of the
        // enum; a status added outside that span would fail here.
        QVERIFY(status >= net::Reachability::NotReachable && status <= net::Reachability::ReachableViaWWAN);
    }
};

// Both classes are declared in a .cpp file, so their moc output has to be included below, after
// the full class definitions it refers to.
ZELVARA_TEST(TestHttpClient)
ZELVARA_TEST(TestNetReachability)
#include "tst_HttpClient.moc"
