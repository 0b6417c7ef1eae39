#include "ReplyFailure.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace net {

namespace {

enum class Unpacked { Whole, Damaged, TooLarge };

// Unpacks a gzip body (one member or several in a row) into `out`. Whole
// only when every member ended with its trailer and the trailer's CRC-32 and
// length match what came out; bytes after a member that start no other are
// damage too.
Unpacked gunzip(const QByteArray &in, qint64 maxBytes, QByteArray &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return Unpacked::Damaged;
    const char *next = in.constData();
    qsizetype left = in.size();
    std::array<char, 64 * 1024> buffer{};
    Unpacked result = Unpacked::Damaged;
    for (;;) {
        if (stream.avail_in == 0 && left > 0) {
            const auto chunk = uInt(std::min<qsizetype>(left, qsizetype(1) << 30));
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(next));
            stream.avail_in = chunk;
            next += chunk;
            left -= chunk;
        }
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        const int rc = inflate(&stream, Z_NO_FLUSH);
        const auto produced = qsizetype(buffer.size() - stream.avail_out);
        if (out.size() + produced > maxBytes) {
            result = Unpacked::TooLarge;
            break;
        }
        out.append(buffer.data(), produced);
        if (rc == Z_STREAM_END) {
            if (stream.avail_in == 0 && left == 0) {
                result = Unpacked::Whole;
                break;
            }
            if (inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        // Z_BUF_ERROR: the input ran out before the stream's end.
        if (rc != Z_OK)
            break;
    }
    inflateEnd(&stream);
    if (result != Unpacked::Whole)
        out.clear();
    return result;
}

// Statuses and requests that carry no body, whatever length the headers give.
bool hasNoBody(const QNetworkReply &reply, int status)
{
    return status < 200 || status == 204 || status == 304 || reply.operation() == QNetworkAccessManager::HeadOperation;
}

} // namespace

void askForEncodedBody(QNetworkRequest &request)
{
    request.setRawHeader("Accept-Encoding", "gzip");
}

PackedBody receivePackedBody(QNetworkReply &reply, qint64 maxBytes, QByteArray readBefore)
{
    PackedBody packed;
    packed.maxBytes = maxBytes;
    ReceivedBody &received = packed.checked;
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The network layer's own transport error says most (time-out, cancel).
    if (error != QNetworkReply::NoError && (error < QNetworkReply::ContentAccessDenied || !status.isValid())) {
        received.failure = error;
        return packed;
    }
    QByteArray raw = std::move(readBefore);
    raw += reply.readAll();
    if (!status.isValid() || hasNoBody(reply, status.toInt())) {
        received.data = raw;
        return packed;
    }

    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const bool plain = coding.isEmpty() || coding == "identity";
    // Unless asked for the encoded body, the network layer unpacked it, and
    // the bytes as sent can no longer be counted.
    const bool asSent = plain || reply.request().hasRawHeader("Accept-Encoding");
    // Chunked framing overrides a length.
    const bool chunked = reply.rawHeader("Transfer-Encoding").toLower().contains("chunked");
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (asSent && !chunked && length.isValid() && raw.size() < length.toLongLong()) {
        received.failure = QNetworkReply::RemoteHostClosedError;
        return packed;
    }
    if (plain || !asSent) {
        received.tooLarge = raw.size() > maxBytes;
        if (!received.tooLarge)
            received.data = raw;
        return packed;
    }
    if (coding != "gzip" && coding != "x-gzip") {
        received.failure = QNetworkReply::ProtocolFailure;
        received.unreadableCoding = true;
        return packed;
    }
    packed.gzipped = true;
    packed.gzip = raw;
    return packed;
}

ReceivedBody unpack(PackedBody packed)
{
    ReceivedBody received = std::move(packed.checked);
    if (!packed.gzipped)
        return received;
    switch (gunzip(packed.gzip, packed.maxBytes, received.data)) {
    case Unpacked::Whole:
        break;
    case Unpacked::TooLarge:
        received.tooLarge = true;
        break;
    case Unpacked::Damaged:
        // The stream stopped short of its end, or never began (nothing came
        // after the headers): the connection was lost, or what came is not
        // what was sent.
        received.failure = QNetworkReply::RemoteHostClosedError;
        break;
    }
    return received;
}

void abortReply(QNetworkReply &reply)
{
    if (reply.error() == QNetworkReply::NoError)
        reply.abort();
}

} // namespace net
