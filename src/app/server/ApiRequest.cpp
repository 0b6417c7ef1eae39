/*
 * Sends requests and turns each reply into a call of one block: the success callback opens the
 * envelope, the failure callback passes the error on, and both end in the same ContentBlock. A
 * request other than Get that has a context is first marked as under way, and a duplicate is
 * dropped without its block being called. The mark lives in the wrapped block, so beginChange()
 * has to run before the two callbacks are built from it.
 */
#include "app/server/ApiRequest.h"

#include "app/server/AFAppDotNetAPIClient.h"
#include "app/server/ChangesUnderWay.h"

#include "platform/net/Error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>

namespace {

net::HttpClient *clientOrMain(net::HttpClient *client)
{
    // Fetched per request, so the main client carries the ticket stored now.
    return client ? client : AFAppDotNetAPIClient::sharedClient();
}

// A change's mark while it is under way: it goes when the reply is in, and
// also when the client drops the request unanswered (a queued request
// cancelled as its screen leaves), so the screen can send it again later.
class ChangeMark
{
public:
    ChangeMark(QObject *context, QByteArray key) : m_context(context), m_key(std::move(key)) { }
    ~ChangeMark() { release(); }
    ChangeMark(const ChangeMark &) = delete;
    ChangeMark &operator=(const ChangeMark &) = delete;
    // Ends the mark at most once. The block may start the same change anew after the release, and
    // the destructor running later must not end that newer mark.
    void release()
    {
        if (m_context)
            ChangesUnderWay::end(m_context, m_key);
        m_context = nullptr;
    }

private:
    QPointer<QObject> m_context;
    QByteArray m_key;
};

// Marks a change as under way for its context and has its block release the
// mark; false (nothing to send) when the same change is under way already.
// Without a context there is no screen to tell a double tap by.
bool beginChange(QObject *context, const QByteArray &key, ApiRequest::ContentBlock &block)
{
    if (!context)
        return true;
    if (!ChangesUnderWay::begin(context, key))
        return false;
    // Shared because std::function needs a copyable callable and the success and failure callbacks
    // each hold a copy of the block; the mark ends at the latest with the last copy.
    auto mark = std::make_shared<ChangeMark>(context, key);
    // Wrapped even when the caller gave no block: the result is not empty, so the checks in
    // unwrapping() and passing() still let the release through.
    block = [mark, block = std::move(block)](const QJsonValue &content, const net::Error &error) {
        // Released before the block runs, so the block can send the same change again at once.
        mark->release();
        if (block)
            block(content, error);
    };
    return true;
}

} // namespace

net::Success ApiRequest::unwrapping(ContentBlock block)
{
    return [block = std::move(block)](const QJsonValue &reply) {
        if (!block)
            return;
        if (!reply.isObject()) {
            block(QJsonValue(QJsonValue::Undefined), wrongShapeError());
            return;
        }
        const QJsonObject envelope = reply.toObject();
        // Undefined when the key is absent: listArray() reads that as an empty list,
        // recordObject() as no record.
        const QJsonValue content = envelope.value(QStringLiteral("Content"));
        if (isSuccess(envelope.value(QStringLiteral("Result"))))
            block(content, net::Error());
        else
            block(QJsonValue(QJsonValue::Undefined), AFAppDotNetAPIClient::errorWithAttributes(content));
    };
}

bool ApiRequest::isSuccess(const QJsonValue &result)
{
    // Only the forms a server plausibly means as "yes"; 2, "tornado" or an
    // object are not taken for a success.
    switch (result.type()) {
    case QJsonValue::Bool:
        return result.toBool();
    case QJsonValue::Double:
        return result.toDouble() == 1;
    case QJsonValue::String: {
        // Spaces and case don't count: " TRUE " becomes "true" and passes.
        const QString text = result.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes");
    }
    // A missing or null "Result" ends here too, so such a reply is treated as refused.
    default:
        return false;
    }
}

net::Error ApiRequest::wrongShapeError()
{
    return net::Error(
        net::kSerializationErrorDomain, 0,
        {{QStringLiteral("NSLocalizedDescription"), QStringLiteral("The reply's content has the wrong shape")}});
}

std::optional<QJsonObject> ApiRequest::recordObject(const QJsonValue &content, const QString &keyPath)
{
    if (!content.isObject())
        return std::nullopt;
    if (keyPath.isEmpty())
        return content.toObject();
    // The empty key path ends the recursion after one step; a value missing at keyPath is no
    // object and gives none.
    return recordObject(Json::value(content.toObject(), keyPath), QString());
}

std::optional<QJsonArray> ApiRequest::listArray(const QJsonValue &content, const QString &itemsKeyPath)
{
    // Tested before the key path, so a missing "Content" is an empty list even when itemsKeyPath
    // is given, while a text there gives none.
    if (content.isUndefined() || content.isNull())
        return QJsonArray();
    if (!itemsKeyPath.isEmpty()) {
        if (!content.isObject())
            return std::nullopt;
        return listArray(Json::value(content.toObject(), itemsKeyPath), QString());
    }
    if (!content.isArray())
        return std::nullopt;
    return content.toArray();
}

net::Failure ApiRequest::passing(ContentBlock block)
{
    return [block = std::move(block)](const net::Error &error) {
        if (block)
            block(QJsonValue(QJsonValue::Undefined), error);
    };
}

void ApiRequest::send(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                      ContentBlock block, net::HttpClient *client)
{
    // Reads may overlap freely. The key leaves out the method, so a Post and a Delete with equal
    // path and parameters in one context count as the same change.
    if (method != Method::Get && !beginChange(context, ChangesUnderWay::key(path, parameters), block))
        return;
    net::HttpClient *http = clientOrMain(client);
    QObject *owner = context ? context : http;
    // Takes a copy, since the failure callback still needs the block; moving it here would leave
    // passing() with an empty one.
    net::Success success = unwrapping(block);
    net::Failure failure = passing(std::move(block));
    switch (method) {
    case Method::Get:
        http->get(path, parameters, owner, std::move(success), std::move(failure));
        break;
    case Method::Post:
        http->post(path, parameters, owner, std::move(success), std::move(failure));
        break;
    case Method::Put:
        http->put(path, parameters, owner, std::move(success), std::move(failure));
        break;
    case Method::Delete:
        http->del(path, parameters, owner, std::move(success), std::move(failure));
        break;
    }
}

void ApiRequest::sendMultipart(const QString &path, const QVariantMap &parameters, const QList<net::FormPart> &parts,
                               QObject *context, ContentBlock block, net::HttpClient *client)
{
    // The parts belong to the key, so two uploads that differ only in their photos are not taken
    // for a double tap.
    if (!beginChange(context, ChangesUnderWay::key(path, parameters, parts), block))
        return;
    net::HttpClient *http = clientOrMain(client);
    QObject *owner = context ? context : http;
    net::Success success = unwrapping(block);
    http->postMultipart(path, parameters, parts, owner, std::move(success), passing(std::move(block)));
}

void ApiRequest::sendChange(Method method, const QString &path, const QVariantMap &parameters, QObject *context,
                            ErrorBlock block, net::HttpClient *client)
{
    send(
        method, path, parameters, context,
        [block = std::move(block)](const QJsonValue &, const net::Error &error) {
            if (block)
                block(error);
        },
        client);
}

void ApiRequest::putInOrder(const QString &path, const net::FormFields &fields, QObject *context, ErrorBlock block,
                            net::HttpClient *client)
{
    net::HttpClient *http = clientOrMain(client);
    // Made a ContentBlock before beginChange(), which replaces the block it is given with the one
    // holding the mark.
    ContentBlock content = [block = std::move(block)](const QJsonValue &, const net::Error &error) {
        if (block)
            block(error);
    };
    if (!beginChange(context, ChangesUnderWay::key(path, fields), content))
        return;
    net::Success success = unwrapping(content);
    http->putFields(path, fields, context ? context : http, std::move(success), passing(std::move(content)));
}

bool ApiRequest::isRefusal(const net::Error &error)
{
    // Both must match: a transport error that happens to have code 1000 is no refusal. sendList()
    // relies on this to give no list for a refusal, even under EmptyList.
    return error.domain == AFAppDotNetAPIClient::kErrorDomain && error.code == AFAppDotNetAPIClient::kErrorCode;
}
