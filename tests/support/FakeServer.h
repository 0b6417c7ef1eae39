// A stand-in HTTP server for tests: cpp-httplib on 127.0.0.1 at a free port,
// serving canned replies from a route table in a background thread and
// recording every request it receives for later assertions.
//
//     zt::FakeServer server;
//     server.json("GET", "/api/Mobile_X", QJsonObject{{"Result", 1}});
//     server.route("POST", "/api/Mobile_Y", zt::Reply::html("<h1>oops</h1>", 500));
//     server.route("GET", "/api/Late", zt::Reply::json(QJsonObject{}).heldUntilRelease());
//     server.route("GET", "/api/Cut", zt::Reply::dropped());
//     server.route("GET", "/api/Drip", zt::Reply::dripped(20));   // a byte every 20 ms
//     server.route("GET", "/p/a.jpg", zt::Reply::text(jpeg, 200, "image/jpeg").gzipped().cutAfter(100));
//     server.route("GET", "/p/b.jpg", zt::Reply::text(packed, 200, "image/jpeg").encodedAs("br"));
//     net::HttpClient client(server.baseUrl());          // "http://127.0.0.1:PORT/"
//     ... (or point ZELVARA_API_BASE / sys::Config at server.baseUrl())
//     QTRY_COMPARE(server.requestCount(), 1);
//     QCOMPARE(server.lastRequest().formValue("name"), QString("小明"));
//     QVERIFY(!server.lastRequest().hasHeader("Authorization"));
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zt {

// What the server answers on a route.
struct Reply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    // Wait this long before answering (cut short when the server stops).
    // A test that needs a reply to come after something else holds it
    // instead: a delay races the machine's speed.
    int delayMs = 0;
    // Wait until the test calls FakeServer::release() (or the server stops):
    // a reply late for exactly as long as the test needs.
    bool held = false;
    // Send the status line and headers, then close the connection before the
    // body: the client sees the connection lost mid-reply.
    bool drop = false;
    // When above 0: send the status line and headers, then one byte of the
    // body every dripMs until the client gives up or the server stops. The
    // headers announce announcedLength bytes when it is above 0 (chunked
    // otherwise).
    int dripMs = 0;
    qint64 announcedLength = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // extra reply headers
    // Send the body gzip-encoded ("Content-Encoding: gzip"), whatever the
    // request accepts; lengths and cuts below count the encoded bytes.
    bool gzip = false;
    // With gzip: one bit of the trailer's CRC-32 flipped.
    bool badCheck = false;
    // When set (and gzip is not): "Content-Encoding: <coding>" with the body
    // sent exactly as given (deflate, br or a made-up coding).
    QByteArray coding;
    // At or above 0: send that many bytes of the body, then close the
    // connection (negative: all but that many).
    std::optional<qint64> cut;
    // Announce no length (and no chunks): the body ends with the connection.
    bool unannounced = false;
    // When set: the body's first holdAt bytes at once, the rest once the
    // test calls FakeServer::release(), then the connection closes.
    std::optional<qint64> holdAt;

    static Reply json(const QJsonValue &value, int status = 200);
    static Reply jsonText(const QByteArray &text, int status = 200);
    static Reply html(const QByteArray &body, int status = 200);
    static Reply text(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/plain");
    static Reply dropped();
    static Reply dripped(int intervalMs, qint64 announcedLength = 0);

    Reply &withDelay(int ms)
    {
        delayMs = ms;
        return *this;
    }
    Reply &heldUntilRelease()
    {
        held = true;
        return *this;
    }
    Reply &withHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append({name, value});
        return *this;
    }
    Reply &gzipped()
    {
        gzip = true;
        return *this;
    }
    Reply &encodedAs(const QByteArray &name)
    {
        coding = name;
        return *this;
    }
    Reply &withBadCheck()
    {
        badCheck = true;
        return *this;
    }
    Reply &cutAfter(qint64 bytes)
    {
        cut = bytes;
        return *this;
    }
    Reply &withoutLength()
    {
        unannounced = true;
        return *this;
    }
    Reply &heldAfter(qint64 bytes)
    {
        holdAt = bytes;
        return *this;
    }
    // The body as it goes out: encoded, corrupted and cut as asked.
    QByteArray sentBody() const;
};

struct RecordedPart
{
    QString name;
    QString fileName; // empty for a plain field
    QByteArray contentType;
    QByteArray data;
};

struct RecordedRequest
{
    QByteArray method;                            // "GET", "POST" ...
    QString path;                                 // decoded, without the query
    QByteArray rawQuery;                          // as sent, without "?"
    QList<QPair<QString, QString>> queryItems;    // decoded ("+" is a space), in order
    QList<QPair<QByteArray, QByteArray>> headers; // as received
    QByteArray body;                              // raw body (empty for multipart; see parts)
    QList<QPair<QString, QString>> formItems;     // url-encoded body, decoded UTF-8, in order
    QList<RecordedPart> parts;                    // multipart/form-data parts, in order

    bool hasHeader(const QByteArray &name) const; // case-insensitive
    QByteArray header(const QByteArray &name) const;
    bool hasQueryItem(const QString &key) const;
    QString queryValue(const QString &key) const;
    bool hasFormField(const QString &key) const;
    QString formValue(const QString &key) const;
    // The first part of that name, or nullptr.
    const RecordedPart *part(const QString &name) const;
};

class FakeServer
{
public:
    // Runs on the server's thread: build a reply from the request.
    using Handler = std::function<Reply(const RecordedRequest &request)>;

    // Listens at once; check isListening().
    FakeServer();
    // Stops quickly (delayed replies are cut short) and joins the thread.
    ~FakeServer();

    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    bool isListening() const;
    int port() const;
    // "http://127.0.0.1:PORT/"
    QUrl baseUrl() const;
    // baseUrl() resolved with a path ("api/x" or "/api/x").
    QUrl url(const QString &path) const;

    // Routes match the method ("*" for any) and the exact decoded path without
    // query; a later route on the same method and path replaces the earlier.
    // Unmatched requests get 404.
    void route(const QByteArray &method, const QString &path, const Reply &reply);
    void route(const QByteArray &method, const QString &path, Handler handler);
    void json(const QByteArray &method, const QString &path, const QJsonValue &value, int status = 200);
    void jsonText(const QByteArray &method, const QString &path, const QByteArray &text, int status = 200);
    // Serves tests/data/<fileName> as JSON.
    void jsonFile(const QByteArray &method, const QString &path, const QString &fileName, int status = 200);
    void html(const QByteArray &method, const QString &path, const QByteArray &body, int status = 200);
    void clearRoutes();

    // Thread-safe snapshots of what was received, in arrival order. A request
    // is recorded as soon as it is read, before any delay.
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString &path) const;
    int requestCount() const;
    int requestCount(const QString &path) const;
    RecordedRequest lastRequest() const;
    void clearRequests();
    // Spins the event loop until n requests arrived (false when none came
    // within the shared test deadline, or timeoutMs when given).
    bool waitForRequests(int n, int timeoutMs = -1) const;

    // While held, every reply (recorded as usual) waits until release() or
    // stop(): lets a test act while requests are known to be under way.
    void hold();
    // Lets every waiting reply go: those waiting on hold() and the replies
    // made heldUntilRelease(), which from then on answer at once until the
    // next hold().
    void release();

    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// `data` as one gzip member, as a web server sends it.
QByteArray gzipBytes(const QByteArray &data);

// The bytes of tests/data/<fileName> (empty with a warning when missing).
QByteArray jsonFixture(const QString &fileName);
// The same, parsed.
QJsonValue jsonFixtureValue(const QString &fileName);

} // namespace zt
