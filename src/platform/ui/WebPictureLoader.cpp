#include "WebPictureLoader.h"

#include "platform/sys/HandOff.h"

#include "PageBound.h"
#include "PageWorkers.h"
#include "PictureCache.h"
#include "PictureDecoder.h"
#include "SvgDecoder.h"
#include "platform/net/AppNetwork.h"
#include "platform/net/BodyReader.h"
#include "platform/net/PictureBytes.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {

// One picture's decode, shared by the screen's thread and the decoding one:
// the decoding thread touches nothing else (no application object, no cache).
struct PictureDecode
{
    QUrl url;
    int room = 1;
    net::PackedBody packed;
    std::atomic<bool> stopped{false};
    // Set by the decoding thread, read once its future finished.
    bool whole = false;
    bool refused = false;
    PictureDecoder::Result result;
};

namespace {

// The pictures' own connections: six a host, none of them a page's.
QNetworkAccessManager *pictureNetwork()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = net::AppNetwork::make();
        // Redirects are followed only to an address at least as safe.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
#ifdef __GLIBC__
        // Large blocks (a picture's body, a decode's rows, a picture) get
        // mappings of their own, so what a left page held goes back to the
        // system. By default the C library raises this bound to the largest
        // block freed so far: after the first photo every body was carved
        // from the heap, and 60 MB stayed with the process after leaving.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
        return m;
    }();
    return manager;
}

// Pictures fetched lately, decoded at the size they were shown, shared by
// every web view of the run and bounded like the app's image cache; and the
// addresses that gave no picture.
PictureCache<QImage> &imageCache()
{
    static PictureCache<QImage> cache(WebPictureLoader::kPictureCacheBytes);
    return cache;
}

QString cacheKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// A few decoding threads for every page together; each page sends one
// picture at a time.
QThreadPool &decodePool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        // Its threads live as long as the app: a thread that ends tears down
        // its own font caches, which other threads may still reach into.
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// Every decode not yet finished (the screen's thread's list), and how many
// are under way in the pool.
QList<std::weak_ptr<PictureDecode>> &liveDecodes()
{
    static QList<std::weak_ptr<PictureDecode>> decodes;
    return decodes;
}
std::atomic<int> decodesRunning{0};

// What became of a picture that came in.
enum class Arrival {
    Whole,
    // Its connection was lost (or it stopped before its end): the next page asks again.
    Lost,
    // The server answered with no picture (an error, too large, no image, a
    // coding this side cannot read): asking again soon would get the same.
    Refused,
};

// What a picture's body, read whole, came to; the reply's own error, when
// there is one, is the server's refusal.
Arrival arrival(const net::ReceivedBody &body, bool replyFailed = false)
{
    if (body.unreadableCoding)
        return Arrival::Refused;
    if (body.failure != QNetworkReply::NoError)
        return body.failure == QNetworkReply::OperationCanceledError ? Arrival::Refused : Arrival::Lost;
    if (replyFailed || body.tooLarge || body.data.isEmpty())
        return Arrival::Refused;
    // A picture cut short is never shown or kept: it would show with its
    // bottom missing. One of a format nothing vouches for is shown as it is.
    if (net::PictureBytes::ending(body.data) == net::PictureBytes::Ending::Cut)
        return Arrival::Lost;
    return Arrival::Whole;
}

// In the decoding thread.
void runDecode(PictureDecode &decode)
{
    const net::ReceivedBody body = net::unpack(std::move(decode.packed));
    const Arrival came = arrival(body);
    decode.refused = came == Arrival::Refused;
    if (came == Arrival::Whole && !decode.stopped) {
        decode.whole = true;
        decode.result = SvgDecoder::isSvg(body.data) ? SvgDecoder::decode(body.data, decode.room, decode.stopped)
                                                     : PictureDecoder::decode(body.data, decode.room, decode.stopped);
    }
}

// What shows for a picture past the decoder's bound: a plain box of its
// size, no taller than a few screens.
QImage placeholder(QSize size, int room)
{
    size.setHeight(std::min(size.height(), 4 * std::max(1, room)));
    QImage box(size, QImage::Format_RGB32);
    box.fill(QColor(0xee, 0xee, 0xee));
    return box;
}

// What shows for a picture let go far from the screen: a plain box, drawn at
// the size the picture showed at (its format holds it).
QImage letGoBox()
{
    static const QImage box = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(QColor(0xee, 0xee, 0xee));
        return image;
    }();
    return box;
}

// `size` shrunk, its shape kept, to no wider than `room` and no taller than
// the page's bound or the picture itself: a picture's size in the page
// (<img height=100000> on a photo) never makes it wider than the page.
QSizeF fitToPage(QSizeF size, int room, const QSize &picture)
{
    const qreal tallest = std::max<qreal>(PageBound::kMaxHeight, picture.height());
    const qreal scale = std::min({qreal(1), room / size.width(), tallest / size.height()});
    if (scale < 1)
        size = QSizeF(std::max<qreal>(1, size.width() * scale), std::max<qreal>(1, size.height() * scale));
    return size;
}

// Gives the picture at `position` the size it shows at in its format, as the
// layout would size it from `picture`, fitted to the page: let go later, it
// keeps its place.
void holdSize(QTextCursor &cursor, int position, const QSize &picture, int room)
{
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat chars = cursor.charFormat();
    if (!chars.isImageFormat() || picture.isEmpty())
        return;
    QTextImageFormat format = chars.toImageFormat();
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    qreal width = picture.width();
    qreal height = picture.height();
    if (hasWidth && hasHeight) {
        width = format.width();
        height = format.height();
    } else if (hasWidth) {
        width = format.width();
        height = width * picture.height() / picture.width();
    } else if (hasHeight) {
        height = format.height();
        width = height * picture.width() / picture.height();
    }
    if (!(width > 0 && height > 0))
        return;
    const QSizeF fitted = fitToPage(QSizeF(width, height), room, picture);
    if (hasWidth && hasHeight && fitted == QSizeF(format.width(), format.height()))
        return;
    format.setWidth(fitted.width());
    format.setHeight(fitted.height());
    cursor.setCharFormat(format);
}

constexpr int kNotSwapped = INT_MIN;

// What shows in place of a picture that cannot be shown: its alt text, on
// the picture's line (a break in it would start blocks of its own).
QString altTextOf(const QTextCharFormat &chars)
{
    return chars.isImageFormat() ? chars.stringProperty(QTextFormat::ImageAltText).simplified() : QString();
}

// The picture's alt text, in the place of the picture at `position`, in the
// picture's own character format less what makes it a picture; how much
// longer the document grew, or kNotSwapped when it has none.
int putAltText(QTextCursor &cursor, int position)
{
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat chars = cursor.charFormat();
    const QString alt = altTextOf(chars);
    if (alt.isEmpty())
        return kNotSwapped;
    QTextCharFormat text = chars;
    for (const int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                               int(QTextFormat::ImageHeight), int(QTextFormat::ImageAltText),
                               int(QTextFormat::ImageTitle), int(QTextFormat::ImageQuality)})
        text.clearProperty(property);
    cursor.insertText(alt, text);
    return int(alt.size()) - 1;
}

// The stretch Qt lays out again when the character at `position` changes:
// its block, or the whole outermost table holding it (a table is laid out
// whole).
std::pair<int, int> laidOutWith(const QTextDocument &document, int position)
{
    const QTextFrame *frame = document.frameAt(position);
    while (frame && frame->parentFrame() && frame->parentFrame()->parentFrame())
        frame = frame->parentFrame();
    if (frame && frame->parentFrame())
        return {frame->firstPosition(), frame->lastPosition() + 1};
    const QTextBlock block = document.findBlock(position);
    return {block.position(), block.position() + block.length()};
}

} // namespace

WebPictureLoader::WebPictureLoader(QObject *parent)
    : QObject(parent), m_placeTurn("pictures placed", [this] { place(); }),
      m_fetchTurn("pictures asked for", [this] { fetchMore(); })
{
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(16);
    connect(&m_placeTimer, &QTimer::timeout, this, [this] { m_placeTurn.ask(); });
}

WebPictureLoader::~WebPictureLoader()
{
    stop();
}

void WebPictureLoader::load(QTextDocument *document, const QHash<QUrl, QList<int>> &pictures, int room)
{
    stop();
    m_document = document;
    m_pictures = pictures;
    m_room = std::max(1, room);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const QUrl &url = it.key();
        const QString scheme = url.scheme().toLower();
        if (it.value().isEmpty())
            continue;
        // An address with no host ("http://#f") is never fetched: it cannot load.
        if (url.isValid() && !url.host().isEmpty()
            && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            m_inOrder.append(url);
        else
            failed(url);
    }
    // Top first: what she sees first comes first.
    std::sort(m_inOrder.begin(), m_inOrder.end(), [this](const QUrl &a, const QUrl &b) {
        return m_pictures.value(a).constFirst() < m_pictures.value(b).constFirst();
    });
    want();
}

void WebPictureLoader::setNearScreen(int firstPosition, int lastPosition)
{
    m_nearFirst = std::max(0, firstPosition);
    m_nearLast = std::max(m_nearFirst, lastPosition);
    if (!m_document)
        return;
    letGoFarOnes();
    want();
    settleLater();
}

bool WebPictureLoader::isNear(const QUrl &url) const
{
    const QList<int> &at = m_pictures.value(url);
    const auto it = std::lower_bound(at.cbegin(), at.cend(), m_nearFirst);
    return it != at.cend() && *it <= m_nearLast;
}

// Near the screen, or within as far again of it: a picture a little away is
// not let go and asked for again at each move.
bool WebPictureLoader::isKept(const QUrl &url) const
{
    const qint64 span = qint64(m_nearLast) - m_nearFirst;
    const qint64 first = m_nearFirst - span;
    const qint64 last = m_nearLast + span;
    const QList<int> &at = m_pictures.value(url);
    const auto it = std::lower_bound(at.cbegin(), at.cend(), int(std::max<qint64>(first, 0)));
    return it != at.cend() && *it <= last;
}

// The pictures near the screen not in or under way are asked for, nearest to
// the top first; those from the cache go in at once. Those no longer near
// wait no more.
void WebPictureLoader::want()
{
    m_queue.clear();
    if (!m_document)
        return;
    for (const QUrl &url : std::as_const(m_inOrder)) {
        if (!isNear(url) || m_placed.contains(url) || m_underWay.contains(url) || m_failedHere.contains(url))
            continue;
        if (const QImage *cached = imageCache().object(cacheKey(url))) {
            m_arrived.append({url, *cached});
            m_underWay.insert(url);
            m_busy = true;
        } else if (!imageCache().failedRecently(cacheKey(url))) {
            m_queue.append(url);
            m_busy = true;
        } else {
            failed(url);
        }
    }
    if (!m_arrived.isEmpty())
        placeSoon();
    // In a turn of its own: asking for a picture costs the network's setting
    // up, and want() comes in the turn that shows a page.
    if (!m_queue.isEmpty())
        m_fetchTurn.ask();
    finishIfDone();
}

// Pictures far from the screen go, a box of their size in their place; the
// document's layout is not touched (the size is the same).
void WebPictureLoader::letGoFarOnes()
{
    for (auto it = m_placed.begin(); it != m_placed.end();) {
        if (isKept(*it)) {
            ++it;
            continue;
        }
        m_document->addResource(QTextDocument::ImageResource, *it, letGoBox());
        it = m_placed.erase(it);
    }
}

void WebPictureLoader::stop()
{
    // Cut off, not failed: nothing of what follows is heard.
    for (QNetworkReply *reply : std::exchange(m_replies, {})) {
        disconnect(reply, nullptr, this, nullptr);
        // Deleted, not aborted: deleting it ends its transfer, and an abort
        // is an error Qt may already have queued one of its own before.
        reply->deleteLater();
    }
    if (m_decode)
        m_decode->stopped = true;
    m_decode.reset();
    // Its future is no longer listened to; the thread ends at its next step.
    for (auto *watcher : findChildren<QFutureWatcherBase *>(QString(), Qt::FindDirectChildrenOnly)) {
        watcher->disconnect(this);
        watcher->deleteLater();
    }
    m_queue.clear();
    m_bodies.clear();
    m_arrived.clear();
    m_failed.clear();
    m_failedHere.clear();
    m_pictures.clear();
    m_inOrder.clear();
    m_placed.clear();
    m_underWay.clear();
    m_sizes.clear();
    m_due.clear();
    m_busy = false;
    m_placeTimer.stop();
    m_placeTurn.cancel();
    m_fetchTurn.cancel();
    m_document = nullptr;
}

bool WebPictureLoader::isDone() const
{
    return m_queue.isEmpty() && m_replies.isEmpty() && m_bodies.isEmpty() && !m_decode && m_arrived.isEmpty()
           && m_failed.isEmpty() && std::none_of(m_due.cbegin(), m_due.cend(), [this](const QList<int> &at) {
                  const auto it = std::lower_bound(at.cbegin(), at.cend(), m_nearFirst);
                  return it != at.cend() && *it <= m_nearLast;
              });
}

// A few pictures are under way at a time, fetched or waiting for their
// decode: a turn of the loop sets off a few requests, not hundreds, and a
// page of large photos holds a few bodies at once.
void WebPictureLoader::fetchMore()
{
    while (m_replies.size() + m_bodies.size() < kPicturesAtOnce && !m_queue.isEmpty())
        fetch(m_queue.takeFirst());
}

void WebPictureLoader::fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    net::askForEncodedBody(request);
    request.setTransferTimeout(kStallMs);
    QNetworkReply *reply = pictureNetwork()->get(request);
    m_replies.append(reply);
    m_underWay.insert(url);
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxPictureBytes)
            net::abortReply(*reply);
    });
    // However slowly it trickles in, a picture has this long to come whole.
    QTimer::singleShot(kWholeMs, reply, [reply] { net::abortReply(*reply); });
    // Taken in as it comes: a photo read whole at its end held the screen's
    // thread for a tenth of a second.
    QPointer<WebPictureLoader> self(this);
    net::BodyReader::read(reply, kMaxPictureBytes, [self, reply](QByteArray body, bool tooLarge) {
        // Not after the page was left (its replies cut off) or the loader went.
        if (self && self->m_replies.contains(reply))
            self->came(reply, std::move(body), tooLarge);
    });
}

void WebPictureLoader::came(QNetworkReply *reply, QByteArray body, bool tooLarge)
{
    reply->deleteLater();
    m_replies.removeAll(reply);
    const QUrl url = reply->request().url();
    net::PackedBody packed = net::receivePackedBody(*reply, kMaxPictureBytes, std::move(body));
    packed.checked.tooLarge = packed.checked.tooLarge || tooLarge;
    // What the reply says decides at once; a body, unpacked and decoded away
    // from the screen, decides there.
    if (packed.checked.failure != QNetworkReply::NoError || packed.checked.unreadableCoding || packed.checked.tooLarge
        || reply->error() != QNetworkReply::NoError) {
        packed.gzipped = false;
        if (arrival(net::unpack(std::move(packed)), reply->error() != QNetworkReply::NoError) == Arrival::Refused)
            imageCache().rememberFailure(cacheKey(url)); // not asked for again for a while, by any view
        failed(url);
    } else {
        m_bodies.append({url, std::move(packed)});
    }
    decodeNext();
    fetchMore();
    finishIfDone();
}

void WebPictureLoader::decodeNext()
{
    if (m_decode || m_bodies.isEmpty())
        return;
    Body body = m_bodies.takeFirst();
    auto decode = std::make_shared<PictureDecode>();
    decode->url = body.url;
    decode->room = m_room;
    decode->packed = std::move(body.packed);
    m_decode = decode;
    QList<std::weak_ptr<PictureDecode>> &live = liveDecodes();
    live.erase(std::remove_if(live.begin(), live.end(), [](const auto &d) { return d.expired(); }), live.end());
    live.append(decode);
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, sys::handedOff([this, watcher] {
                watcher->deleteLater();
                decoded();
            }));
    ++decodesRunning;
    watcher->setFuture(QtConcurrent::run(&decodePool(), sys::handedOff([decode] {
        runDecode(*decode);
        if (--decodesRunning == 0)
            PageWorkers::releaseFreedMemory();
    })));
}

void WebPictureLoader::decoded()
{
    const std::shared_ptr<PictureDecode> decode = std::exchange(m_decode, nullptr);
    if (!decode)
        return;
    const QString key = cacheKey(decode->url);
    const PictureDecoder::Result &result = decode->result;
    // Kept whatever page is shown next: the next to show it finds it. One
    // that is no picture is not asked for again for a while; one whose
    // connection was lost, by the next page.
    QImage image;
    if (decode->refused || (decode->whole && result.outcome == PictureDecoder::Outcome::Unreadable))
        imageCache().rememberFailure(key);
    else if (decode->whole && result.outcome == PictureDecoder::Outcome::Decoded)
        image = result.image;
    else if (decode->whole && result.outcome == PictureDecoder::Outcome::TooLarge)
        image = placeholder(result.shownSize, m_room);
    if (!image.isNull()) {
        imageCache().insert(key, image, image.sizeInBytes());
        m_arrived.append({decode->url, image});
        placeSoon();
    } else {
        failed(decode->url);
    }
    decodeNext();
    fetchMore();
    finishIfDone();
}

// The pictures that came since the last frame go in as the document's own,
// those that failed become their alt text, and a stretch of their places
// near the screen is settled (settleSome()). One far from the screen by now
// waits in the cache for her to come back.
void WebPictureLoader::place()
{
    const QList<QPair<QUrl, QImage>> arrived = std::exchange(m_arrived, {});
    const QList<QUrl> failedOnes = std::exchange(m_failed, {});
    for (const QUrl &url : failedOnes)
        m_underWay.remove(url);
    if (!m_document)
        return;
    bool shown = false;
    for (const auto &[url, image] : arrived) {
        m_underWay.remove(url);
        if (!m_pictures.contains(url) || !isKept(url))
            continue;
        // A picture kept for a wider view shrinks to this page's width, as a
        // phone page's style would make it.
        const QImage fitted = image.width() > m_room ? image.scaledToWidth(m_room, Qt::SmoothTransformation) : image;
        m_document->addResource(QTextDocument::ImageResource, url, fitted);
        m_placed.insert(url);
        shown = true;
        // Its places take its size once; let go and back, it fills the boxes
        // they hold.
        if (!m_sizes.contains(url)) {
            m_sizes.insert(url, fitted.size());
            m_due.insert(url, m_pictures.value(url));
        }
    }
    for (const QUrl &url : failedOnes)
        if (m_pictures.contains(url))
            m_due.insert(url, m_pictures.value(url));
    settleSome();
    // A picture whose boxes were sized already changes no layout: the
    // screen only draws it.
    if (shown)
        emit m_document->documentLayout()->update();
    settleLater();
    finishIfDone();
}

// Another turn for the places left to settle (the next frame, or once the
// page is laid out whole).
void WebPictureLoader::placeSoon()
{
    if (!m_placeTimer.isActive() && !m_placeTurn.isAsked())
        m_placeTimer.start();
}

void WebPictureLoader::settleLater()
{
    if (!m_due.isEmpty() && m_document)
        placeSoon();
}

// A picture that cannot be shown (no such picture, refused, unreadable, its
// connection lost) is not asked for again on this page; where it has alt
// text, the text takes its place.
void WebPictureLoader::failed(const QUrl &url)
{
    m_failedHere.insert(url);
    m_failed.append(url);
    m_busy = true;
    placeSoon();
}

// Qt lays a long page out a step at a time (PageLayoutStepper); a change
// while it is under way has Qt take the blocks past where it got to as laid
// out with no lines, and they never show (the rest of a page of blocks with
// no margins went blank). Its last block laid out, the page is whole. A
// document no view gave a width is laid out by nothing.
bool WebPictureLoader::isLaidOutWhole() const
{
    if (!(m_document->pageSize().width() > 0))
        return true;
    QTextBlock last = m_document->lastBlock();
    while (last.isValid() && !last.isVisible())
        last = last.previous();
    return !last.isValid() || last.layout()->lineCount() > 0;
}

// Each change of the document has Qt lay out again the blocks it touches
// (a table whole) and move every block below: a turn makes one change,
// the places nearest the screen and those close to them in the document,
// up to kPlacedCharacters laid out again; once the page is laid out whole.
void WebPictureLoader::settleSome()
{
    struct Place
    {
        int position;
        QUrl url;
    };
    if (m_due.isEmpty() || !isLaidOutWhole())
        return;
    QList<Place> ready;
    for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        // A place in a hidden block shows nothing: there is nothing to settle.
        it.value().removeIf([this](int position) { return !m_document->findBlock(position).isVisible(); });
        for (const int position : std::as_const(it.value()))
            ready.append({position, it.key()});
    }
    m_due.removeIf([](const auto &due) { return due.value().isEmpty(); });
    if (ready.isEmpty())
        return;
    const auto distance = [this](int position) {
        return position < m_nearFirst ? qint64(m_nearFirst) - position
                                      : std::max<qint64>(0, qint64(position) - m_nearLast);
    };
    const Place first = *std::min_element(ready.cbegin(), ready.cend(), [&](const Place &a, const Place &b) {
        return std::pair(distance(a.position), a.position) < std::pair(distance(b.position), b.position);
    });
    // Then the others, nearest to it in the document first, while the
    // stretch they span stays within the budget.
    std::sort(ready.begin(), ready.end(), [&](const Place &a, const Place &b) {
        return std::abs(qint64(a.position) - first.position) < std::abs(qint64(b.position) - first.position);
    });
    QTextCursor edit(m_document);
    std::pair<int, int> stretch = laidOutWith(*m_document, first.position);
    qint64 grown = 0;
    QList<Place> chosen;
    for (const Place &place : std::as_const(ready)) {
        const std::pair<int, int> unit = laidOutWith(*m_document, place.position);
        const std::pair<int, int> wider(std::min(stretch.first, unit.first), std::max(stretch.second, unit.second));
        qint64 grows = 0;
        if (m_failedHere.contains(place.url)) {
            edit.setPosition(place.position);
            edit.setPosition(place.position + 1, QTextCursor::KeepAnchor);
            grows = std::max<qint64>(0, altTextOf(edit.charFormat()).size() - 1);
        }
        if (!chosen.isEmpty() && qint64(wider.second) - wider.first + grown + grows > kPlacedCharacters)
            continue;
        stretch = wider;
        grown += grows;
        chosen.append(place);
    }
    // From the bottom up, so the places above stand where they were.
    std::sort(chosen.begin(), chosen.end(), [](const Place &a, const Place &b) { return a.position > b.position; });
    // Where text took a picture's place (as positions stood before), top
    // first, and how much the document grew up to and with each.
    QList<int> at;
    QList<int> grownBy;
    edit.beginEditBlock();
    for (const Place &place : std::as_const(chosen)) {
        m_due[place.url].removeOne(place.position);
        if (!m_failedHere.contains(place.url)) {
            holdSize(edit, place.position, m_sizes.value(place.url), m_room);
            continue;
        }
        const int grew = putAltText(edit, place.position);
        if (grew != kNotSwapped) {
            at.prepend(place.position);
            grownBy.prepend(grew);
        }
    }
    edit.endEditBlock();
    m_due.removeIf([](const auto &due) { return due.value().isEmpty(); });
    if (!at.isEmpty())
        movePlaces(at, grownBy);
}

// After alt texts went in at `at` (ascending, as positions stood before),
// the document `grownBy` longer up to and with each: the places after them
// move on, and those that became text are no pictures any more.
void WebPictureLoader::movePlaces(const QList<int> &at, QList<int> grownBy)
{
    for (qsizetype i = 1; i < grownBy.size(); ++i)
        grownBy[i] += grownBy[i - 1];
    const auto moved = [&](QList<int> &positions) {
        QList<int> kept;
        for (const int position : std::as_const(positions)) {
            const auto after = std::lower_bound(at.cbegin(), at.cend(), position);
            if (after != at.cend() && *after == position)
                continue; // text now
            const qsizetype before = after - at.cbegin();
            kept.append(position + (before > 0 ? grownBy[before - 1] : 0));
        }
        positions = kept;
    };
    for (QList<int> &positions : m_due)
        moved(positions);
    QList<QUrl> gone;
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        moved(it.value());
        if (it.value().isEmpty())
            gone.append(it.key());
    }
    for (const QUrl &url : std::as_const(gone)) {
        m_pictures.remove(url);
        m_inOrder.removeAll(url);
    }
}

void WebPictureLoader::finishIfDone()
{
    if (!m_document || !m_busy || !isDone())
        return;
    m_busy = false;
    emit finished();
}

void WebPictureLoader::setPictureCacheLimit(qint64 bytes)
{
    imageCache().setByteLimit(bytes);
}

qint64 WebPictureLoader::pictureCacheBytes()
{
    return imageCache().bytes();
}

void WebPictureLoader::clearPictureCache()
{
    imageCache().clear();
}

int WebPictureLoader::decodesUnderWay()
{
    return decodesRunning;
}

int WebPictureLoader::repliesAlive()
{
    return int(pictureNetwork()->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly).size());
}

bool WebPictureLoader::stopAllDecodes(const QDeadlineTimer &deadline)
{
    for (const auto &weak : std::as_const(liveDecodes()))
        if (const auto decode = weak.lock())
            decode->stopped = true;
    decodePool().clear();
    return decodePool().waitForDone(int(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
}

} // namespace ui
