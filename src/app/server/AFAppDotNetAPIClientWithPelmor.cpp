/*
 * Keeps one lazily made HTTP client for the shop address, parented to the application object.
 */
#include "app/server/AFAppDotNetAPIClientWithPelmor.h"

#include "app/server/AppConfiguration.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<AFAppDotNetAPIClientWithPelmor> &instance()
{
    static QPointer<AFAppDotNetAPIClientWithPelmor> client;
    return client;
}

} // namespace

AFAppDotNetAPIClientWithPelmor::AFAppDotNetAPIClientWithPelmor(const QUrl &baseUrl)
    : net::HttpClient(baseUrl, QCoreApplication::instance())
{ }

AFAppDotNetAPIClientWithPelmor *AFAppDotNetAPIClientWithPelmor::sharedClient()
{
    QPointer<AFAppDotNetAPIClientWithPelmor> &client = instance();
    if (!client)
        client = new AFAppDotNetAPIClientWithPelmor(AppConfiguration::shopBase());
    return client;
}

void AFAppDotNetAPIClientWithPelmor::resetSharedClient()
{
    // Deleting null does nothing, so a reset before first use is harmless; a pointer kept from an
    // earlier sharedClient() dangles afterwards.
    delete instance().data();
    instance().clear();
}
