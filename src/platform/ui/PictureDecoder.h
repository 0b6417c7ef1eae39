// Decodes a downloaded picture at no more than the size it is shown, its
// size read from its header first, in whatever thread calls it (never the
// screen's: see PictureWorker).
//
// A PNG is read by the PNG library row by row (16 bits, grey and palettes
// turned to 8-bit colour by its own transforms) and shrunk as it goes, so no
// photo is ever whole in memory; an interlaced one is read whole at 8 bits
// when that fits kMostWholeBytes. A JPEG shrinks while Qt reads it. What
// can only be read whole (GIF, BMP ...) is read only when its whole fits
// kMostWholeBytes. The result is always in the screen's own format (32 bits
// a pixel, premultiplied when it has alpha) and never empty when decoded.
//
// `stopped` is looked at as the bytes are read: a decode nobody waits for
// any more ends within a few rows.
#pragma once

#include <QImage>
#include <QSize>

#include <atomic>

class QByteArray;
class QString;

namespace ui {

class PictureDecoder
{
public:
    PictureDecoder() = delete;

    // Pixels a picture may have at most to be decoded at all (a 64 megapixel
    // photo: every phone camera's), and a side at most.
    static constexpr qint64 kMostPixels = 64'000'000;
    static constexpr int kLongestSide = 32768;
    // Decoded bytes at most of a picture that can only be read whole (a
    // 4000 x 4000 GIF, at 4 bytes a pixel).
    static constexpr qint64 kMostWholeBytes = 64 * 1024 * 1024;
    // Pixels at most as a page shows a picture (16 MB): a strip thirty
    // screens tall is a placeholder, not a picture the page holds.
    static constexpr qint64 kMostShownPixels = 4'000'000;

    // How large a photo is decoded: shrunk (never enlarged, its shape kept)
    // until it just covers `cover` (a side of 0 asks nothing of that side),
    // then further until it has at most `pixels` pixels. Any picture within
    // the decoder's bounds fits, however long or thin.
    struct Fit
    {
        QSize cover;
        qint64 pixels = kMostShownPixels;
    };

    enum class Outcome {
        Decoded,
        // Its header tells a size past the bounds: the image is left null,
        // shownSize says how large it would show.
        TooLarge,
        // No picture this side can read (or its size cannot be told).
        Unreadable,
        Stopped,
    };
    struct Result
    {
        Outcome outcome = Outcome::Unreadable;
        QImage image;
        QSize shownSize;
    };

    // A page's picture: no wider than `room` pixels (a smaller picture at its
    // own size); one that would show past kMostShownPixels is TooLarge.
    static Result decode(const QByteArray &data, int room, const std::atomic<bool> &stopped);
    // A photo, at `fit`.
    static Result decode(const QByteArray &data, const Fit &fit, const std::atomic<bool> &stopped);
    // One of the app's own pictures (a file or a resource) at its own size,
    // up to kMostPixels; null when it cannot be read.
    static QImage decodeFile(const QString &path);
    // The size `size` shows at in `room` pixels of width.
    static QSize shownSize(const QSize &size, int room);
    // The size `size` is decoded at for `fit`.
    static QSize fitted(const QSize &size, const Fit &fit);

    // Tests: called at the start of every decode, in the thread decoding.
    using Observer = void (*)();
    static void setObserver(Observer observer);
};

} // namespace ui
