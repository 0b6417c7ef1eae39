// JSON-over-HTTP client bound to one base address, in the shape the app's
// API clients need: default headers, form-encoded parameters, multipart
// upload, success/failure callbacks on the main thread, a context object per
// call, and "cancel what is not yet sent".
#pragma once

#include "Error.h"
#include "Limits.h"

#include <QJsonValue>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace net {

using Success = std::function<void(const QJsonValue &json)>;
using Failure = std::function<void(const Error &error)>;
using DataSuccess = std::function<void(const QByteArray &data)>;
// Form fields in the order they are sent; a QVariantMap sends its keys
// sorted, which is not always the order a server's contract gives.
using FormFields = QList<QPair<QString, QVariant>>;

// One part of a multipart/form-data body: a file when fileName is set,
// otherwise a plain field whose value is data.
struct FormPart
{
    QString name;
    QString fileName;
    QString mimeType;
    QByteArray data;
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    // baseUrl should end in "/"; paths are resolved relative to it.
    explicit HttpClient(const QUrl &baseUrl, QObject *parent = nullptr);
    ~HttpClient() override;

    QUrl baseUrl() const;

    void setDefaultHeader(const QString &name, const QString &value);
    void removeDefaultHeader(const QString &name);
    QString defaultHeader(const QString &name) const;
    bool hasDefaultHeader(const QString &name) const;

    // Time-out of one request in milliseconds: how long a sent request may go
    // without any progress (default 30 s, or configuration "HTTP_TIMEOUT_MS").
    void setTimeout(int milliseconds);
    int timeout() const;

    // Size limits and deadlines (Limits::configured() when made). A reply
    // past its size limit fails in the serialization domain, a request past
    // its deadline with the transport time-out.
    Limits limits() const;
    void setLimits(const Limits &limits);

    // Requests sent from now on go through this manager instead of the
    // client's own: a stand-in network for tests. Not owned; it must outlive
    // the requests sent through it.
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    // Every call: path relative to the base (a query in it is kept and the
    // parameters follow it), parameters form-encoded UTF-8, context whose
    // destruction drops the callbacks. While a reply is awaited the context is
    // counted in PendingReplies. A null context means no lifetime guard: the
    // callbacks always run. Calls are queued and handed to the network on the
    // next event-loop turn, at most six at a time per client. A reply cut
    // short (of its announced length, or a gzip body that does not end
    // whole) fails as a lost connection, nothing of it read; one in a content
    // coding other than gzip fails in the serialization domain. Redirects are
    // followed only within the origin of the request and only to http or
    // https; another one fails as a transport error.
    void get(const QString &path, const QVariantMap &parameters, QObject *context, Success success, Failure failure);
    void post(const QString &path, const QVariantMap &parameters, QObject *context, Success success, Failure failure);
    void put(const QString &path, const QVariantMap &parameters, QObject *context, Success success, Failure failure);
    void del(const QString &path, const QVariantMap &parameters, QObject *context, Success success, Failure failure);
    // A PUT whose body has the fields in the order given.
    void putFields(const QString &path, const FormFields &fields, QObject *context, Success success, Failure failure);
    // multipart/form-data POST: the parameters as plain fields, then the parts.
    void postMultipart(const QString &path, const QVariantMap &parameters, const QList<FormPart> &parts,
                       QObject *context, Success success, Failure failure);

    // Cancels every request not yet handed to the network; those call neither
    // callback. Requests already sent run to their end.
    void cancelAllOperations();
    // Cancels the context's requests that are waiting for a free connection:
    // those the network layer was already offered. Requests made since (in
    // this event-loop turn) are kept, as are every other context's.
    void cancelWaitingOperations(QObject *context);

    // Requests queued but not yet sent, and sent but not yet answered. The
    // sent ones of every client together are counted in NetworkActivity.
    int queuedCount() const;
    int runningCount() const;

    // GET of an absolute URL with no headers and no callbacks.
    static void fireAndForget(const QUrl &url);

    // Raw bytes of an absolute URL (the image cache's downloads): a GET with
    // "Accept: image/*" and no default headers, accepted on any 2xx whatever
    // the content type, the same queue, context and pending-reply rules as
    // the JSON calls. Redirects to any http or https host are followed.
    void getData(const QUrl &absoluteUrl, QObject *context, DataSuccess success, Failure failure);

    // The URL a call with this path and these parameters goes to (GET form).
    QUrl urlForPath(const QString &path, const QVariantMap &parameters = {}) const;

    // "a=1&b=%E4%B8%AD": numbers as decimal text, booleans as given by the
    // caller (pass texts), lists as repeated keys, in the map's order.
    static QByteArray formEncode(const QVariantMap &parameters);
    static QByteArray formEncode(const FormFields &fields);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace net
