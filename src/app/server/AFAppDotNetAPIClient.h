// The shared client of the main API. It identifies the user and the device
// with four headers: "Authorization" (the stored login ticket, re-read every
// time the client is fetched, absent when none is stored), "DeviceType",
// "SystemVersion" and "LocalVersion" (set once, from StaticData).
#pragma once

#include "platform/net/HttpClient.h"

class QJsonValue;

class AFAppDotNetAPIClient : public net::HttpClient
{
public:
    // The domain and code of a reply the server refused ("Result" false).
    static inline const QString kErrorDomain = QStringLiteral("操作不成功");
    static constexpr int kErrorCode = 1000;

    // Made on first use with the configured base address (API_BASE); every
    // call re-reads the stored "Ticket" into "Authorization" first.
    static AFAppDotNetAPIClient *sharedClient();
    // Drops the shared client; the next sharedClient() makes a new one from
    // the configuration as it is then (tests point it at a fake server).
    static void resetSharedClient();

    // The error of a refused reply, from its "Content": domain "操作不成功",
    // code 1000, user info "ErrorMessage" (text) and "ErrorType" (integer; 1
    // means the ticket is no longer valid), each only when "Content" has it.
    static net::Error errorWithAttributes(const QJsonValue &content);

    // Sets "Authorization" from the stored ticket, or removes it.
    void refreshAuthorization();

private:
    explicit AFAppDotNetAPIClient(const QUrl &baseUrl);
};
