// Waiting for "nothing more happens" without waiting for time: what is due
// runs, the client's requests are all sent and answered, and what their
// answers started runs too.
#pragma once

#include "Waits.h"

#include "platform/net/HttpClient.h"

#include <QCoreApplication>

namespace discovertest {

// False when the client still has requests after the tests' shared deadline.
inline bool settled(net::HttpClient *client)
{
    QCoreApplication::processEvents();
    const bool idle = zt::waitFor([client]() { return client->queuedCount() == 0 && client->runningCount() == 0; });
    QCoreApplication::processEvents();
    return idle;
}

} // namespace discovertest
