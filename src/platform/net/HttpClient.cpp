#include "HttpClient.h"

#include "AppNetwork.h"
#include "platform/sys/HandOff.h"

#include "BodyReader.h"
#include "JsonBody.h"
#include "NetworkActivity.h"
#include "PendingReplies.h"
#include "ReplyFailure.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslError>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <deque>
#include <optional>
#include <memory>

Q_LOGGING_CATEGORY(lcNet, "zelvara.net", QtInfoMsg)

namespace net {

namespace {

// As many as the network layer runs per host; the rest wait in our queue,
// where they can still be cancelled.
constexpr int kMaxRunning = 6;

enum class Verb { Get, Post, Put, Delete, Multipart, Data };

const char *verbName(Verb verb)
{
    switch (verb) {
    case Verb::Get:
    case Verb::Data:
        return "GET";
    case Verb::Post:
    case Verb::Multipart:
        return "POST";
    case Verb::Put:
        return "PUT";
    case Verb::Delete:
        return "DELETE";
    }
    return "GET";
}

// Header values come partly from outside (the login ticket): a line break
// would let them smuggle further headers into the request.
QByteArray headerSafe(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', "").replace('\n', "");
    return bytes;
}

// Quoted-string content of a Content-Disposition parameter.
QByteArray dispositionSafe(const QString &text)
{
    QByteArray bytes = headerSafe(text);
    bytes.replace('"', "%22");
    return bytes;
}

QByteArray valueText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QByteArray::number(value.toULongLong());
    default:
        // Doubles and floats in their shortest exact form, dates as ISO text.
        return value.toString().toUtf8();
    }
}

void encodePair(QByteArray &out, const QByteArray &key, const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList || value.metaType().id() == QMetaType::QStringList) {
        for (const QVariant &item : value.toList())
            encodePair(out, key, item);
        return;
    }
    if (value.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            encodePair(out, key + '[' + it.key().toUtf8() + ']', it.value());
        return;
    }
    if (!out.isEmpty())
        out += '&';
    out += key.toPercentEncoding();
    // A null value stands for "the key alone", as form encoders commonly do.
    if (!value.isValid() || value.isNull())
        return;
    out += '=';
    out += valueText(value).toPercentEncoding();
}

bool isJsonContentType(const QByteArray &header)
{
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

QString transportDescription(int code)
{
    switch (code) {
    case URLErrorTimedOut:
        return QStringLiteral("The request timed out.");
    case URLErrorCannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case URLErrorCannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case URLErrorNetworkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case URLErrorNotConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case URLErrorSecureConnectionFailed:
    case URLErrorServerCertificateUntrusted:
        return QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made.");
    case URLErrorUnsupportedURL:
        return QStringLiteral("unsupported URL");
    case URLErrorHTTPTooManyRedirects:
        return QStringLiteral("too many HTTP redirects");
    case URLErrorCancelled:
        return QStringLiteral("cancelled");
    default:
        return QStringLiteral("An unknown error occurred.");
    }
}

int transportCode(QNetworkReply::NetworkError error, bool timedOut)
{
    if (timedOut)
        return URLErrorTimedOut;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return URLErrorCannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return URLErrorNetworkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return URLErrorCannotFindHost;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return URLErrorTimedOut;
    case QNetworkReply::OperationCanceledError:
        return URLErrorCancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return URLErrorSecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return URLErrorNotConnectedToInternet;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return URLErrorHTTPTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return URLErrorUnsupportedURL;
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return URLErrorBadServerResponse;
    default:
        return URLErrorUnknown;
    }
}

Error transportError(int code)
{
    return Error(kURLErrorDomain, code, {{QStringLiteral("NSLocalizedDescription"), transportDescription(code)}});
}

Error serializationError(int status, const QString &description)
{
    return Error(kSerializationErrorDomain, status, {{QStringLiteral("NSLocalizedDescription"), description}});
}

// Only http and https, and for calls that carry the client's headers only
// the origin they were sent to, so the ticket never travels elsewhere.
// Returns 0 when the redirect may be followed, else the error code.
int refusedRedirectCode(const QUrl &from, const QUrl &to, bool sameOriginOnly)
{
    const QString scheme = to.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return URLErrorUnsupportedURL;
    const bool sameOrigin = scheme == from.scheme().toLower()
                            && to.host().compare(from.host(), Qt::CaseInsensitive) == 0
                            && to.port(scheme == QLatin1String("https") ? 443 : 80)
                                   == from.port(from.scheme().toLower() == QLatin1String("https") ? 443 : 80);
    return sameOriginOnly && !sameOrigin ? URLErrorBadServerResponse : 0;
}

} // namespace

struct Operation
{
    Verb verb = Verb::Get;
    QNetworkRequest request;
    QByteArray body;
    QList<FormPart> parts;
    QVariantMap fields; // multipart plain fields
    platform::Guard context;
    Success success;
    DataSuccess dataSuccess;
    Failure failure;

    QNetworkReply *reply = nullptr;
    // Takes the body in as it comes; a child of the reply.
    QPointer<BodyReader> reader;
    QTimer *timer = nullptr;
    bool timedOut = false;
    bool certificateRejected = false;
    // Set when the reply was cut off for passing the size limit.
    bool tooLarge = false;
    // The transport error of a redirect that was not followed, or 0.
    int refusedRedirect = 0;
    // Counted in NetworkActivity from sending until the reply is over.
    bool onWire = false;
    // Order of queueing, to tell what the queue was already offered.
    quint64 serial = 0;

    ~Operation() { endActivity(); }

    void beginActivity()
    {
        onWire = true;
        NetworkActivity::instance()->begin();
    }
    void endActivity()
    {
        if (!onWire)
            return;
        onWire = false;
        NetworkActivity::instance()->end();
    }

    // 0 when a redirect to this address may be followed, else the error.
    // Compared with the address first asked, whatever hops came between.
    int redirectCode(const QUrl &to) const
    {
        // Picture downloads carry no headers and may come from any web host.
        const bool sameOriginOnly = verb != Verb::Data;
        return refusedRedirectCode(request.url(), request.url().resolved(to), sameOriginOnly);
    }

    // The context is gone: nobody may be called back.
    bool orphaned() const { return !context.alive(); }
    void releasePending()
    {
        // A destroyed context was already forgotten by PendingReplies.
        if (QObject *object = context.object())
            PendingReplies::instance()->remove(object);
    }
};

using OperationPtr = std::shared_ptr<Operation>;

class HttpClient::Private
{
public:
    HttpClient *q = nullptr;
    QUrl base;
    QList<QPair<QString, QByteArray>> headers;
    Limits limits;
    QNetworkAccessManager *manager = nullptr;
    std::deque<OperationPtr> queue;
    QList<OperationPtr> running;
    bool pumpScheduled = false;
    quint64 lastSerial = 0;
    // Everything queued up to this serial has had its turn at the network.
    quint64 offeredThrough = 0;

    int headerIndex(const QString &name) const
    {
        for (int i = 0; i < headers.size(); ++i)
            if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void enqueue(const OperationPtr &op)
    {
        if (QObject *object = op->context.object())
            PendingReplies::instance()->add(object);
        op->serial = ++lastSerial;
        queue.push_back(op);
        schedulePump();
    }

    void schedulePump()
    {
        if (pumpScheduled)
            return;
        pumpScheduled = true;
        QMetaObject::invokeMethod(
            q,
            [this] {
                pumpScheduled = false;
                pump();
            },
            Qt::QueuedConnection);
    }

    void pump()
    {
        offeredThrough = lastSerial;
        while (running.size() < kMaxRunning && !queue.empty()) {
            OperationPtr op = queue.front();
            queue.pop_front();
            // Nobody would hear the answer; a dead screen's request is not sent.
            if (op->orphaned())
                continue;
            send(op);
        }
    }

    void send(const OperationPtr &op)
    {
        op->request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QVariant::fromValue(QNetworkRequest::UserVerifiedRedirectPolicy));
        QNetworkReply *reply = nullptr;
        switch (op->verb) {
        case Verb::Get:
        case Verb::Data:
            reply = manager->get(op->request);
            break;
        case Verb::Delete:
            reply = manager->deleteResource(op->request);
            break;
        case Verb::Post:
            reply = manager->post(op->request, op->body);
            break;
        case Verb::Put:
            reply = manager->put(op->request, op->body);
            break;
        case Verb::Multipart: {
            QHttpMultiPart *multi = buildMultipart(op->fields, op->parts);
            reply = manager->post(op->request, multi);
            multi->setParent(reply);
            break;
        }
        }
        op->reply = reply;
        running.append(op);

        // The time-out counts from the last sign of progress, so a long
        // upload on a slow link is not cut while it is still moving.
        op->timer = new QTimer(reply);
        op->timer->setSingleShot(true);
        op->timer->setInterval(limits.idleTimeoutMs);
        std::weak_ptr<Operation> weak = op;
        watchDeadline(op);
        watchSize(op);
        watchRedirects(op);
        QObject::connect(op->timer, &QTimer::timeout, reply, [weak] {
            if (auto o = weak.lock(); o && !o->reply->isFinished()) {
                o->timedOut = true;
                abortReply(*o->reply);
            }
        });
        auto restart = [weak] {
            if (auto o = weak.lock())
                o->timer->start();
        };
        QObject::connect(reply, &QNetworkReply::uploadProgress, op->timer, restart);
        QObject::connect(reply, &QNetworkReply::downloadProgress, op->timer, restart);
        // Certificate problems are only noted, never ignored: the handshake
        // fails as the system's checks decide.
        QObject::connect(reply, &QNetworkReply::sslErrors, q, [weak] {
            if (auto o = weak.lock())
                o->certificateRejected = true;
        });
        const qint64 limit = bodyLimit(*op);
        op->reader = BodyReader::read(reply, limit, [this, weak](QByteArray body, bool tooLarge) {
            if (auto o = weak.lock())
                finished(o, std::move(body), tooLarge);
        });
        op->timer->start();
        op->beginActivity();
    }

    // The most a reply's body may hold: a picture's bound, or a JSON reply's.
    qint64 bodyLimit(const Operation &op) const
    {
        return op.verb == Verb::Data ? limits.maxDataBytes : limits.maxJsonBytes;
    }

    // However steadily bytes arrive, the request ends by its deadline.
    void watchDeadline(const OperationPtr &op)
    {
        const int ms = op->verb == Verb::Multipart ? limits.uploadDeadlineMs : limits.deadlineMs;
        std::weak_ptr<Operation> weak = op;
        QTimer::singleShot(ms, op->reply, [weak] {
            // A reply over on the wire, its body still being joined, is in time.
            if (auto o = weak.lock(); o && !o->reply->isFinished()) {
                o->timedOut = true;
                abortReply(*o->reply);
            }
        });
    }

    // Cut off as soon as the announced or the received size passes the
    // limit, so an endless body is never held in memory.
    void watchSize(const OperationPtr &op)
    {
        const qint64 limit = bodyLimit(*op);
        std::weak_ptr<Operation> weak = op;
        auto check = [weak, limit](qint64 size) {
            auto o = weak.lock();
            if (!o || o->tooLarge || size <= limit)
                return;
            o->tooLarge = true;
            abortReply(*o->reply);
        };
        QNetworkReply *reply = op->reply;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid())
                check(length.toLongLong());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [check](qint64 received, qint64) { check(received); });
    }

    // Each redirect is checked before it is followed; a refused one ends the
    // request as a transport failure.
    void watchRedirects(const OperationPtr &op)
    {
        // Picture downloads carry no headers and may come from any web host.
        std::weak_ptr<Operation> weak = op;
        QNetworkReply *reply = op->reply;
        QObject::connect(reply, &QNetworkReply::redirected, reply, [weak, reply](const QUrl &to) {
            auto o = weak.lock();
            if (!o)
                return;
            const int code = o->redirectCode(to);
            if (code == 0) {
                emit reply->redirectAllowed();
                return;
            }
            qCInfo(lcNet) << "redirect refused:" << o->request.url().path() << "to another origin or scheme";
            o->refusedRedirect = code;
            abortReply(*reply);
        });
    }

    static QHttpMultiPart *buildMultipart(const QVariantMap &fields, const QList<FormPart> &parts)
    {
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto append
            = [multi](const QString &name, const QString &fileName, const QString &mime, const QByteArray &data) {
                  QHttpPart part;
                  QByteArray disposition = "form-data; name=\"" + dispositionSafe(name) + '"';
                  if (!fileName.isEmpty())
                      disposition += "; filename=\"" + dispositionSafe(fileName) + '"';
                  part.setRawHeader("Content-Disposition", disposition);
                  QString type = mime;
                  if (type.isEmpty() && !fileName.isEmpty())
                      type = QStringLiteral("application/octet-stream");
                  if (!type.isEmpty())
                      part.setRawHeader("Content-Type", headerSafe(type));
                  part.setBody(data);
                  multi->append(part);
              };
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            append(it.key(), {}, {}, valueText(it.value()));
        for (const FormPart &p : parts)
            append(p.name, p.fileName, p.mimeType, p.data);
        return multi;
    }

    // The reply ended and its body was taken in as it came (see BodyReader).
    void finished(const OperationPtr &op, QByteArray body, bool bodyTooLarge)
    {
        // Over on the wire, whatever the callbacks do next.
        op->endActivity();
        op->timer->stop();
        const qint64 limit = bodyLimit(*op);
        // A reply cut short is a lost connection whatever the network layer
        // called it, and nothing of it is read.
        PackedBody packed = receivePackedBody(*op->reply, limit, std::move(body));
        op->tooLarge = op->tooLarge || bodyTooLarge;
        if (op->verb != Verb::Data || !packed.gzipped) {
            complete(op, unpack(std::move(packed)));
            return;
        }
        // A picture sent gzip-encoded may unpack to megabytes, written into
        // fresh memory: that happens in a worker. Still counted as running.
        // The worker writes the body where the hand-off covers it, not into
        // the future's result, which is stored after the work has returned.
        auto *watcher = new QFutureWatcher<void>(op->reply);
        auto unpacked = std::make_shared<ReceivedBody>();
        std::weak_ptr<Operation> weak = op;
        QObject::connect(watcher, &QFutureWatcherBase::finished, q, sys::handedOff([this, weak, unpacked] {
                             if (auto o = weak.lock())
                                 complete(o, std::move(*unpacked));
                         }));
        watcher->setFuture(QtConcurrent::run(sys::handedOff(
            [unpacked, packed = std::move(packed)]() mutable { *unpacked = unpack(std::move(packed)); })));
    }

    void complete(const OperationPtr &op, ReceivedBody received)
    {
        running.removeOne(op);
        QNetworkReply *reply = op->reply;
        reply->disconnect(q);
        reply->deleteLater();

        Error error;
        QJsonValue json;
        QByteArray data;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const qint64 limit = bodyLimit(*op);
        const QNetworkReply::NetworkError netError = received.failure;
        // A redirect the network layer stopped at by itself (another scheme)
        // is refused as well.
        const int statusCode = statusAttribute.toInt();
        if (op->refusedRedirect == 0 && !op->timedOut && statusCode >= 300 && statusCode < 400
            && reply->hasRawHeader("Location"))
            op->refusedRedirect = op->redirectCode(QUrl::fromEncoded(reply->rawHeader("Location")));
        // A reply in a coding this side cannot read came whole: the server
        // answered, and asking again would get the same.
        const bool unreadable = received.unreadableCoding && !op->timedOut && op->refusedRedirect == 0;
        const bool transport
            = op->timedOut || op->refusedRedirect != 0 || (netError != QNetworkReply::NoError && !unreadable);
        if (op->tooLarge || received.tooLarge) {
            error = serializationError(statusAttribute.toInt(),
                                       QStringLiteral("The reply is larger than %1 bytes").arg(limit));
        } else if (unreadable) {
            error = serializationError(statusCode, QStringLiteral("The reply's content coding cannot be read"));
        } else if (transport) {
            int code = op->refusedRedirect != 0 ? op->refusedRedirect : transportCode(netError, op->timedOut);
            if (code == URLErrorSecureConnectionFailed && op->certificateRejected)
                code = URLErrorServerCertificateUntrusted;
            error = transportError(code);
        } else {
            const int status = statusAttribute.toInt();
            data = std::move(received.data);
            if (status < 200 || status > 299) {
                error = serializationError(status, QStringLiteral("Request failed: status %1").arg(status));
            } else if (op->verb != Verb::Data) {
                const QByteArray type = reply->rawHeader("Content-Type");
                if (!isJsonContentType(type))
                    error = serializationError(status, QStringLiteral("Request failed: unacceptable content-type"));
                else if (!JsonBody::parse(data, json))
                    error = serializationError(status, QStringLiteral("The reply is not valid JSON"));
            }
        }
        if (error)
            qCDebug(lcNet) << verbName(op->verb) << op->request.url().path() << "failed:" << error.domain << error.code;

        // Deliver, then let go of the context's count, so a screen kept alive
        // for this reply sees it before it may be deleted.
        // A callback may delete this client; nothing of it is touched after.
        QPointer<HttpClient> self(q);
        if (!op->orphaned()) {
            if (error) {
                if (op->failure)
                    op->failure(error);
            } else if (op->verb == Verb::Data) {
                if (op->dataSuccess)
                    op->dataSuccess(data);
            } else if (op->success) {
                op->success(json);
            }
            op->releasePending();
        }
        // A long reply's tree takes tens of milliseconds to free; that
        // happens away from the screen, which has rows to paint.
        if (data.size() >= JsonBody::kLongBytes && (json.isArray() || json.isObject()))
            QThreadPool::globalInstance()->start(
                sys::handedOff([tree = std::move(json)]() mutable { tree = QJsonValue(); }));
        if (self)
            schedulePump();
    }

    QNetworkRequest makeRequest(const QUrl &url, bool withHeaders) const
    {
        QNetworkRequest request(url);
        if (withHeaders)
            for (const auto &h : headers)
                request.setRawHeader(h.first.toUtf8(), h.second);
        askForEncodedBody(request);
        return request;
    }

    void call(Verb verb, const QString &path, const QVariantMap &parameters, QObject *context, Success success,
              Failure failure)
    {
        const bool inQuery = verb == Verb::Get || verb == Verb::Delete;
        const bool hasBody = verb == Verb::Post || verb == Verb::Put;
        call(verb, q->urlForPath(path, inQuery ? parameters : QVariantMap()),
             hasBody ? std::optional<QByteArray>(formEncode(parameters)) : std::nullopt, context, std::move(success),
             std::move(failure));
    }

    // `body`: a form-encoded body, none for a call without one.
    void call(Verb verb, const QUrl &url, const std::optional<QByteArray> &body, QObject *context, Success success,
              Failure failure)
    {
        auto op = std::make_shared<Operation>();
        op->verb = verb;
        op->request = makeRequest(url, true);
        if (body) {
            op->request.setHeader(QNetworkRequest::ContentTypeHeader,
                                  QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
            op->body = *body;
        }
        op->context = platform::Guard(context);
        op->success = std::move(success);
        op->failure = std::move(failure);
        enqueue(op);
    }
};

HttpClient::HttpClient(const QUrl &baseUrl, QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->q = this;
    d->base = baseUrl;
    d->limits = Limits::configured();
    d->manager = new QNetworkAccessManager(this);
}

HttpClient::~HttpClient()
{
    // Nobody is called back any more; screens waiting on these replies
    // must not wait forever.
    for (const OperationPtr &op : d->queue)
        op->releasePending();
    const QList<OperationPtr> running = d->running;
    d->running.clear();
    for (const OperationPtr &op : running) {
        op->reply->disconnect(this);
        // The abort reports progress; the idle timer must not start again
        // (at exit the thread has no event loop left to run it).
        if (op->timer)
            op->reply->disconnect(op->timer);
        if (op->reader)
            op->reader->forget();
        abortReply(*op->reply);
        op->endActivity();
        op->releasePending();
    }
}

QUrl HttpClient::baseUrl() const
{
    return d->base;
}

void HttpClient::setDefaultHeader(const QString &name, const QString &value)
{
    const int i = d->headerIndex(name);
    if (i >= 0)
        d->headers[i].second = headerSafe(value);
    else
        d->headers.append({headerSafe(name), headerSafe(value)});
}

void HttpClient::removeDefaultHeader(const QString &name)
{
    const int i = d->headerIndex(name);
    if (i >= 0)
        d->headers.removeAt(i);
}

QString HttpClient::defaultHeader(const QString &name) const
{
    const int i = d->headerIndex(name);
    return i >= 0 ? QString::fromUtf8(d->headers.at(i).second) : QString();
}

bool HttpClient::hasDefaultHeader(const QString &name) const
{
    return d->headerIndex(name) >= 0;
}

void HttpClient::setTimeout(int milliseconds)
{
    d->limits.idleTimeoutMs = milliseconds > 0 ? milliseconds : Limits().idleTimeoutMs;
}

int HttpClient::timeout() const
{
    return d->limits.idleTimeoutMs;
}

Limits HttpClient::limits() const
{
    return d->limits;
}

void HttpClient::setLimits(const Limits &limits)
{
    d->limits = limits;
}

void HttpClient::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    d->manager = manager;
}

void HttpClient::get(const QString &path, const QVariantMap &parameters, QObject *context, Success success,
                     Failure failure)
{
    d->call(Verb::Get, path, parameters, context, std::move(success), std::move(failure));
}

void HttpClient::post(const QString &path, const QVariantMap &parameters, QObject *context, Success success,
                      Failure failure)
{
    d->call(Verb::Post, path, parameters, context, std::move(success), std::move(failure));
}

void HttpClient::put(const QString &path, const QVariantMap &parameters, QObject *context, Success success,
                     Failure failure)
{
    d->call(Verb::Put, path, parameters, context, std::move(success), std::move(failure));
}

void HttpClient::del(const QString &path, const QVariantMap &parameters, QObject *context, Success success,
                     Failure failure)
{
    d->call(Verb::Delete, path, parameters, context, std::move(success), std::move(failure));
}

void HttpClient::putFields(const QString &path, const FormFields &fields, QObject *context, Success success,
                           Failure failure)
{
    d->call(Verb::Put, urlForPath(path), formEncode(fields), context, std::move(success), std::move(failure));
}

void HttpClient::postMultipart(const QString &path, const QVariantMap &parameters, const QList<FormPart> &parts,
                               QObject *context, Success success, Failure failure)
{
    auto op = std::make_shared<Operation>();
    op->verb = Verb::Multipart;
    op->request = d->makeRequest(urlForPath(path), true);
    op->fields = parameters;
    op->parts = parts;
    op->context = platform::Guard(context);
    op->success = std::move(success);
    op->failure = std::move(failure);
    d->enqueue(op);
}

void HttpClient::getData(const QUrl &absoluteUrl, QObject *context, DataSuccess success, Failure failure)
{
    auto op = std::make_shared<Operation>();
    op->verb = Verb::Data;
    op->request = d->makeRequest(absoluteUrl, false);
    // Only pictures are fetched this way; say so, as an image loader does.
    op->request.setRawHeader("Accept", "image/*");
    op->context = platform::Guard(context);
    op->dataSuccess = std::move(success);
    op->failure = std::move(failure);
    d->enqueue(op);
}

void HttpClient::cancelAllOperations()
{
    std::deque<OperationPtr> cancelled;
    cancelled.swap(d->queue);
    for (const OperationPtr &op : cancelled)
        op->releasePending();
}

void HttpClient::cancelWaitingOperations(QObject *context)
{
    std::deque<OperationPtr> kept;
    for (const OperationPtr &op : d->queue) {
        if (op->context.object() == context && op->serial <= d->offeredThrough)
            op->releasePending();
        else
            kept.push_back(op);
    }
    d->queue.swap(kept);
}

int HttpClient::queuedCount() const
{
    return int(d->queue.size());
}

int HttpClient::runningCount() const
{
    return d->running.size();
}

void HttpClient::fireAndForget(const QUrl &url)
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = AppNetwork::make();
    QNetworkRequest request(url);
    request.setTransferTimeout(Limits::configured().idleTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    NetworkActivity::instance()->begin();
    // Every reply finishes (the transfer time-out sees to that), unless the
    // application is torn down first, when nothing counts any more.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        NetworkActivity::instance()->end();
        reply->deleteLater();
    });
}

QUrl HttpClient::urlForPath(const QString &path, const QVariantMap &parameters) const
{
    // Every path hangs below the base, even one written with a leading "/".
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    QUrl url = d->base.resolved(QUrl(relative));
    if (!parameters.isEmpty()) {
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        if (!query.isEmpty())
            query += '&';
        query += formEncode(parameters);
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

QByteArray HttpClient::formEncode(const QVariantMap &parameters)
{
    QByteArray out;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        encodePair(out, it.key().toUtf8(), it.value());
    return out;
}

QByteArray HttpClient::formEncode(const FormFields &fields)
{
    QByteArray out;
    for (const auto &[key, value] : fields)
        encodePair(out, key.toUtf8(), value);
    return out;
}

} // namespace net
