// Loading pictures by address into image views and buttons, in three levels:
// the shared memory cache (by address), the disk cache of AFLocalImageCache
// (PNG and JPEG pictures, across restarts), then the network through the
// HTTP client, keeping what arrives in both caches. A reply cut short is a
// lost connection (nothing of it is shown or kept, and the next load asks
// again), and so is a PNG, JPEG or GIF that stops before its end with
// nothing on the wire to tell (no length announced). A picture of a format
// nothing vouches for (WebP, BMP) is shown and kept in memory, never on disk.
//
// Each image view, and each state of a button's picture or background
// picture, has at most one load of its own: a new load replaces the old one,
// and a late reply for an address the view has moved on from never changes
// the view (it still fills the memory cache). Until its picture is there a
// view shows the placeholder, or nothing (its background): never the picture
// of the address it showed before, so a reused row cannot keep another row's
// picture. An empty address shows the placeholder or nothing the same way.
// A failed load leaves that in place.
//
// Only http and https addresses are fetched. Views asking for one address at
// the same time share one download; an address whose picture the server
// refused or the decoder could not read (too large, not an image) fails
// at once for a few minutes instead of being fetched again for every row.
//
// Reading the disk cache, decoding and writing to disk run away from the
// screen's thread (ui::PictureWorker); the picture lands on the screen's
// thread afterwards, so only a memory hit shows at once. Pictures are
// decoded at the size they show: as wide as the screen at its scale (a feed,
// a detail), or, for the photo viewer, covering the screen at its scale so
// its zoom stays sharp, with their pixels bounded either way. A decode that
// no view waits for any more (every one gone) is skipped or stopped.
#pragma once

#include <QString>
#include <QtGlobal>
#include <QUrl>

#include <functional>

namespace net {
class HttpClient;
struct Error;
} // namespace net

namespace ui {
class Button;
class Image;
class ImageView;
} // namespace ui

class WebImage
{
public:
    // (request address, picture): the address is empty when the picture came
    // from the memory or disk cache.
    using Success = std::function<void(const QUrl &request, const ui::Image &image)>;
    using Failure = std::function<void(const QUrl &request, const net::Error &error)>;
    using ButtonFailure = std::function<void(const net::Error &error)>;

    WebImage() = delete;

    // ---- Image views ------------------------------------------------------
    static void setImageWithURL(ui::ImageView *view, const QUrl &url);
    static void setImageWithURL(ui::ImageView *view, const QUrl &url, const ui::Image &placeholder);
    static void setImageWithURL(ui::ImageView *view, const QString &url);
    static void setImageWithURL(ui::ImageView *view, const QString &url, const ui::Image &placeholder);
    // With a success callback the caller shows the picture itself, except
    // one read from disk, which is shown in any case.
    static void setImageWithURLRequest2(ui::ImageView *view, const QUrl &request, const ui::Image &placeholder,
                                        Success success, Failure failure);
    // For a view that zooms the photo up to the screen it covers (the
    // viewer): decoded that large, and kept apart from the feed's picture.
    static void setZoomableImageWithURL(ui::ImageView *view, const QUrl &url, const ui::Image &placeholder);

    // ---- Buttons, per control state -----------------------------------------
    static void setImageForState(ui::Button *button, int state, const QUrl &url);
    static void setImageForState(ui::Button *button, int state, const QUrl &url, const ui::Image &placeholder);
    static void setImageForState(ui::Button *button, int state, const QString &url);
    static void setBackgroundImageForState(ui::Button *button, int state, const QUrl &url);
    static void setBackgroundImageForState(ui::Button *button, int state, const QUrl &url,
                                           const ui::Image &placeholder);
    static void setBackgroundImageForState(ui::Button *button, int state, const QString &url);
    static void setImageForState2(ui::Button *button, int state, const QUrl &request, const ui::Image &placeholder,
                                  Success success, ButtonFailure failure);
    static void setBackgroundImageForState2(ui::Button *button, int state, const QUrl &request,
                                            const ui::Image &placeholder, Success success, ButtonFailure failure);

    // ---- Caches -------------------------------------------------------------
    // Empties the shared memory cache.
    static void clearCache();
    // Keeps a picture the app already has under an address, on disk and in
    // memory (the new avatar after an upload).
    static void setImageToCacheWithURL(const QUrl &url, const ui::Image &image);
    // Removes the disk entry of an address (an old avatar).
    static void deleteImageCacheWithURL(const QUrl &url);
    // The picture the memory cache holds for the address (at the screen's
    // width); null when none.
    static ui::Image cachedImageForURL(const QUrl &url);

    // Pixels a decoded picture has at most: a feed's or a detail's picture,
    // and a viewer's.
    static constexpr qint64 kMostPixels = 4'000'000;
    static constexpr qint64 kMostZoomPixels = 8'000'000;

    // The client the downloads go through (images only, no default headers).
    static net::HttpClient *client();
};
