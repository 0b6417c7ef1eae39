#include "app/server/ApiRequest.h"

#include "app/server/AFAppDotNetAPIClient.h"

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
        const QJsonObject envelope = Json::toObject(reply);
        const QJsonValue content = envelope.value(QStringLiteral("Content"));
        if (Json::boolValue(envelope, QStringLiteral("Result")))
            block(content, net::Error());
        else
            block(QJsonValue(QJsonValue::Undefined), AFAppDotNetAPIClient::errorWithAttributes(content));
    };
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

bool ApiRequest::isRefusal(const net::Error &error)
{
    return error.domain == AFAppDotNetAPIClient::kErrorDomain && error.code == AFAppDotNetAPIClient::kErrorCode;
}
