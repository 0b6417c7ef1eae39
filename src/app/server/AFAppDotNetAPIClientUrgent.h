// The shared client of the fallback notice server ("/api/notice", asked only
// when the main API cannot be reached). It sends none of the app's headers.
#pragma once

#include "platform/net/HttpClient.h"

class AFAppDotNetAPIClientUrgent : public net::HttpClient
{
public:
    // Made on first use with the configured base address (NOTICE_BASE).
    static AFAppDotNetAPIClientUrgent *sharedClient();
    static void resetSharedClient();

private:
    explicit AFAppDotNetAPIClientUrgent(const QUrl &baseUrl);
};
