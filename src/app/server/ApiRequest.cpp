#include "app/server/ApiRequest.h"

#include "app/server/AFAppDotNetAPIClient.h"

#include "platform/net/Error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

net::HttpClient *clientOrMain(net::HttpClient *client)
{
    // Fetched per request, so the main client carries the ticket stored now.
    return client ? client : AFAppDotNetAPIClient::sharedClient();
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
        const QString text = result.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes");
    }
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
    return recordObject(Json::value(content.toObject(), keyPath), QString());
}

std::optional<QJsonArray> ApiRequest::listArray(const QJsonValue &content, const QString &itemsKeyPath)
{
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
    net::HttpClient *http = clientOrMain(client);
    QObject *owner = context ? context : http;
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
    ContentBlock content = [block = std::move(block)](const QJsonValue &, const net::Error &error) {
        if (block)
            block(error);
    };
    net::Success success = unwrapping(content);
    http->putFields(path, fields, context ? context : http, std::move(success), passing(std::move(content)));
}

bool ApiRequest::isRefusal(const net::Error &error)
{
    return error.domain == AFAppDotNetAPIClient::kErrorDomain && error.code == AFAppDotNetAPIClient::kErrorCode;
}
