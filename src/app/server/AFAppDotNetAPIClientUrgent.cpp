/*
 * Keeps one lazily made HTTP client for the notice address, parented to the application object.
 */
#include "app/server/AFAppDotNetAPIClientUrgent.h"

#include "app/server/AppConfiguration.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<AFAppDotNetAPIClientUrgent> &instance()
{
    // The guarded pointer turns null when the application object deletes the client, so neither
    // sharedClient() nor resetSharedClient() meets a dangling pointer.
    static QPointer<AFAppDotNetAPIClientUrgent> client;
    return client;
}

} // namespace

AFAppDotNetAPIClientUrgent::AFAppDotNetAPIClientUrgent(const QUrl &baseUrl)
    : net::HttpClient(baseUrl, QCoreApplication::instance())
{ }

AFAppDotNetAPIClientUrgent *AFAppDotNetAPIClientUrgent::sharedClient()
{
    QPointer<AFAppDotNetAPIClientUrgent> &client = instance();
    if (!client)
        client = new AFAppDotNetAPIClientUrgent(AppConfiguration::noticeBase());
    return client;
}

void AFAppDotNetAPIClientUrgent::resetSharedClient()
{
    delete instance().data();
    instance().clear();
}
