#include "app/server/AFAppDotNetAPIClient.h"

#include "app/server/AppConfiguration.h"
#include "app/util/Json.h"
#include "app/store/CurrentUser.h"
#include "app/server/StaticData.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<AFAppDotNetAPIClient> &instance()
{
    static QPointer<AFAppDotNetAPIClient> client;
    return client;
}

const QString kAuthorization = QStringLiteral("Authorization");

} // namespace

AFAppDotNetAPIClient::AFAppDotNetAPIClient(const QUrl &baseUrl) : net::HttpClient(baseUrl, QCoreApplication::instance())
{
    setDefaultHeader(QStringLiteral("DeviceType"), StaticData::getDeviceType());
    setDefaultHeader(QStringLiteral("SystemVersion"), StaticData::getSystemVersion());
    setDefaultHeader(QStringLiteral("LocalVersion"), StaticData::getLocalVersion());
    refreshAuthorization();
}

AFAppDotNetAPIClient *AFAppDotNetAPIClient::sharedClient()
{
    // Main thread only, like every other use of the clients, so a plain
    // check makes exactly one instance.
    QPointer<AFAppDotNetAPIClient> &client = instance();
    if (!client)
        client = new AFAppDotNetAPIClient(AppConfiguration::apiBase());
    client->refreshAuthorization();
    return client;
}

void AFAppDotNetAPIClient::resetSharedClient()
{
    delete instance().data();
    instance().clear();
}

void AFAppDotNetAPIClient::refreshAuthorization()
{
    // An empty ticket is no login either: no header rather than an empty one.
    const QString ticket = CurrentUser::ticket();
    if (ticket.isEmpty())
        removeDefaultHeader(kAuthorization);
    else
        setDefaultHeader(kAuthorization, ticket);
}

net::Error AFAppDotNetAPIClient::errorWithAttributes(const QJsonValue &content)
{
    const QJsonObject attributes = Json::toObject(content);
    QVariantMap userInfo;
    const QString message = QStringLiteral("ErrorMessage");
    const QString type = QStringLiteral("ErrorType");
    // A null value is as good as a missing one: the error display reads a
    // text and an integer from here.
    if (attributes.contains(message) && !attributes.value(message).isNull())
        userInfo.insert(message, Json::stringValue(attributes, message));
    if (attributes.contains(type) && !attributes.value(type).isNull())
        userInfo.insert(type, Json::intValue(attributes, type));
    return net::Error(kErrorDomain, kErrorCode, userInfo);
}
