// How a finished QNetworkReply failed on its way, told apart from what the
// server answered, and its body read once it is known whole; the HTTP client
// and the web view read every reply through it.
#pragma once

#include <QNetworkReply>

class QNetworkRequest;

namespace net {

// Asks for the body as the server encodes it ("Accept-Encoding: gzip"). The
// network layer, left to ask by itself, unpacks a gzip body without checking
// that it ended whole, and its length no longer tells a cut one apart; this
// way unpack() checks it. Every request whose reply is read through
// receivePackedBody() is made so.
void askForEncodedBody(QNetworkRequest &request);

struct ReceivedBody
{
    // The transport failure, NoError when the server's whole answer arrived
    // (whatever its status).
    QNetworkReply::NetworkError failure = QNetworkReply::NoError;
    // The body, unpacked, passed maxBytes: nothing of it is kept.
    bool tooLarge = false;
    // The body came whole in a content coding this side cannot read (not
    // gzip: deflate, br, one of its own): the server answered, but nothing of
    // it is usable. The failure is ProtocolFailure then.
    bool unreadableCoding = false;
    // The body, unpacked; empty unless it arrived whole.
    QByteArray data;
};

// A finished reply's body in two steps: what the reply says, read on its
// thread (receivePackedBody), then the unpacking (unpack), anywhere, as a
// body too large to unpack on the screen's thread is.
//
// Errors below the HTTP content range are transport failures even after a
// status line came, and so is any error when none came. A reply that ended
// before the body its headers announced lost its connection
// (RemoteHostClosedError) whatever the network layer said, counted in the
// bytes as sent; so did a gzip body whose stream does not end whole (cut
// before its end or in its trailer, or a wrong check value), framed by a
// length or not, or that is empty (the connection closed right after the
// headers: no gzip stream is empty). A content coding that was not asked for
// is a ProtocolFailure with unreadableCoding set. No body is kept when there
// is a failure.
struct PackedBody
{
    // What the reply said; its data is empty while a gzip body waits.
    ReceivedBody checked;
    // A gzip body as sent, still to unpack.
    bool gzipped = false;
    QByteArray gzip;
    qint64 maxBytes = 0;
};
// `readBefore`: what was read of the body as it came, before it finished.
PackedBody receivePackedBody(QNetworkReply &reply, qint64 maxBytes, QByteArray readBefore = QByteArray());
ReceivedBody unpack(PackedBody packed);

// Ends a reply under way at once. One that has already failed is finishing
// on its own: aborting it too would be a second error on it, which Qt reports
// as a fault of its own, so it is left to finish.
void abortReply(QNetworkReply &reply);

} // namespace net
