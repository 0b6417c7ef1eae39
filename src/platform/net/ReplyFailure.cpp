#include "ReplyFailure.h"

#include <QNetworkAccessManager>

namespace net {

bool isCutShort(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    // No body follows these, whatever length the headers give.
    const int code = status.toInt();
    if (code < 200 || code == 204 || code == 304 || reply.operation() == QNetworkAccessManager::HeadOperation)
        return false;
    // Chunked framing overrides a length.
    if (reply.rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return false;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && reply.bytesAvailable() < length.toLongLong();
}

QNetworkReply::NetworkError transportFailure(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    // The network layer's own transport error says most (time-out, cancel).
    if (error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied
            || !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()))
        return error;
    return isCutShort(reply) ? QNetworkReply::RemoteHostClosedError : QNetworkReply::NoError;
}

} // namespace net
