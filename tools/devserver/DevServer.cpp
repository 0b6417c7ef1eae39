/*
 * Turns HTTP requests on a loopback port into replies drawn from fixture files and in-memory
 * state. A live request goes through serve(), answer() and handle(), which finds the route, checks
 * the ticket, reads the fixture and calls the handler. With a world file open, answer() also
 * writes each successful change to the journal, and replayWorld() later feeds those changes
 * straight into handle() to rebuild the state. prepare() has to load the accounts before a replay
 * can resolve tickets, and openWorld() has to finish before serving starts. Where both locks are
 * needed, journalMutex_ is taken before mutex_, and mutex_ is not held when a handler is called.
 */
#include "DevServer.h"

#include "PasswordSeal.h"
#include "Pictures.h"
#include "RequestTape.h"
#include "WorldJournal.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cstdio>
#include <functional>
#include <optional>
#include <sys/socket.h>

namespace {

QString fromStd(const std::string &s)
{
    // The explicit length keeps zero bytes inside the string; bytes that are not valid UTF-8
    // become replacement characters.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string toStd(const QByteArray &b)
{
    // Built from pointer and length because a body may be an image, whose zero bytes would
    // otherwise end the string early.
    return std::string(b.constData(), size_t(b.size()));
}

// application/x-www-form-urlencoded, UTF-8, "+" for a blank.
void decodeForm(const QByteArray &text, QMap<QString, QString> &into)
{
    // Splitting comes before percent-decoding, so an encoded "%26" or "%3D" stays part of its key
    // or value.
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        // The first "=" divides the pair: "a=b=c" gives key "a" and value "b=c", and a bare "a"
        // gives an empty value.
        const int eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs turn into blanks before the percent-decoding, so "1%2B2+3" becomes "1+2 3";
        // the other order would lose the encoded plus.
        key.replace('+', ' ');
        value.replace('+', ' ');
        // insert() replaces an entry of the same key, so the last pair wins, and a form field wins
        // over a query item already in the map.
        into.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
}

// A request path as it may appear in the log: printable, bounded.
std::string loggable(const std::string &path)
{
    // Control characters, line breaks among them, become "?", so one request cannot spread over
    // several log lines. The cast to unsigned char lets UTF-8 bytes from 0x80 up through; as
    // negative chars they would count as below 0x20.
    std::string out;
    for (char c : path.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    // The limit counts bytes, not characters; with the dots the result is at most 203 bytes long.
    if (path.size() > 200)
        out += "...";
    return out;
}

// One line of the log; never a query, a body or a header.
void logLine(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Output to a pipe or file is buffered, so without the flush a line could show up long after
    // its event.
    std::fflush(stdout);
}

// `text` with each match of `pattern` replaced by what `with` makes of it.
QString replaced(const QString &text, const QRegularExpression &pattern,
                 const std::function<QString(const QRegularExpressionMatch &)> &with)
{
    // `last` is the offset in the original text just after the previous match. Each round copies
    // the stretch from there to the next match, then the replacement, which is not searched again.
    QString out;
    qsizetype last = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += with(m);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// The file and the two SQLite keeps beside it while it is open.
const QStringList kWorldSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

} // namespace

// ---- Requests and replies ---------------------------------------------------

const DevRequest::File *DevRequest::file(const QString &name) const
{
    // The first part of that name wins. The pointer leads into this request's own list, so it is
    // valid only while the request lives and `files` is unchanged.
    for (const File &f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

DevReply DevReply::json(const QJsonObject &object, int status)
{
    DevReply r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

// Wraps the content in the success envelope and leaves the HTTP status at 200.
DevReply DevReply::ok(const QJsonValue &content)
{
    return json(QJsonObject{{"Result", true}, {"Content", content}});
}

// The status is 200 unless the caller gives another, so an ordinary refusal shows in "Result" and
// not in the HTTP status.
DevReply DevReply::refuse(const QString &message, int errorType, int status)
{
    return json(
        QJsonObject{{"Result", false}, {"Content", QJsonObject{{"ErrorMessage", message}, {"ErrorType", errorType}}}},
        status);
}

// ---- The route table --------------------------------------------------------
//
// Each subsystem's routes live in routes/<Subsystem>Routes.cpp with their
// handlers; the table is their concatenation.

const QList<DevServer::Route> &DevServer::routes()
{
    // Built on the first call and constant from then on, which is why handle() can keep a pointer
    // to an entry. If two entries share method and path, the earlier one in this order is used.
    static const QList<Route> table = launchRoutes() + accountRoutes() + planMethodRoutes() + planRoutes()
                                      + planTodayRoutes() + shopRoutes() + bodyRoutes() + diaryRoutes()
                                      + discoverRoutes() + messageRoutes() + circleRoutes() + forumRoutes();
    return table;
}

QString DevServer::now()
{
    // The request's time: a replayed one's is the time it first came.
    return RequestTape::now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// ---- Server -----------------------------------------------------------------

DevServer::DevServer(const QString &fixturesDir, std::shared_ptr<const Pictures::Book> pictures)
    : fixturesDir_(fixturesDir), http_(std::make_unique<httplib::Server>()), samplePictures_(std::move(pictures))
{
    // The patterns take every path, so unknown paths and wrong verbs among these four are judged
    // by handle() with its own replies, not by the library.
    auto entry = [this](const httplib::Request &req, httplib::Response &res) { serve(req, res); };
    http_->Get(".*", entry);
    http_->Post(".*", entry);
    http_->Put(".*", entry);
    http_->Delete(".*", entry);
    // 4 MiB, or 4194304 bytes; the library refuses a larger body itself, before serve() sees it.
    http_->set_payload_max_length(4 * 1024 * 1024);
    // Short keep-alive so that stopping never waits long for an idle client.
    http_->set_keep_alive_timeout(1);
    // The library's default adds SO_REUSEPORT, which would let a second
    // devserver share the port and take half the requests; a taken port must
    // be an error instead.
    http_->set_socket_options([](socket_t sock) {
        // SO_REUSEADDR lets a restarted server bind again while old connections on the port are
        // still winding down.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

DevServer::~DevServer()
{
    // stop() only asks the serving loop to end. A thread inside run() must have returned before
    // the members are destroyed.
    stop();
}

// Stops at the first problem and puts it in *error, which must not be null. Every JSON fixture
// named by a route is parsed here, whereas an HTML one is only read.
bool DevServer::prepare(QString *error)
{
    if (!QDir(fixturesDir_).exists()) {
        *error = QStringLiteral("fixtures folder not found: %1").arg(fixturesDir_);
        return false;
    }
    // Routes answered by a handler alone have a null fixture and nothing to check.
    for (const Route &route : routes()) {
        if (!route.fixture)
            continue;
        // Fresh for each route, because fixture() takes any text already in it as a failure.
        QString problem;
        if (QString::fromLatin1(route.fixture).endsWith(QLatin1String(".html")))
            fixtureText(QString::fromLatin1(route.fixture), &problem);
        else if (const QJsonObject fx = fixture(QString::fromLatin1(route.fixture), &problem);
                 problem.isEmpty() && route.handler == &DevServer::diaryDay)
            problem = diaryFixtureProblem(fx);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    // People are loaded only once the accounts are in, so *error holds the first failure.
    return loadAccounts(error) && loadPeople(error);
}

int DevServer::bind(int port)
{
    // Loopback only: this server holds demo passwords and answers anyone.
    if (port == 0)
        port_ = http_->bind_to_any_port("127.0.0.1");
    else
        port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
    return port_;
}

bool DevServer::run()
{
    // Returns false at once when bind() was not called or gave -1. Otherwise it blocks its thread
    // until stop(), which therefore has to come from elsewhere.
    return port_ > 0 && http_->listen_after_bind();
}

void DevServer::stop()
{
    if (http_)
        http_->stop();
}

void DevServer::setPaymentPublicKey(const QByteArray &pem)
{
    // Requests run on the library's worker threads and check signatures under this same mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    paymentPublicKey_ = pem;
}

QString DevServer::baseUrl() const
{
    // The port is known only after bind(); an address built earlier would carry port 0, and one
    // built after a failed bind -1.
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

// Translates between the library's types and DevRequest and DevReply, so that the rest of the
// server needs no sockets. It may run on several threads at once.
void DevServer::serve(const httplib::Request &req, httplib::Response &res)
{
    DevRequest r;
    r.method = QByteArray::fromStdString(req.method);
    r.path = fromStd(req.path);
    // The library allows a key more than once; the map keeps the last value.
    for (const auto &[key, value] : req.params)
        r.params.insert(fromStd(key), fromStd(value));
    // rfind() at position 0 is a prefix test, so a header that goes on with "; charset=UTF-8"
    // still counts as a form.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
        decodeForm(QByteArray::fromStdString(req.body), r.params);
    // Multipart parts are kept as raw bytes in `files`; this loop adds nothing to `params`.
    for (const auto &[name, part] : req.files)
        r.files.append({fromStd(name), fromStd(part.filename), QByteArray::fromStdString(part.content_type),
                        QByteArray::fromStdString(part.content)});
    r.ticket = fromStd(req.get_header_value("Authorization"));

    const DevReply reply = answer(std::move(r));
    // Method and path only: queries and bodies carry passwords, headers
    // tickets. Written before the reply goes out, so it is never lost.
    const std::string time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
    std::printf("%s %s %s -> %d\n", time.c_str(), loggable(req.method).c_str(), loggable(req.path).c_str(),
                reply.status);
    std::fflush(stdout);

    res.status = reply.status;
    // State changes between two equal requests, so a client must not answer the second from its
    // cache.
    res.set_header("Cache-Control", "no-store");
    res.set_content(toStd(reply.body), reply.contentType.constData());
}

DevReply DevServer::answer(DevRequest r)
{
    // The time is fixed before any handling, so the whole request sees one instant, and the same
    // tape goes into the journal for replay. `playing` has to stay in scope until handle() is
    // done.
    RequestTape tape;
    tape.at = QDateTime::currentDateTime();
    RequestTape::Playing playing(tape, false);
    // Memory only: no copy and no journal lock, so requests run side by side with mutex_ alone
    // guarding the state. journal_ is read without a lock here, hence the rule that openWorld()
    // comes before serving.
    if (!journal_)
        return handle(std::move(r));
    // Reads share the lock and run together, but wait while a change is being made and written.
    if (!WorldJournal::mayChange(r)) {
        std::shared_lock<std::shared_mutex> lock(journalMutex_);
        return handle(std::move(r));
    }
    // What the file cannot keep did not happen: the world goes back to the
    // copy taken before, and the app is told the server failed (a 5xx, which
    // it shows as such), never that it was done.
    std::unique_lock<std::shared_mutex> lock(journalMutex_);
    // handle() consumes the request, yet append() needs it afterwards. Qt's containers share their
    // data, so the copy costs little.
    const DevRequest kept = r;
    // Taken under the exclusive lock, so no other live request can alter the world between this
    // copy and a restore. mutex_ must be free here: copyWorld() locks it, and it is not recursive.
    std::unique_ptr<WorldCopy> before = copyWorld();
    DevReply reply = handle(std::move(r));
    QString error;
    // The order of the tests matters: a refused request ends the condition before append(), so it
    // is never written to the file.
    if (!WorldJournal::succeeded(reply) || journal_->append(kept, tape, &error))
        return reply;
    // Reached only when the change succeeded in memory but could not be written.
    restoreWorld(std::move(*before));
    logLine(QStringLiteral("world: cannot keep %1 %2 (%3); not done")
                .arg(QString::fromLatin1(kept.method), kept.path, error));
    return DevReply::refuse(QStringLiteral("服务器无法保存这次更改，请稍后再试。"), 0, 500);
}

// copyWorld() fills this by position, so the member order here must match its initializer list.
// Swapping two neighbouring ints, such as nextAccountId and nextSocialId, would still compile and
// mix up the counters. A new member needs its place here, in copyWorld() and in restoreWorld().
struct DevServer::WorldCopy
{
    QHash<QString, QString> pictures;
    QList<Account> accounts;
    QHash<int, QJsonObject> people;
    int nextAccountId = 0;
    int nextSocialId = 0;
    int faceSerial = 0;
    QJsonArray orders;
    // The books are held by pointer, so each needs copyOf(); copying the pointer alone would let a
    // handler's changes reach the saved copy too.
    std::shared_ptr<DiaryBook> diary;
    int orderSerial = 0;
    int nextPlanId = 0;
    std::shared_ptr<MessageBook> messages;
    std::shared_ptr<CircleBook> circle;
    std::shared_ptr<ForumBook> forum;
    std::shared_ptr<OwnTaskBook> ownTasks;
};

std::unique_ptr<DevServer::WorldCopy> DevServer::copyWorld()
{
    // One lock over the whole copy, so that counters, accounts and books all belong to the same
    // moment.
    std::lock_guard<std::mutex> lock(mutex_);
    return std::make_unique<WorldCopy>(
        WorldCopy{pictures_, accounts_, people_, nextAccountId_, nextSocialId_, faceSerial_, orders_, copyOf(diary_),
                  orderSerial_, nextPlanId_, copyOf(messages_), copyOf(circle_), copyOf(forum_), copyOf(ownTasks_)});
}

// Moves the saved state back, which leaves `copy` spent. pictures_ returns to its old entries, but
// photo files on disk are not touched. Pointers into accounts_ or a book taken before this call
// are no longer valid.
void DevServer::restoreWorld(WorldCopy &&copy)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_ = std::move(copy.pictures);
    accounts_ = std::move(copy.accounts);
    people_ = std::move(copy.people);
    nextAccountId_ = copy.nextAccountId;
    nextSocialId_ = copy.nextSocialId;
    faceSerial_ = copy.faceSerial;
    orders_ = std::move(copy.orders);
    diary_ = std::move(copy.diary);
    orderSerial_ = copy.orderSerial;
    nextPlanId_ = copy.nextPlanId;
    messages_ = std::move(copy.messages);
    circle_ = std::move(copy.circle);
    forum_ = std::move(copy.forum);
    ownTasks_ = std::move(copy.ownTasks);
}

// Opens the journal, and if the file is unreadable clears it out of the way and tries once more.
// journal_ is assigned at the very end, so a failure at any step leaves the server without a
// journal.
bool DevServer::openWorld(const QString &path, bool fresh, QString *error)
{
    auto journal = std::make_unique<WorldJournal>();
    QString why;
    WorldJournal::Opened opened = journal->open(path, &why);
    if (opened == WorldJournal::Opened::Unreadable) {
        // Lets go of the file before it is renamed or removed below.
        journal.reset();
        // Forgotten when asked to; else kept for a look, never deleted: it
        // may hold days of her use.
        const QString aside = path + QStringLiteral(".unreadable-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // The suffix goes after the new name, as in "world.db.unreadable-TIME-wal", so the
        // set-aside files still belong together by name. A companion file that does not exist is
        // skipped.
        for (const QString &suffix : kWorldSuffixes)
            if (QFileInfo::exists(path + suffix)
                && !(fresh ? QFile::remove(path + suffix) : QFile::rename(path + suffix, aside + suffix))) {
                *error = QStringLiteral("%1 cannot be read (%2) nor set aside").arg(path, why);
                return false;
            }
        // Queued, not printed; replayWorld() logs the notes.
        if (!fresh)
            worldNotes_ << QStringLiteral("world: %1 cannot be read (%2); kept as %3, starting from the fixtures")
                               .arg(path, why, aside);
        journal = std::make_unique<WorldJournal>();
        opened = journal->open(path, &why);
    }
    // Each step runs only while the state is still Ready and turns it to Failed on error, so the
    // one check below reports them all with the reason in `why`.
    if (opened == WorldJournal::Opened::Ready && fresh && !journal->clear(&why))
        opened = WorldJournal::Opened::Failed;
    if (opened == WorldJournal::Opened::Ready && !usePhotoFolder(photoFolderOf(path), fresh, &why))
        opened = WorldJournal::Opened::Failed;
    if (opened != WorldJournal::Opened::Ready) {
        *error = QStringLiteral("cannot keep the world in %1: %2").arg(path, why);
        return false;
    }
    if (fresh)
        worldNotes_ << QStringLiteral("world: starting afresh from the fixtures in %1").arg(path);
    // worldStart_ comes from the journal, so {{START-N}} times stay the same over restarts on one
    // file.
    std::unique_lock<std::shared_mutex> lock(journalMutex_);
    worldStart_ = journal->start();
    journal_ = std::move(journal);
    return true;
}

// Rebuilds the state by running the kept requests again in the journal's order. They go to
// handle() and not to answer(), which would write them a second time and wait for the lock already
// held here.
void DevServer::replayWorld()
{
    std::unique_lock<std::shared_mutex> lock(journalMutex_);
    if (!journal_)
        return;
    for (const QString &note : std::as_const(worldNotes_))
        logLine(note);
    int applied = 0;
    QStringList skipped;
    QString error;
    const bool whole = journal_->replay(
        [this, &applied, &skipped](WorldJournal::Change &&change) {
            // Worded before handle() takes the request away by move.
            const QString what = QStringLiteral("change %1 (%2 %3)")
                                     .arg(change.seq)
                                     .arg(QString::fromLatin1(change.request.method), change.request.path);
            // Puts the recorded tape in force for this one change, so now() gives the time of the
            // original request.
            RequestTape::Playing playing(change.tape, true);
            const DevReply reply = handle(std::move(change.request));
            if (WorldJournal::succeeded(reply)) {
                ++applied;
                return;
            }
            // A body that is not JSON, or has no message, ends as an empty string, and the note
            // then shows the status alone.
            const QString message = QJsonDocument::fromJson(reply.body)
                                        .object()
                                        .value("Content")
                                        .toObject()
                                        .value("ErrorMessage")
                                        .toString();
            skipped << QStringLiteral("%1 no longer applies (%2%3); skipped")
                           .arg(what)
                           .arg(reply.status)
                           .arg(message.isEmpty() ? QString() : QStringLiteral(" ") + message);
        },
        &skipped, &error);
    // `skipped` was also handed to replay(), so these lines and the count below can include
    // entries from the journal itself.
    for (const QString &line : std::as_const(skipped))
        logLine(QStringLiteral("world: ") + line);
    if (!whole)
        logLine(QStringLiteral("world: the rest of the file cannot be read (%1)").arg(error));
    logLine(QStringLiteral("world: %1 changes replayed (%2 skipped)").arg(applied).arg(skipped.size()));
}

// Shared by live and replayed requests. The order is fixed: pictures, route, ticket, fixture,
// handler; a request refused at one step does not reach the next.
DevReply DevServer::handle(DevRequest r)
{
    // Pictures have no route and need no ticket.
    if (r.path.startsWith(QLatin1String("/images/"))) {
        if (r.method != "GET")
            return DevReply::refuse(QStringLiteral("不支持的请求方法。"), 0, 405);
        return picture(r.path);
    }

    // Paths are compared before methods: a path listed only for GET but asked with PUT leaves
    // `match` null and `pathKnown` true, which gives the 405.
    const Route *match = nullptr;
    bool pathKnown = false;
    for (const Route &route : routes()) {
        if (r.path != QLatin1String(route.path))
            continue;
        pathKnown = true;
        if (r.method == route.method) {
            match = &route;
            break;
        }
    }
    // The real servers are ASP.NET-style: an unknown path is a 404 and a known
    // path with another verb a 405, both before any envelope logic.
    if (!match && pathKnown)
        return DevReply::refuse(QStringLiteral("不支持的请求方法：%1 %2").arg(QString::fromLatin1(r.method), r.path), 0,
                                405);
    if (!match)
        return DevReply::refuse(
            QStringLiteral("开发服务器没有这个接口：%1 %2").arg(QString::fromLatin1(r.method), r.path), 0, 404);

    if (match->access == Route::Ticket) {
        // Held just for the lookup, since handlers lock mutex_ themselves. Only the id is carried
        // on, because the account's address may change once the lock is gone.
        std::lock_guard<std::mutex> lock(mutex_);
        const Account *owner = accountByTicket(r.ticket);
        if (!owner)
            return DevReply::refuse(QStringLiteral("您的登录已失效，请重新登录。"), 1);
        r.userId = owner->id;
    }

    QJsonObject fx;
    // An HTML fixture is the complete answer, so a handler on such a route would not be called.
    if (match->fixture) {
        const QString name = QString::fromLatin1(match->fixture);
        QString error;
        if (name.endsWith(QLatin1String(".html"))) {
            DevReply page;
            page.contentType = "text/html; charset=utf-8";
            page.body = fixtureText(name, &error);
            return error.isEmpty() ? page : DevReply::refuse(error, 0, 500);
        }
        // userId is set on ticket routes alone; an open route reads the shared fixture even if a
        // ticket was sent.
        fx = r.userId ? userFixture(r.userId, name, &error) : fixture(name, &error);
        if (!error.isEmpty())
            return DevReply::refuse(error, 0, 500);
    }
    // A route with neither handler nor fixture answers "{}".
    if (!match->handler)
        return DevReply::json(fx);
    return (this->*(match->handler))(r, fx);
}

// Uploaded pictures come before the samples. When readPhoto() yields nothing, a sample at the same
// path is tried, and only then is the answer a 404.
DevReply DevServer::picture(const QString &path) const
{
    // The path is only a key of the pictures uploaded in this world or
    // described in the fixtures.
    std::optional<QByteArray> body;
    QString kept;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (const auto found = pictures_.constFind(path); found != pictures_.constEnd())
            kept = found.value();
    }
    // Read outside the world's lock: a photo's disk read holds up no request.
    if (!kept.isEmpty())
        body = readPhoto(kept);
    // Drawn outside the world's lock: a first drawing holds up no request.
    if (!body && samplePictures_ && samplePictures_->contains(path))
        body = samplePictures_->png(path);
    if (!body)
        return DevReply::refuse(QStringLiteral("没有这张图片。"), 0, 404);
    DevReply r;
    // The type follows the requested path's suffix, not the bytes: ".jpg" is JPEG and anything
    // else PNG.
    r.contentType = path.endsWith(QLatin1String(".jpg")) ? "image/jpeg" : "image/png";
    r.body = *body;
    return r;
}

// ---- Fixtures and accounts --------------------------------------------------

QByteArray DevServer::fixtureText(const QString &name, QString *error) const
{
    // Read from disk on every call, so an edited fixture takes effect without a restart. *error is
    // written on failure only, and callers test it for emptiness.
    QFile file(fixturesDir_ + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: %1").arg(name);
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // Placeholders are filled in on the raw text, before any JSON parsing, so they work in HTML
    // pages as well.
    text.replace(QLatin1String("{{BASE}}"), baseUrl());
    // {{DAY+N}} / {{DAY-N}}: today moved by N days, "yyyy-MM-dd", so plans
    // and posts stay current whatever day the server runs.
    static const QRegularExpression day(QStringLiteral("\\{\\{DAY([+-]\\d+)\\}\\}"));
    // The real today, replayed or not: the fixtures' world moves with it.
    const QDate today = QDate::currentDate();
    // The captured number keeps its sign: {{DAY-3}} is three days ago and {{DAY+7}} a week ahead.
    text = replaced(text, day, [&today](const QRegularExpressionMatch &m) {
        return today.addDays(m.captured(1).toInt()).toString(QStringLiteral("yyyy-MM-dd"));
    });
    // {{START-N}}: the world's start moved back N minutes, a whole time, for
    // what happened earlier today (a like, a message): never later than now.
    static const QRegularExpression start(QStringLiteral("\\{\\{START-(\\d{1,6})\\}\\}"));
    // With a start of 10:15:00, {{START-90}} becomes 08:45:00 of that day. The pattern takes at
    // most six digits, and a longer number stays in the text as it is.
    text = replaced(text, start, [this](const QRegularExpressionMatch &m) {
        return worldStart_.addSecs(-60 * m.captured(1).toLongLong()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    });
    return text.toUtf8();
}

// *error must be empty on entry, since leftover text would be taken for a failed read and give an
// empty object.
QJsonObject DevServer::fixture(const QString &name, QString *error) const
{
    const QByteArray text = fixtureText(name, error);
    if (!error->isEmpty())
        return {};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (!doc.isObject()) {
        *error = QStringLiteral("fixture %1 is not a JSON object: %2 at %3")
                     .arg(name, parse.errorString())
                     .arg(parse.offset);
        return {};
    }
    return doc.object();
}

QJsonObject DevServer::userFixture(int userId, const QString &name, QString *error)
{
    QString folder;
    {
        // Only the folder's name is copied under the lock; the file is looked for and read after
        // it is released.
        std::lock_guard<std::mutex> lock(mutex_);
        if (const Account *a = accountById(userId))
            folder = a->planFixtures;
    }
    // For folder "a/b" and name "X.json" this is "a/b/X.json". An account without a folder, or
    // without that file in it, gets the shared fixture.
    const QString own = folder + QLatin1Char('/') + name;
    if (!folder.isEmpty() && QFileInfo::exists(fixturesDir_ + QLatin1Char('/') + own))
        return fixture(own, error);
    return fixture(name, error);
}

// The folder is a plain path under fixtures/ and every JSON file in it
// parses, so a broken one stops the start as a shared fixture does.
QString DevServer::planFolderProblem(const QString &folder) const
{
    // Dots and a leading slash are not allowed, so neither "../x" nor an absolute path is
    // accepted.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*$"));
    const QDir dir(fixturesDir_ + QLatin1Char('/') + folder);
    if (!name.match(folder).hasMatch() || !dir.exists())
        return QStringLiteral("accounts.json: plan folder not found: %1").arg(folder);
    QString problem;
    // Looks at the folder itself and not its subfolders. After the first problem the other files
    // are passed over, so that message is the one returned.
    for (const QString &file : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
        if (problem.isEmpty())
            fixture(folder + QLatin1Char('/') + file, &problem);
    return problem;
}

// Fills a local list and stores it only when every account has passed, so a failure leaves
// accounts_ as it was. The file is parsed directly, without fixtureText(), so placeholders in it
// are not filled in.
bool DevServer::loadAccounts(QString *error)
{
    QFile file(fixturesDir_ + QStringLiteral("/accounts.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("fixture missing: accounts.json");
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray()) {
        *error = QStringLiteral("accounts.json is not a JSON array");
        return false;
    }
    static const QRegularExpression fixtureName(QStringLiteral("^[A-Za-z0-9_]+\\.json$"));
    QList<Account> accounts;
    // The demo accounts' passwords are printed in the README: accounts of
    // one such password share its seal, made once (a seal costs a second
    // under the sanitizers, and every test's server starts here).
    QHash<QString, QString> seals;
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject o = item.toObject();
        Account a;
        a.id = o.value("Id").toInt();
        a.username = o.value("Username").toString();
        const QString password = o.value("Password").toString();
        // The plain password serves only as a key of this local map; the account receives the
        // seal.
        auto seal = seals.constFind(password);
        if (seal == seals.constEnd())
            seal = seals.insert(password, PasswordSeal::seal(password));
        a.password = seal.value();
        a.email = o.value("Email").toString();
        a.ticket = o.value("Ticket").toString();
        a.stateFixture = o.value("UserState").toString();
        a.planFixtures = o.value("PlanFixtures").toString();
        a.weightFixture = o.value("Weights").toString();
        a.joinDatetime = o.value("JoinDatetime").toString();
        a.sex = o.value("Sex").toString();
        a.birthday = o.value("Birthday").toString();
        a.area1 = o.value("Area1").toString();
        a.area2 = o.value("Area2").toString();
        a.height = o.value("Height").toDouble();
        a.weight = o.value("Weight").toDouble();
        for (const QJsonValue &s : o.value("Socials").toArray()) {
            const QJsonObject so = s.toObject();
            a.socials.append({so.value("Id").toInt(), so.value("UsId").toString(), so.value("PlatformName").toString(),
                              so.value("Datetime").toString()});
        }
        // Missing or mistyped keys read as 0 or an empty string above, so this check catches them
        // too.
        if (a.id <= 0 || a.username.isEmpty() || a.ticket.isEmpty() || !fixtureName.match(a.stateFixture).hasMatch()) {
            *error = QStringLiteral("accounts.json: an account needs Id, Username, Ticket and UserState");
            return false;
        }
        QString problem;
        fixture(a.stateFixture, &problem);
        if (problem.isEmpty() && !a.planFixtures.isEmpty())
            problem = planFolderProblem(a.planFixtures);
        // Unlike fixtureName this allows subfolders: "a/b.json" passes here but would be refused
        // as a UserState.
        static const QRegularExpression weightsName(QStringLiteral("^[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*\\.json$"));
        if (problem.isEmpty() && !a.weightFixture.isEmpty()) {
            if (weightsName.match(a.weightFixture).hasMatch())
                fixture(a.weightFixture, &problem);
            else
                problem = QStringLiteral("accounts.json: weights fixture not found: %1").arg(a.weightFixture);
        }
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
        accounts.append(a);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_ = accounts;
    return true;
}

// Gives the ids in account order, not in the order of the mentions, each at most once. It reads
// accounts_ without locking, so the caller must hold mutex_.
QList<int> DevServer::mentionedAccounts(const QString &text, int author)
{
    QList<int> ids;
    for (const Account &a : accounts_)
        if (a.id != author && text.contains(QLatin1Char('@') + a.username) && !ids.contains(a.id))
            ids.append(a.id);
    return ids;
}

// Like the lookups below, returns a pointer into accounts_, or null. The caller holds mutex_ and
// must drop the pointer before unlocking or adding an account, which may move the list. The
// non-const loop detaches a list shared with a WorldCopy, so writes through the pointer do not
// reach the saved copy.
DevServer::Account *DevServer::accountById(int id)
{
    for (Account &a : accounts_)
        if (a.id == id)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountByTicket(const QString &ticket)
{
    // A request without "Authorization" has an empty ticket, which must not match an account whose
    // ticket is empty.
    if (ticket.isEmpty())
        return nullptr;
    for (Account &a : accounts_)
        if (a.ticket == ticket)
            return &a;
    return nullptr;
}

// The name must match exactly, upper and lower case included.
DevServer::Account *DevServer::accountByName(const QString &username)
{
    for (Account &a : accounts_)
        if (a.username == username)
            return &a;
    return nullptr;
}

DevServer::Account *DevServer::accountByEmail(const QString &email)
{
    // Accounts without an address are skipped, so an empty `email` finds nobody.
    for (Account &a : accounts_)
        if (!a.email.isEmpty() && a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// Both parts must agree, because an id means something only within its platform.
DevServer::Account *DevServer::accountBySocial(const QString &usId, const QString &platformName)
{
    for (Account &a : accounts_)
        for (const Social &s : a.socials)
            if (s.usId == usId && s.platformName == platformName)
                return &a;
    return nullptr;
}
