// Takes a reply's body in as it arrives, on the thread the reply lives on
// (the screen's), a piece a turn of the event loop, into a block whose pages
// a worker thread touched first: read whole in the reply's finished handler,
// a 10 MB photo held that thread for 20-40 ms, nearly all of it the page
// faults of the fresh block it was copied into. A body of no announced
// length grows a piece at a time. A body past its bound is no longer read
// and the reply is cut off.
#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QNetworkReply;

namespace net {

class BodyReader : public QObject
{
public:
    // At most this much is copied in one turn.
    static constexpr qint64 kPieceBytes = 256 * 1024;
    // An announced body past this lands in a block made by a worker.
    static constexpr qint64 kBlockMadeAwayBytes = 64 * 1024;

    // (body, tooLarge): the whole body, to pass to receivePackedBody() as
    // what came before; nothing when more than the bound came.
    using Ended = std::function<void(QByteArray body, bool tooLarge)>;

    // Reads `reply` from now on, as its child. `ended` runs once on the
    // reply's thread, after the reply finished and all it held was taken in
    // (or, past `maxBytes`, once it was cut off), unless the reader was
    // forgotten or deleted (with its reply) first.
    static BodyReader *read(QNetworkReply *reply, qint64 maxBytes, Ended ended);

    // `ended` is not called any more: its owner is going.
    void forget() { m_ended = nullptr; }

private:
    BodyReader(QNetworkReply *reply, qint64 maxBytes, Ended ended);
    void takeIn();
    bool waitForBlock();
    void end();

    QNetworkReply *const m_reply;
    const qint64 m_maxBytes;
    Ended m_ended;
    QByteArray m_body;
    qint64 m_taken = 0;
    bool m_finished = false;
    bool m_turnQueued = false;
    bool m_tooLarge = false;
    bool m_blockAsked = false;
    bool m_blockComing = false;
};

} // namespace net
