#include "BodyReader.h"

#include "platform/sys/HandOff.h"
#include "ReplyFailure.h"

#include <QFutureWatcher>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <utility>

namespace net {

BodyReader *BodyReader::read(QNetworkReply *reply, qint64 maxBytes, Ended ended)
{
    Q_ASSERT(reply);
    return new BodyReader(reply, maxBytes, std::move(ended));
}

BodyReader::BodyReader(QNetworkReply *reply, qint64 maxBytes, Ended ended)
    : QObject(reply), m_reply(reply), m_maxBytes(std::max<qint64>(0, maxBytes)), m_ended(std::move(ended))
{
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        // A turn already queued takes the next piece: one a turn.
        if (!m_turnQueued)
            takeIn();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        m_finished = true;
        if (!m_turnQueued)
            takeIn();
    });
}

// The first time a large body is announced, a worker makes the block it
// lands in and touches every page of it; until then the body waits in the
// network layer. True while it is being made.
bool BodyReader::waitForBlock()
{
    if (std::exchange(m_blockAsked, true))
        return m_blockComing;
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 length = announced.isValid() ? announced.toLongLong() : -1;
    if (length <= kBlockMadeAwayBytes || length > m_maxBytes)
        return false;
    m_blockComing = true;
    auto block = std::make_shared<QByteArray>();
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, sys::handedOff([this, watcher, block] {
                watcher->deleteLater();
                m_blockComing = false;
                // Held here alone, so writing into it copies nothing.
                m_body = std::exchange(*block, {});
                m_body.truncate(0);
                if (!m_turnQueued)
                    takeIn();
            }));
    watcher->setFuture(
        QtConcurrent::run(sys::handedOff([block, length] { *block = QByteArray(qsizetype(length), '\0'); })));
    return true;
}

void BodyReader::takeIn()
{
    if (!m_ended)
        return;
    if (!m_tooLarge) {
        const qint64 available = m_reply->bytesAvailable();
        if (m_taken + available > m_maxBytes) {
            m_tooLarge = true;
            m_body = QByteArray();
            // Its finished signal (now, or already seen) ends the read.
            if (!m_finished) {
                abortReply(*m_reply);
                return;
            }
        } else if (available > 0) {
            if (waitForBlock())
                return;
            const qint64 piece = std::min(available, kPieceBytes);
            const qsizetype at = m_body.size();
            m_body.resize(at + qsizetype(piece));
            const qint64 got = std::max<qint64>(m_reply->read(m_body.data() + at, piece), 0);
            m_body.resize(at + qsizetype(got));
            m_taken += got;
        }
    }
    if (m_blockComing)
        return;
    if (!m_tooLarge && m_reply->bytesAvailable() > 0) {
        if (!m_turnQueued) {
            m_turnQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_turnQueued = false;
                    takeIn();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (m_finished)
        end();
}

void BodyReader::end()
{
    // The callback may delete the reply, and this reader with it.
    if (Ended ended = std::exchange(m_ended, nullptr))
        ended(std::exchange(m_body, {}), m_tooLarge);
}

} // namespace net
