#include "HttpClient.h"

#include "NetworkActivity.h"
#include "PendingReplies.h"
#include "platform/sys/Config.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslError>
#include <QTimer>

#include <deque>
#include <memory>

Q_LOGGING_CATEGORY(lcNet, "zelvara.net", QtInfoMsg)

namespace net {

namespace {

const QString kTimeoutKey
    = sys::Config::declare(QStringLiteral("HTTP_TIMEOUT_MS"), QStringLiteral("30000"),
                           QStringLiteral("Milliseconds an HTTP request may go without progress before it fails"));

constexpr int kDefaultTimeoutMs = 30000;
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

// Any JSON value at the top, scalars included.
bool parseJson(const QByteArray &body, QJsonValue &out)
{
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty()) {
        // An empty 2xx body carries no value; that is not a failure.
        out = QJsonValue();
        return true;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed, &error);
    if (error.error == QJsonParseError::NoError) {
        out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return true;
    }
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + trimmed + "]", &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return false;
    out = wrapped.array().first();
    return true;
}

int configuredTimeout()
{
    const int ms = sys::Config::intValue(kTimeoutKey, kDefaultTimeoutMs);
    return ms > 0 ? ms : kDefaultTimeoutMs;
}

} // namespace

struct Operation
{
    Verb verb = Verb::Get;
    QNetworkRequest request;
    QByteArray body;
    QList<FormPart> parts;
    QVariantMap fields; // multipart plain fields
    QPointer<QObject> context;
    bool hasContext = false;
    Success success;
    DataSuccess dataSuccess;
    Failure failure;

    QNetworkReply *reply = nullptr;
    QTimer *timer = nullptr;
    bool timedOut = false;
    bool certificateRejected = false;
    // Counted in NetworkActivity from sending until the reply is over.
    bool onWire = false;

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

    // The context is gone: nobody may be called back.
    bool orphaned() const { return hasContext && !context; }
    void releasePending()
    {
        // A destroyed context was already forgotten by PendingReplies.
        if (context)
            PendingReplies::instance()->remove(context);
    }
};

using OperationPtr = std::shared_ptr<Operation>;

class HttpClient::Private
{
public:
    HttpClient *q = nullptr;
    QUrl base;
    QList<QPair<QString, QByteArray>> headers;
    int timeoutMs = kDefaultTimeoutMs;
    QNetworkAccessManager *manager = nullptr;
    std::deque<OperationPtr> queue;
    QList<OperationPtr> running;
    bool pumpScheduled = false;

    int headerIndex(const QString &name) const
    {
        for (int i = 0; i < headers.size(); ++i)
            if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void enqueue(const OperationPtr &op)
    {
        if (op->context)
            PendingReplies::instance()->add(op->context);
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
        op->timer->setInterval(timeoutMs);
        std::weak_ptr<Operation> weak = op;
        QObject::connect(op->timer, &QTimer::timeout, reply, [weak] {
            if (auto o = weak.lock()) {
                o->timedOut = true;
                o->reply->abort();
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
        QObject::connect(reply, &QNetworkReply::finished, q, [this, weak] {
            if (auto o = weak.lock())
                finished(o);
        });
        op->timer->start();
        op->beginActivity();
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

    void finished(const OperationPtr &op)
    {
        running.removeOne(op);
        // Over on the wire, whatever the callbacks do next.
        op->endActivity();
        QNetworkReply *reply = op->reply;
        op->timer->stop();
        reply->disconnect(q);
        reply->deleteLater();

        Error error;
        QJsonValue json;
        QByteArray data;
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError netError = reply->error();
        // Errors below the HTTP content range are transport failures, even
        // when a status line arrived before the connection broke.
        const bool transport = op->timedOut
                               || (netError != QNetworkReply::NoError
                                   && (netError < QNetworkReply::ContentAccessDenied || !statusAttribute.isValid()));
        if (transport) {
            int code = transportCode(netError, op->timedOut);
            if (code == URLErrorSecureConnectionFailed && op->certificateRejected)
                code = URLErrorServerCertificateUntrusted;
            error = transportError(code);
        } else {
            const int status = statusAttribute.toInt();
            data = reply->readAll();
            if (status < 200 || status > 299) {
                error = serializationError(status, QStringLiteral("Request failed: status %1").arg(status));
            } else if (op->verb != Verb::Data) {
                const QByteArray type = reply->rawHeader("Content-Type");
                if (!isJsonContentType(type))
                    error = serializationError(status, QStringLiteral("Request failed: unacceptable content-type"));
                else if (!parseJson(data, json))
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
        if (self)
            schedulePump();
    }

    QNetworkRequest makeRequest(const QUrl &url, bool withHeaders) const
    {
        QNetworkRequest request(url);
        if (withHeaders)
            for (const auto &h : headers)
                request.setRawHeader(h.first.toUtf8(), h.second);
        return request;
    }

    void call(Verb verb, const QString &path, const QVariantMap &parameters, QObject *context, Success success,
              Failure failure)
    {
        auto op = std::make_shared<Operation>();
        op->verb = verb;
        const bool inQuery = verb == Verb::Get || verb == Verb::Delete;
        op->request = makeRequest(q->urlForPath(path, inQuery ? parameters : QVariantMap()), true);
        if (verb == Verb::Post || verb == Verb::Put) {
            op->request.setHeader(QNetworkRequest::ContentTypeHeader,
                                  QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
            op->body = formEncode(parameters);
        }
        op->context = context;
        op->hasContext = context != nullptr;
        op->success = std::move(success);
        op->failure = std::move(failure);
        enqueue(op);
    }
};

HttpClient::HttpClient(const QUrl &baseUrl, QObject *parent) : QObject(parent), d(new Private)
{
    d->q = this;
    d->base = baseUrl;
    d->timeoutMs = configuredTimeout();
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
        op->reply->abort();
        op->endActivity();
        op->releasePending();
    }
    delete d;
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
    d->timeoutMs = milliseconds > 0 ? milliseconds : kDefaultTimeoutMs;
}

int HttpClient::timeout() const
{
    return d->timeoutMs;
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

void HttpClient::postMultipart(const QString &path, const QVariantMap &parameters, const QList<FormPart> &parts,
                               QObject *context, Success success, Failure failure)
{
    auto op = std::make_shared<Operation>();
    op->verb = Verb::Multipart;
    op->request = d->makeRequest(urlForPath(path), true);
    op->fields = parameters;
    op->parts = parts;
    op->context = context;
    op->hasContext = context != nullptr;
    op->success = std::move(success);
    op->failure = std::move(failure);
    d->enqueue(op);
}

void HttpClient::getData(const QUrl &absoluteUrl, QObject *context, DataSuccess success, Failure failure)
{
    auto op = std::make_shared<Operation>();
    op->verb = Verb::Data;
    op->request = d->makeRequest(absoluteUrl, false);
    op->context = context;
    op->hasContext = context != nullptr;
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
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(url);
    request.setTransferTimeout(configuredTimeout());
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

} // namespace net
