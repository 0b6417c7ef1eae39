// The shared client of the shop server. It sends none of the app's headers.
#pragma once

#include "platform/net/HttpClient.h"

class AFAppDotNetAPIClientWithPelmor : public net::HttpClient
{
public:
    // Made on first use with the configured base address (SHOP_BASE).
    static AFAppDotNetAPIClientWithPelmor *sharedClient();
    static void resetSharedClient();

private:
    explicit AFAppDotNetAPIClientWithPelmor(const QUrl &baseUrl);
};
