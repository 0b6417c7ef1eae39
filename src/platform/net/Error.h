// The error value every failing call hands to its failure callback.
#pragma once

#include <QString>
#include <QVariantMap>

namespace net {

// Transport failures (refused, timed out, host not found ...), with the
// phone platform's negative codes.
inline const QString kURLErrorDomain = QStringLiteral("NSURLErrorDomain");
// A reply that arrived but cannot be accepted (status not 2xx, not JSON,
// unparsable JSON); the code is the HTTP status (or 0 when there was none).
inline const QString kSerializationErrorDomain = QStringLiteral("net.serialization");

// Platform-like codes of the transport domain.
enum URLErrorCode {
    URLErrorUnknown = -1,
    URLErrorCancelled = -999,
    URLErrorBadURL = -1000,
    URLErrorTimedOut = -1001,
    URLErrorUnsupportedURL = -1002,
    URLErrorCannotFindHost = -1003,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
    URLErrorHTTPTooManyRedirects = -1007,
    URLErrorNotConnectedToInternet = -1009,
    URLErrorBadServerResponse = -1011,
    URLErrorSecureConnectionFailed = -1200,
    URLErrorServerCertificateUntrusted = -1202,
};

struct Error
{
    QString domain;
    int code = 0;
    QVariantMap userInfo;

    Error() = default;
    Error(QString domain_, int code_, QVariantMap userInfo_ = {})
        : domain(std::move(domain_)), code(code_), userInfo(std::move(userInfo_))
    { }

    bool isNull() const { return domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }
    bool operator==(const Error &other) const
    {
        return domain == other.domain && code == other.code && userInfo == other.userInfo;
    }
};

} // namespace net
