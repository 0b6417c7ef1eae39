#include "app/widgets/WebImage.h"

#include "app/store/AFLocalImageCache.h"
#include "app/store/PictureBytes.h"
#include "app/util/Function.h"
#include "platform/net/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/PictureWorker.h"
#include "platform/ui/Screen.h"

#include <QHash>
#include <QPointer>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// The platform's code for an address of a scheme it will not load.
constexpr int kUnsupportedURL = -1002;

// About 48 MiB of decoded pictures, and the addresses that failed lately.
ui::PictureCache<ui::Image> &memoryCache()
{
    static ui::PictureCache<ui::Image> cache(48 * 1024 * 1024);
    return cache;
}

QString cacheKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString cacheDirectory()
{
    return AFLocalImageCache().pathInCacheDirectory(AFLocalImageCache::cacheDirectoryName());
}

// Where a picture goes: an image view's picture, or one state of a button's
// picture or background picture. `slot` names the remembered request.
struct Target
{
    QWidget *owner = nullptr;
    QByteArray slot;
    std::function<void(const ui::Image &)> show;
    std::function<ui::Image()> current;
};

// The request a target is waiting for, kept on the widget itself so it goes
// away with it.
QByteArray urlProperty(const Target &t)
{
    return "_zelvaraWebImageUrl" + t.slot;
}
QByteArray idProperty(const Target &t)
{
    return "_zelvaraWebImageId" + t.slot;
}

QUrl rememberedUrl(const Target &t)
{
    return t.owner->property(urlProperty(t).constData()).toUrl();
}

quint64 rememberedId(const Target &t)
{
    return t.owner->property(idProperty(t).constData()).toULongLong();
}

void rememberRequest(const Target &t, const QUrl &url, quint64 id)
{
    t.owner->setProperty(urlProperty(t).constData(), url);
    t.owner->setProperty(idProperty(t).constData(), QVariant::fromValue(id));
}

void forgetRequest(const Target &t)
{
    t.owner->setProperty(urlProperty(t).constData(), QVariant());
    t.owner->setProperty(idProperty(t).constData(), QVariant());
}

// How large a picture is decoded: as wide as the screen at its scale, or
// covering the screen at its scale (the viewer's zoom).
enum class Fit { Screen, Zoom };

ui::PictureDecoder::Fit decoderFit(Fit fit)
{
    const QSizeF points = ui::Screen::mainScreen()->bounds().size();
    const qreal scale = std::max<qreal>(1, ui::Screen::mainScreen()->scale());
    const int shortSide = int(std::ceil(std::min(points.width(), points.height()) * scale));
    const int longSide = int(std::ceil(std::max(points.width(), points.height()) * scale));
    if (fit == Fit::Zoom)
        return {QSize(shortSide, longSide), WebImage::kMostZoomPixels};
    return {QSize(shortSide, 0), WebImage::kMostPixels};
}

// The memory cache's key of a picture at a fit: the viewer's larger decode
// is kept apart from the feed's.
QString memoryKey(const QUrl &url, Fit fit)
{
    return fit == Fit::Zoom ? cacheKey(url) + QStringLiteral(" zoom") : cacheKey(url);
}

// In a worker thread: the picture the disk cache keeps for the address,
// decoded at `fit`; null when there is none (or none whole).
QImage readFromDisk(const QString &directory, const QUrl &url, const ui::PictureDecoder::Fit &fit,
                    const std::atomic<bool> &stopped)
{
    // Only the two types the saver writes under their own names can be there.
    const QString extension = AFLocalImageCache::extensionForURL(url);
    if (extension != QLatin1String("png") && extension != QLatin1String("jpg"))
        return QImage();
    const AFLocalImageCache cache;
    const QString name = AFLocalImageCache::imageNameForURL(url);
    const QByteArray bytes = cache.loadImageData(directory, name);
    if (bytes.isEmpty() || stopped)
        return QImage();
    // One kept cut short before such pictures were refused goes, and the
    // picture is asked for again.
    if (!PictureBytes::endsWhole(bytes)) {
        cache.deleteImageData(directory, name);
        return QImage();
    }
    return ui::PictureDecoder::decode(bytes, fit, stopped).image;
}

void saveToDisk(const QUrl &url, const ui::Image &image)
{
    AFLocalImageCache cache;
    if (!cache.createDirInCache(AFLocalImageCache::cacheDirectoryName()))
        return;
    cache.saveImageToCacheDir(cacheDirectory(), image, Function::md5(cacheKey(url)),
                              AFLocalImageCache::extensionForURL(url));
}

// A download goes to disk as it came, in a worker thread: re-encoding would
// cost time and, for a JPEG, quality, and the next read decodes it anyway.
// Only a picture known to end whole goes there; one of a format nothing
// vouches for is shown this run but never kept for the next.
void saveBytesToDisk(const QUrl &url, const QByteArray &data)
{
    const QString directory = cacheDirectory();
    const QString name = Function::md5(cacheKey(url));
    const QString extension = AFLocalImageCache::extensionForURL(url);
    ui::PictureWorker::run(nullptr, [directory, name, extension, data](const std::atomic<bool> &) {
        const AFLocalImageCache cache;
        if (PictureBytes::endsWhole(data) && cache.createDirectory(directory))
            cache.saveImageDataToCacheDir(directory, data, name, extension);
    });
}

// What a target does with the end of its load.
struct Waiter
{
    QPointer<QWidget> owner;
    Target target;
    quint64 id = 0;
    WebImage::Success success;
    std::function<void(const net::Error &)> failed;
};

net::Error pictureError(const QString &description)
{
    return net::Error(net::kSerializationErrorDomain, 0, {{QStringLiteral("NSLocalizedDescription"), description}});
}

// One load of an address at a fit: the disk cache read and decoded in a
// worker, else the download, decoded in a worker. Shared by every target
// asking for it while it runs (the rows of a screen showing one picture),
// and dropped, with its request and its decode, once none of them is left.
class Load : public QObject
{
public:
    static void join(const QUrl &url, Fit fit, Waiter waiter)
    {
        const QString key = memoryKey(url, fit);
        if (Load *load = running().value(key)) {
            load->add(std::move(waiter));
            return;
        }
        auto *load = new Load(url, fit);
        running().insert(key, load);
        load->add(std::move(waiter));
        load->readDisk();
    }

private:
    static QHash<QString, Load *> &running()
    {
        static QHash<QString, Load *> all;
        return all;
    }

    Load(const QUrl &url, Fit fit) : m_url(url), m_fit(fit), m_decoderFit(decoderFit(fit)) { }

    void add(Waiter waiter)
    {
        const QObject *owner = waiter.owner.data();
        connect(owner, &QObject::destroyed, this, [this, owner] {
            m_waiters.removeIf([owner](const Waiter &w) { return !w.owner || w.owner.data() == owner; });
            if (m_waiters.isEmpty())
                drop();
        });
        m_waiters.append(std::move(waiter));
    }

    void drop()
    {
        if (m_stop)
            *m_stop = true; // nobody waits for its decode any more
        running().remove(memoryKey(m_url, m_fit));
        deleteLater();
    }

    void readDisk()
    {
        auto read = std::make_shared<QImage>();
        const QString directory = cacheDirectory();
        m_stop = ui::PictureWorker::run(
            this,
            [read, directory, url = m_url, fit = m_decoderFit](const std::atomic<bool> &stopped) {
                *read = readFromDisk(directory, url, fit, stopped);
            },
            [this, read] { readFromDiskDone(*read); });
    }

    void readFromDiskDone(const QImage &image)
    {
        if (!image.isNull()) {
            deliver(ui::Image(image), true, QByteArray());
            return;
        }
        // Pictures come from web servers only, never from local files; one
        // that failed a moment ago fails again without asking.
        if (!isWebAddress(m_url)) {
            finish(net::Error(net::kURLErrorDomain, kUnsupportedURL,
                              {{QStringLiteral("NSErrorFailingURLStringKey"), m_url.toString()}}),
                   false);
            return;
        }
        if (memoryCache().failedRecently(cacheKey(m_url))) {
            finish(pictureError(QStringLiteral("failed a moment ago")), false);
            return;
        }
        // This object is the context: once it is gone nothing here runs.
        WebImage::client()->getData(
            m_url, this, [this](const QByteArray &data) { arrived(data); },
            [this](const net::Error &error) { finish(error, true); });
    }

    void arrived(const QByteArray &data)
    {
        // Read through to its end in the worker too: a photo's bytes are
        // megabytes.
        auto decoded = std::make_shared<QImage>();
        auto cut = std::make_shared<bool>(false);
        m_stop = ui::PictureWorker::run(
            this,
            [decoded, cut, data, fit = m_decoderFit](const std::atomic<bool> &stopped) {
                *cut = PictureBytes::ending(data) == PictureBytes::Ending::Cut;
                if (!*cut)
                    *decoded = ui::PictureDecoder::decode(data, fit, stopped).image;
            },
            [this, decoded, cut, data] {
                // A picture that stops before its end came with no length to
                // tell it was cut: its connection was lost, as with a length,
                // and the next load asks again.
                if (*cut)
                    finish(net::Error(net::kURLErrorDomain, net::URLErrorNetworkConnectionLost,
                                      {{QStringLiteral("NSLocalizedDescription"),
                                        QStringLiteral("The network connection was lost.")}}),
                           true);
                else if (decoded->isNull())
                    finish(pictureError(QStringLiteral("not a picture")), true);
                else
                    deliver(ui::Image(*decoded), false, data);
            });
    }

    void deliver(const ui::Image &image, bool fromDisk, const QByteArray &data)
    {
        drop();
        // Kept even when every view has moved on.
        memoryCache().insert(memoryKey(m_url, m_fit), image, image.qimage().sizeInBytes());
        bool saved = false;
        for (const Waiter &w : std::as_const(m_waiters)) {
            if (!w.owner || rememberedUrl(w.target) != m_url)
                continue;
            if (rememberedId(w.target) == w.id)
                forgetRequest(w.target);
            if (fromDisk) {
                // From disk the picture shows in any case.
                w.target.show(image);
                if (w.success)
                    w.success(QUrl(), w.target.current());
            } else if (w.success) {
                w.success(m_url, image);
            } else {
                w.target.show(image);
            }
            if (!fromDisk && !std::exchange(saved, true))
                saveBytesToDisk(m_url, data);
        }
    }

    void finish(const net::Error &error, bool rememberRefusal)
    {
        drop();
        // The server answered and the answer was no picture (refused, too
        // large, not an image): asking again at once would get the same.
        if (rememberRefusal && error.domain != net::kURLErrorDomain)
            memoryCache().rememberFailure(cacheKey(m_url));
        for (const Waiter &w : std::as_const(m_waiters))
            if (w.owner)
                w.failed(error);
    }

    const QUrl m_url;
    const Fit m_fit;
    const ui::PictureDecoder::Fit m_decoderFit;
    QList<Waiter> m_waiters;
    ui::PictureWorker::Stop m_stop;
};

void load(const Target &target, const QUrl &url, const ui::Image &placeholder, WebImage::Success success,
          WebImage::Failure failure, Fit fit = Fit::Screen)
{
    forgetRequest(target); // a new load replaces the running one
    if (url.isEmpty()) {
        // No picture: a reused row shows none of the row it drew before.
        target.show(placeholder);
        return;
    }

    if (const ui::Image *hit = memoryCache().object(memoryKey(url, fit))) {
        if (success)
            success(QUrl(), *hit);
        else
            target.show(*hit);
        return;
    }

    // Nothing of another address stays while this one loads.
    target.show(placeholder);
    static quint64 lastId = 0;
    const quint64 id = ++lastId;
    rememberRequest(target, url, id);

    auto failed = [target, url, id, failure](const net::Error &error) {
        if (rememberedUrl(target) != url)
            return;
        if (rememberedId(target) == id)
            forgetRequest(target);
        if (failure)
            failure(url, error);
    };
    Load::join(url, fit, Waiter{target.owner, target, id, std::move(success), std::move(failed)});
}

Target imageViewTarget(ui::ImageView *view)
{
    return Target{view, QByteArray(), [view](const ui::Image &image) { view->setImage(image); },
                  [view] { return view->image(); }};
}

Target buttonTarget(ui::Button *button, int state, bool background)
{
    Target t;
    t.owner = button;
    t.slot = (background ? "Background" : "Image") + QByteArray::number(state);
    if (background) {
        t.show = [button, state](const ui::Image &image) { button->setBackgroundImageForState(image, state); };
        t.current = [button, state] { return button->backgroundImageForState(state); };
    } else {
        t.show = [button, state](const ui::Image &image) { button->setImageForState(image, state); };
        t.current = [button, state] { return button->imageForState(state); };
    }
    return t;
}

WebImage::Failure buttonFailure(WebImage::ButtonFailure failure)
{
    if (!failure)
        return nullptr;
    return [failure](const QUrl &, const net::Error &error) { failure(error); };
}

} // namespace

// ---- Image views --------------------------------------------------------------

void WebImage::setImageWithURL(ui::ImageView *view, const QUrl &url)
{
    setImageWithURL(view, url, ui::Image());
}

void WebImage::setImageWithURL(ui::ImageView *view, const QUrl &url, const ui::Image &placeholder)
{
    setImageWithURLRequest2(view, url, placeholder, nullptr, nullptr);
}

void WebImage::setImageWithURL(ui::ImageView *view, const QString &url)
{
    setImageWithURL(view, QUrl(url), ui::Image());
}

void WebImage::setImageWithURL(ui::ImageView *view, const QString &url, const ui::Image &placeholder)
{
    setImageWithURL(view, QUrl(url), placeholder);
}

void WebImage::setImageWithURLRequest2(ui::ImageView *view, const QUrl &request, const ui::Image &placeholder,
                                       Success success, Failure failure)
{
    if (!view)
        return;
    load(imageViewTarget(view), request, placeholder, std::move(success), std::move(failure));
}

void WebImage::setZoomableImageWithURL(ui::ImageView *view, const QUrl &url, const ui::Image &placeholder)
{
    if (!view)
        return;
    load(imageViewTarget(view), url, placeholder, nullptr, nullptr, Fit::Zoom);
}

// ---- Buttons ----------------------------------------------------------------------

void WebImage::setImageForState(ui::Button *button, int state, const QUrl &url)
{
    setImageForState(button, state, url, ui::Image());
}

void WebImage::setImageForState(ui::Button *button, int state, const QUrl &url, const ui::Image &placeholder)
{
    setImageForState2(button, state, url, placeholder, nullptr, nullptr);
}

void WebImage::setImageForState(ui::Button *button, int state, const QString &url)
{
    setImageForState(button, state, QUrl(url), ui::Image());
}

void WebImage::setBackgroundImageForState(ui::Button *button, int state, const QUrl &url)
{
    setBackgroundImageForState(button, state, url, ui::Image());
}

void WebImage::setBackgroundImageForState(ui::Button *button, int state, const QUrl &url, const ui::Image &placeholder)
{
    setBackgroundImageForState2(button, state, url, placeholder, nullptr, nullptr);
}

void WebImage::setBackgroundImageForState(ui::Button *button, int state, const QString &url)
{
    setBackgroundImageForState(button, state, QUrl(url), ui::Image());
}

void WebImage::setImageForState2(ui::Button *button, int state, const QUrl &request, const ui::Image &placeholder,
                                 Success success, ButtonFailure failure)
{
    if (!button)
        return;
    load(buttonTarget(button, state, false), request, placeholder, std::move(success),
         buttonFailure(std::move(failure)));
}

void WebImage::setBackgroundImageForState2(ui::Button *button, int state, const QUrl &request,
                                           const ui::Image &placeholder, Success success, ButtonFailure failure)
{
    if (!button)
        return;
    load(buttonTarget(button, state, true), request, placeholder, std::move(success),
         buttonFailure(std::move(failure)));
}

// ---- Caches -------------------------------------------------------------------------

void WebImage::clearCache()
{
    memoryCache().clear();
}

void WebImage::setImageToCacheWithURL(const QUrl &url, const ui::Image &image)
{
    if (url.isEmpty() || image.isNull())
        return;
    saveToDisk(url, image);
    memoryCache().insert(cacheKey(url), image, image.qimage().sizeInBytes());
}

void WebImage::deleteImageCacheWithURL(const QUrl &url)
{
    if (url.isEmpty())
        return;
    AFLocalImageCache().deleteImageData(cacheDirectory(), AFLocalImageCache::imageNameForURL(url));
}

ui::Image WebImage::cachedImageForURL(const QUrl &url)
{
    const ui::Image *hit = memoryCache().object(cacheKey(url));
    return hit ? *hit : ui::Image();
}

net::HttpClient *WebImage::client()
{
    // Lives as long as the app: replies may still be on their way at exit.
    static net::HttpClient *client = new net::HttpClient(QUrl());
    return client;
}
