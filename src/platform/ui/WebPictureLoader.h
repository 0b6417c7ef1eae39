// The pictures of one shown page: fetched over connections of their own (a
// slow picture host never holds a page) with a time-out of their own, decoded
// away from the screen one at a time at no more than the size shown
// (PictureDecoder: a picture past its bound shows as a placeholder of its
// size), and put in the document at most once a frame. Only a few are under
// way at once, fetched or waiting for their decode, so a page of large
// photos holds a few bodies, not hundreds.
//
// Each place a picture (or its alt text) takes changes the document, and Qt
// lays out again what the change touches and moves all below: the places
// are settled a stretch a frame, near the screen first, once the page is
// laid out whole, so however many pictures a page has and wherever they
// stand, a turn lays out no more than a step of the page.
//
// Pictures load as they come near the screen (the view says where it is),
// the nearest first; one far from it is let go, a plain box of the size it
// showed at in its place (the page does not move), and loads again when she
// comes back. So a long page shows every picture as she scrolls, and holds
// those near the screen. A picture that came goes in at each of its places,
// those near the screen first.
//
// Leaving the page (stop(), or the loader going) drops what is queued,
// deletes what is on the wire and stops the decode under way at once; a
// picture cut off so is not counted as failed.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QTimer>
#include <QUrl>

#include "ScreenTurn.h"
#include "platform/net/ReplyFailure.h"

#include <climits>
#include <memory>

class QDeadlineTimer;
class QNetworkReply;
class QTextDocument;

namespace ui {

struct PictureDecode;

class WebPictureLoader : public QObject
{
    Q_OBJECT
public:
    explicit WebPictureLoader(QObject *parent = nullptr);
    ~WebPictureLoader() override;

    // Puts the pictures of `document` in, each at the positions given for its
    // address, shown at most `room` pixels wide. Stops what came before.
    void load(QTextDocument *document, const QHash<QUrl, QList<int>> &pictures, int room);
    // Positions of the document near the screen (everything, until told).
    void setNearScreen(int firstPosition, int lastPosition);
    // Drops every picture under way, at once.
    void stop();
    // Every picture near the screen is in or failed (or none was asked for).
    bool isDone() const;

    // Pictures under way at once, a page each (fetched or waiting to decode).
    static constexpr int kPicturesAtOnce = 4;
    // A picture no byte of which came for this long, or that has not come
    // whole in kWholeMs, is given up.
    static constexpr int kStallMs = 10000;
    static constexpr int kWholeMs = 20000;
    static constexpr int kMaxPictureBytes = 16 * 1024 * 1024;
    // Characters laid out again in a turn by the pictures and alt texts put
    // in, at most (as in a step of the page's layout); one block or table
    // past it goes in alone.
    static constexpr int kPlacedCharacters = 4096;

    // Decoded pictures kept for pages shown again: two phone screens of them.
    static constexpr qint64 kPictureCacheBytes = 8 * 1024 * 1024;
    static void setPictureCacheLimit(qint64 bytes);
    static qint64 pictureCacheBytes();
    static void clearPictureCache();

    // Decodes under way, pages left included (each ends at its next step).
    static int decodesUnderWay();
    // Pictures' network replies not yet deleted, answered or not.
    static int repliesAlive();
    // Quitting: every decode is told to stop; whether none runs by the deadline.
    static bool stopAllDecodes(const QDeadlineTimer &deadline);

signals:
    // Every picture near the screen is in or failed.
    void finished();

private:
    struct Body
    {
        QUrl url;
        net::PackedBody packed;
    };

    bool isNear(const QUrl &url) const;
    bool isKept(const QUrl &url) const;
    void want();
    void letGoFarOnes();
    void fetchMore();
    void fetch(const QUrl &url);
    void came(QNetworkReply *reply, QByteArray body, bool tooLarge);
    void decodeNext();
    void decoded();
    void place();
    void failed(const QUrl &url);
    bool isLaidOutWhole() const;
    void settleSome();
    void settleLater();
    // place() in the frame after this one, at the soonest.
    void placeSoon();
    void movePlaces(const QList<int> &at, QList<int> grownBy);
    void finishIfDone();

    QPointer<QTextDocument> m_document;
    int m_room = 1;
    QHash<QUrl, QList<int>> m_pictures;
    // The pictures by their first position.
    QList<QUrl> m_inOrder;
    int m_nearFirst = 0;
    int m_nearLast = INT_MAX;
    // In the document as pictures, and fetched, decoding or waiting to go in.
    QSet<QUrl> m_placed;
    QSet<QUrl> m_underWay;
    // Something was under way since finished() was last heard.
    bool m_busy = false;
    QList<QUrl> m_queue;
    QList<QNetworkReply *> m_replies;
    QList<Body> m_bodies;
    std::shared_ptr<PictureDecode> m_decode;
    QList<QPair<QUrl, QImage>> m_arrived;
    // Failed since the last frame (their alt text to go in), and on this page.
    QList<QUrl> m_failed;
    QSet<QUrl> m_failedHere;
    // The size each picture that came shows at, and the places still to
    // settle (given that size, or the alt text of one that failed).
    QHash<QUrl, QSize> m_sizes;
    QHash<QUrl, QList<int>> m_due;
    // Puts the pictures that came in place, once a frame at most, in a turn
    // of its own.
    QTimer m_placeTimer;
    ScreenTurn m_placeTurn;
    // Asks for the pictures queued, in a turn of its own.
    ScreenTurn m_fetchTurn;
};

} // namespace ui
