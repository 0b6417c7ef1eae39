/*
 * Answers HTTP requests through one catch-all handler per method, which leads to Impl::answer():
 * it records the request, looks up the route, runs its handler, waits out holds and delays, then
 * picks how the body is sent. Two locks split the shared state: one guards the routes and recorded
 * requests, the other the stop and hold flags that waiting replies watch. The test's thread
 * changes both while server threads read them. Stopping must set its flag and wake the waiters
 * before the server's thread is joined, or a held reply would block the join.
 */
#include "FakeServer.h"

#include <httplib.h>

#include "Waits.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace zt {

namespace {

// Keeps the order and any repeated keys. An item splits at its first '=', so "k=a=b" has the value
// "a=b", and an item without '=' gets an empty value; the empty piece in "a=1&&b=2" is skipped.
QList<QPair<QString, QString>> decodeForm(const QByteArray &text)
{
    QList<QPair<QString, QString>> items;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs must turn into spaces before percent-decoding, or an encoded plus would be
        // lost as well: "a%2Bb+c" becomes "a+b c".
        key.replace('+', ' ');
        value.replace('+', ' ');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

// The length is passed explicitly here and in toStd(), so binary bodies with zero bytes come
// through whole.
QByteArray toBytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string toStd(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Headers httplib adds to every request itself; not sent by the client.
bool isServerAddedHeader(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

} // namespace

// ---- Reply -----------------------------------------------------------------

Reply Reply::json(const QJsonValue &value, int status)
{
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A bare scalar: wrap in an array and strip the brackets.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // For the number 5 the text is "[5]": three bytes, of which the middle one is kept.
        text = text.mid(1, text.size() - 2);
    }
    return jsonText(text, status);
}

// Leaves the content type at Reply's JSON default and doesn't parse the text, so a test can serve
// malformed JSON with it.
Reply Reply::jsonText(const QByteArray &text, int status)
{
    Reply r;
    r.status = status;
    r.body = text;
    return r;
}

Reply Reply::html(const QByteArray &body, int status)
{
    return text(body, status, "text/html; charset=utf-8");
}

Reply Reply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

// The two-byte body isn't sent; answer() takes the promised length from its size.
Reply Reply::dropped()
{
    Reply r;
    r.drop = true;
    r.body = "{}";
    return r;
}

Reply Reply::dripped(int intervalMs, qint64 announcedLength)
{
    Reply r;
    // answer() takes a value above 0 as the sign of a dripped reply, so an interval of 0 is raised
    // to 1 ms instead of turning into an ordinary reply.
    r.dripMs = std::max(intervalMs, 1);
    r.announcedLength = announcedLength;
    return r;
}

// The order matters: the body is encoded, then its checksum is spoiled, then it is cut, so that
// the cut counts encoded bytes.
QByteArray Reply::sentBody() const
{
    QByteArray sent = gzip ? gzipBytes(body) : body;
    // The CRC-32 is the first half of the eight-byte trailer.
    if (gzip && badCheck && sent.size() >= 8)
        sent[sent.size() - 8] = char(sent.at(sent.size() - 8) ^ 0x01);
    // For 10 bytes, a cut of 3 leaves 3, a cut of -3 leaves 7 and a cut of -20 leaves none. A cut
    // beyond the end leaves the body whole.
    if (cut)
        sent = *cut >= 0 ? sent.left(*cut) : sent.left(std::max<qint64>(0, sent.size() + *cut));
    return sent;
}

QByteArray gzipBytes(const QByteArray &data)
{
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
    // format.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound() gives room for the worst case, so a single deflate() call with Z_FINISH can
    // take the whole input. The buffer is trimmed to the bytes written below.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // Anything but a finished stream gives an empty array rather than a truncated member.
    return rc == Z_STREAM_END ? out : QByteArray();
}

// ---- RecordedRequest -------------------------------------------------------

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The first match wins. An empty result can mean a missing header or an empty one; hasHeader()
// tells them apart. queryValue() and formValue() work the same way, but compare keys by case.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool RecordedRequest::hasQueryItem(const QString &key) const
{
    for (const auto &item : queryItems)
        if (item.first == key)
            return true;
    return false;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &item : queryItems)
        if (item.first == key)
            return item.second;
    return {};
}

bool RecordedRequest::hasFormField(const QString &key) const
{
    for (const auto &item : formItems)
        if (item.first == key)
            return true;
    return false;
}

QString RecordedRequest::formValue(const QString &key) const
{
    for (const auto &item : formItems)
        if (item.first == key)
            return item.second;
    return {};
}

// The pointer leads into this request's own list, so it holds only while the request lives and its
// parts don't change. Keep the result of lastRequest() in a variable before keeping a part of it.
const RecordedPart *RecordedRequest::part(const QString &name) const
{
    for (const auto &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// ---- FakeServer ------------------------------------------------------------

struct FakeServer::Impl
{
    struct Route
    {
        QByteArray method;
        QString path;
        Handler handler;
    };

    httplib::Server server;
    std::thread thread;
    int port = -1;

    // Guards routes and recorded. It isn't held while a handler runs, so a handler may itself add
    // routes or read the requests.
    mutable std::mutex mutex;
    QList<Route> routes;
    QList<RecordedRequest> recorded;

    // Guards the three flags below, which are what stopCondition's waiters test. Change a flag
    // under this lock, and notify when the change can let a waiter go.
    std::mutex stopMutex;
    std::condition_variable stopCondition;
    bool stopping = false;
    bool holding = false;  // hold(): every reply waits
    bool released = false; // release(): replies held until release answer

    // Returns a copy of the handler, which stays usable after the lock is gone even if the routes
    // are cleared meanwhile. The method is compared by case; route() has stored it in upper case.
    Handler find(const QByteArray &method, const QString &path)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Latest first, so a test can override a route set earlier.
        for (int i = routes.size() - 1; i >= 0; --i) {
            const Route &r = routes.at(i);
            if ((r.method == "*" || r.method == method) && r.path == path)
                return r.handler;
        }
        // An empty function, which answer() turns into a 404.
        return {};
    }

    // Builds the whole record without the lock and takes it just to append, so a test reading the
    // list doesn't see a half-filled request.
    RecordedRequest record(const httplib::Request &req, const QByteArray &body, const QList<RecordedPart> &parts)
    {
        RecordedRequest rec;
        rec.method = toBytes(req.method);
        rec.path = QString::fromUtf8(toBytes(req.path));
        // The query is cut from the raw target, not from the decoded path, so rawQuery keeps its
        // percent signs and pluses.
        const QByteArray target = toBytes(req.target);
        const int q = target.indexOf('?');
        if (q >= 0)
            rec.rawQuery = target.mid(q + 1);
        rec.queryItems = decodeForm(rec.rawQuery);
        for (const auto &[name, value] : req.headers)
            if (!isServerAddedHeader(name))
                rec.headers.append({toBytes(name), toBytes(value)});
        rec.body = body;
        // Needs the headers copied above. Matching just the start accepts a charset after the
        // type.
        if (rec.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
            rec.formItems = decodeForm(body);
        rec.parts = parts;
        std::lock_guard<std::mutex> lock(mutex);
        recorded.append(rec);
        return rec;
    }

    // Waits for the delay; false when the server is stopping meanwhile.
    bool sleep(int ms)
    {
        std::unique_lock<std::mutex> lock(stopMutex);
        // wait_for() returns the predicate's value, so a timeout gives true here and a stop gives
        // false. The flag is tested first: a server already stopping doesn't wait at all.
        return !stopCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    // Waits while held; false when the server is stopping meanwhile.
    bool waitWhileHeld(bool heldReply)
    {
        std::unique_lock<std::mutex> lock(stopMutex);
        // Two gates: hold() stops every reply, while a reply marked as held also needs released.
        // With neither a hold nor a mark it passes at once; a marked reply waits even if hold()
        // was never called, until release() sets the flag.
        stopCondition.wait(lock, [this, heldReply] { return stopping || (!holding && (!heldReply || released)); });
        return !stopping;
    }

    // Recording comes first, so a test can see a request whose reply is still waiting. The handler
    // runs before the waits, so its reply reflects the moment of arrival, not of release. One body
    // shape is chosen, in this order: drop, drip, held tail, shaped, plain. A dripped or held-tail
    // reply therefore ignores gzip and cut.
    void answer(const httplib::Request &req, httplib::Response &res, const QByteArray &body,
                const QList<RecordedPart> &parts)
    {
        const RecordedRequest rec = record(req, body, parts);
        const Handler handler = find(rec.method, rec.path);
        Reply reply = handler ? handler(rec) : Reply::text("not found", 404);
        // A stop during either wait turns the reply into a dropped one, so the client gets an
        // unfinished reply and not a late complete one.
        if (!waitWhileHeld(reply.held))
            reply.drop = true;
        if (reply.delayMs > 0 && !sleep(reply.delayMs))
            reply.drop = true;
        // Set before the branches, so the status and extra headers go out with each body shape.
        res.status = reply.status;
        for (const auto &h : reply.headers)
            res.set_header(toStd(h.first), toStd(h.second));
        if (reply.drop) {
            // Headers go out, then the provider refuses to write: the
            // connection closes before the promised body.
            const size_t length = size_t(std::max<qsizetype>(reply.body.size(), 1));
            res.set_content_provider(length, toStd(reply.contentType),
                                     [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        if (reply.dripMs > 0) {
            drip(res, reply);
            return;
        }
        if (reply.holdAt) {
            heldTail(res, reply);
            return;
        }
        if (reply.gzip || !reply.coding.isEmpty() || reply.cut || reply.unannounced) {
            shaped(res, reply);
            return;
        }
        res.set_content(toStd(reply.body), toStd(reply.contentType));
    }

    // The body as Reply::sentBody() makes it, under the length of the whole
    // encoded body unless none is announced; then the connection closes.
    // Written by hand: the server's own compression stays out of it.
    void shaped(httplib::Response &res, const Reply &reply)
    {
        // gzip wins when a coding is named too, as the body is then really gzip-encoded.
        if (reply.gzip)
            res.set_header("Content-Encoding", "gzip");
        else if (!reply.coding.isEmpty())
            res.set_header("Content-Encoding", toStd(reply.coding));
        // The providers run after this method has returned and the reply is gone, so they share
        // ownership of the bytes.
        const auto sent = std::make_shared<std::string>(toStd(reply.sentBody()));
        if (reply.unannounced) {
            res.set_content_provider(toStd(reply.contentType), [sent](size_t offset, httplib::DataSink &sink) {
                if (offset < sent->size())
                    return sink.write(sent->data() + offset, sent->size() - offset);
                sink.done();
                return true;
            });
            return;
        }
        // A copy without the cut gives the length to announce. If 1000 encoded bytes are cut after
        // 100, the headers promise 1000, 100 are sent and the next call closes the connection.
        Reply whole = reply;
        whole.cut.reset();
        const size_t length = size_t(whole.sentBody().size());
        res.set_content_provider(length, toStd(reply.contentType),
                                 [sent](size_t offset, size_t want, httplib::DataSink &sink) {
                                     // What was cut off never comes: returning false closes the connection.
                                     if (offset >= sent->size())
                                         return false;
                                     return sink.write(sent->data() + offset, std::min(want, sent->size() - offset));
                                 });
    }

    // The body's head, then its tail once released (no length told).
    void heldTail(httplib::Response &res, const Reply &reply)
    {
        const auto body = std::make_shared<std::string>(toStd(reply.body));
        // Clamped to the body: holding at 100 in a body of 40 bytes sends all 40, then waits
        // before ending. A negative value holds back everything.
        const size_t head = size_t(std::clamp<qint64>(*reply.holdAt, 0, qint64(body->size())));
        // Ended by the connection's close: the server compresses chunks, and
        // would keep the head back until the tail came.
        res.set_content_provider(toStd(reply.contentType), [this, body, head](size_t offset, httplib::DataSink &sink) {
            // The server calls again with the offset moved on: first the head is written, then the
            // call at offset head blocks until release, then the last call ends the body. If
            // release() came earlier with no hold() since, the tail follows without a wait.
            if (offset < head)
                return sink.write(body->data() + offset, head - offset);
            if (!waitWhileHeld(true))
                return false;
            if (offset < body->size())
                return sink.write(body->data() + offset, body->size() - offset);
            sink.done();
            return true;
        });
    }

    // One byte per interval, until the write fails or the server stops.
    void drip(httplib::Response &res, const Reply &reply)
    {
        const int interval = reply.dripMs;
        // The wait comes before the write, so the first byte arrives after one interval. The bytes
        // are spaces; the reply's body isn't used. A stop makes sleep() false, which ends the
        // reply.
        auto provider
            = [this, interval](size_t, httplib::DataSink &sink) { return sleep(interval) && sink.write(" ", 1); };
        // With a length the reply can finish: 100 bytes at 20 ms take about two seconds. Without
        // one, the chunks have no end of their own, as the provider doesn't call done().
        if (reply.announcedLength > 0)
            res.set_content_provider(
                size_t(reply.announcedLength), toStd(reply.contentType),
                [provider](size_t offset, size_t, httplib::DataSink &sink) { return provider(offset, sink); });
        else
            res.set_chunked_content_provider(toStd(reply.contentType), provider);
    }

    void plain(const httplib::Request &req, httplib::Response &res) { answer(req, res, toBytes(req.body), {}); }

    void withReader(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader)
    {
        if (req.is_multipart_form_data()) {
            // Read part by part so their order is kept.
            std::vector<httplib::MultipartFormData> files;
            // The first callback opens a part and the second gets its data, possibly in several
            // pieces. back() relies on a part having been opened before its data comes.
            reader(
                [&](const httplib::MultipartFormData &file) {
                    files.push_back(file);
                    return true;
                },
                [&](const char *data, size_t length) {
                    files.back().content.append(data, length);
                    return true;
                });
            QList<RecordedPart> parts;
            for (const auto &f : files)
                parts.append({QString::fromUtf8(toBytes(f.name)), QString::fromUtf8(toBytes(f.filename)),
                              toBytes(f.content_type), toBytes(f.content)});
            // The body is passed empty: the reader has consumed it, and its content is in the
            // parts.
            answer(req, res, {}, parts);
            return;
        }
        std::string body;
        reader([&](const char *data, size_t length) {
            body.append(data, length);
            return true;
        });
        answer(req, res, toBytes(body), {});
    }
};

FakeServer::FakeServer() : d(std::make_unique<Impl>())
{
    // A client that gives up mid-reply must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);

    auto &srv = d->server;
    // One request per connection: otherwise stop() waits out the client's
    // idle keep-alive connection.
    srv.set_keep_alive_max_count(1);
    srv.set_keep_alive_timeout(1);
    // The handlers keep a plain pointer to Impl, which stays valid because the destructor stops
    // the server before d is freed.
    Impl *impl = d.get();
    // One pattern takes every path, so the choice is left to the route table, which tests can
    // change under its lock while the server runs.
    const std::string any = ".*";
    auto plain = [impl](const httplib::Request &req, httplib::Response &res) { impl->plain(req, res); };
    auto reading = [impl](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        impl->withReader(req, res, reader);
    };
    srv.Get(any, plain);
    srv.Options(any, plain);
    srv.Delete(any, plain);
    srv.Post(any, reading);
    srv.Put(any, reading);
    srv.Patch(any, reading);
    srv.Delete(any, reading);

    // Binding here and not on the thread means the port is known, or the failure seen, before the
    // constructor returns. After a failure no thread exists, and stop() has nothing to join.
    d->port = srv.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) {
        qWarning("FakeServer: cannot bind a port on 127.0.0.1");
        return;
    }
    d->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() only works once the accept loop runs.
    while (!srv.is_running())
        std::this_thread::yield();
}

FakeServer::~FakeServer()
{
    // Must come before the members go: destroying a std::thread that is still joinable ends the
    // process.
    stop();
}

// Clears released too, so replies marked as held wait again. No waiter can go on because of this
// change, so none is notified.
void FakeServer::hold()
{
    std::lock_guard<std::mutex> lock(d->stopMutex);
    d->holding = true;
    d->released = false;
}

void FakeServer::release()
{
    {
        std::lock_guard<std::mutex> lock(d->stopMutex);
        d->holding = false;
        // Stays set until the next hold(), so a marked reply requested later doesn't wait. Several
        // replies may be waiting, hence notify_all() below.
        d->released = true;
    }
    d->stopCondition.notify_all();
}

// The flag is set and the waiters woken first; otherwise the join would sit out a long delay, or
// wait forever on a hold. A second call finds the thread joined and does nothing more. The flag
// isn't cleared, so the server can't be started again.
void FakeServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(d->stopMutex);
        d->stopping = true;
    }
    d->stopCondition.notify_all();
    if (d->thread.joinable()) {
        d->server.stop();
        d->thread.join();
    }
}

bool FakeServer::isListening() const
{
    return d->port > 0 && d->server.is_running();
}

int FakeServer::port() const
{
    return d->port;
}

QUrl FakeServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(d->port));
}

QUrl FakeServer::url(const QString &path) const
{
    // Without its leading slashes the path resolves against the root: both "api/x" and "/api/x"
    // give "/api/x" on this server. Left in place, "//x/y" would be read as a host named x.
    QString relative = path;
    while (relative.startsWith('/'))
        relative.remove(0, 1);
    return baseUrl().resolved(QUrl(relative));
}

void FakeServer::route(const QByteArray &method, const QString &path, const Reply &reply)
{
    // The explicit Handler selects the other overload. The closure holds its own copy of the
    // reply, so later changes to the caller's have no effect.
    route(method, path, Handler([reply](const RecordedRequest &) { return reply; }));
}

void FakeServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Appends even when the same route exists; find() searches from the end, so the newest one
    // answers.
    d->routes.append({method.toUpper(), path, std::move(handler)});
}

void FakeServer::json(const QByteArray &method, const QString &path, const QJsonValue &value, int status)
{
    route(method, path, Reply::json(value, status));
}

void FakeServer::jsonText(const QByteArray &method, const QString &path, const QByteArray &text, int status)
{
    route(method, path, Reply::jsonText(text, status));
}

// The file is read now, once, and not per request. A missing one leaves a route with an empty body
// and the given status.
void FakeServer::jsonFile(const QByteArray &method, const QString &path, const QString &fileName, int status)
{
    route(method, path, Reply::jsonText(jsonFixture(fileName), status));
}

void FakeServer::html(const QByteArray &method, const QString &path, const QByteArray &body, int status)
{
    route(method, path, Reply::html(body, status));
}

void FakeServer::clearRoutes()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->routes.clear();
}

QList<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->recorded;
}

QList<RecordedRequest> FakeServer::requests(const QString &path) const
{
    QList<RecordedRequest> matching;
    // Filters a snapshot, so the lock isn't held during the comparison. The path must match
    // exactly, without a query.
    for (const auto &r : requests())
        if (r.path == path)
            matching.append(r);
    return matching;
}

int FakeServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->recorded.size();
}

int FakeServer::requestCount(const QString &path) const
{
    return requests(path).size();
}

RecordedRequest FakeServer::lastRequest() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // With nothing recorded it gives a blank request, whose lookups find nothing, so check
    // requestCount() first where that matters.
    return d->recorded.isEmpty() ? RecordedRequest() : d->recorded.last();
}

// Also drops requests whose replies are still waiting: they were recorded on arrival and aren't
// added again.
void FakeServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->recorded.clear();
}

bool FakeServer::waitForRequests(int n, int timeoutMs) const
{
    // Counts everything since the last clearRequests(), not just new arrivals, so it returns at
    // once if n are already there. Spinning the event loop lets a client on the test's own thread
    // send its requests.
    return QTest::qWaitFor([&] { return requestCount() >= n; }, timeoutMs < 0 ? waitMs() : timeoutMs);
}

// ---- fixtures ----------------------------------------------------------------

QByteArray jsonFixture(const QString &fileName)
{
    QFile file(QStringLiteral(ZELVARA_TEST_DATA "/") + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "missing test fixture" << file.fileName();
        return {};
    }
    return file.readAll();
}

// A missing, empty or malformed file yields a document that is neither array nor object, and so a
// null value.
QJsonValue jsonFixtureValue(const QString &fileName)
{
    const QJsonDocument doc = QJsonDocument::fromJson(jsonFixture(fileName));
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return {};
}

} // namespace zt
