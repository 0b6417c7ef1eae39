// Decodes a downloaded picture at no more than the size it is shown, its
// size read from its header first, in whatever thread calls it.
//
// A picture past a pixel bound is never decoded: its caller shows a
// placeholder at its size. A JPEG, and a PNG of 8 bits a channel in colour,
// shrink while Qt reads them; any other PNG that is not interlaced (16 bits a
// channel, grey, a palette) is read here row by row and shrunk as it goes.
// What can only be read whole (GIF, BMP, an interlaced PNG ...) is read only
// when its whole fits a smaller bound. The result is always in the screen's
// own format (32 bits a pixel, premultiplied when it has alpha).
//
// `stopped` is looked at as the bytes are read: a decode whose page was left
// ends within a few rows.
#pragma once

#include <QImage>
#include <QSize>

#include <atomic>

class QByteArray;

namespace ui {

class PictureDecoder
{
public:
    PictureDecoder() = delete;

    // Pixels a picture may have at most to be decoded at all (about a 50
    // megapixel photo), and a side at most.
    static constexpr qint64 kMostPixels = 50'000'000;
    static constexpr int kLongestSide = 32768;
    // Decoded bytes at most of a picture that can only be read whole (a
    // 4000 x 4000 GIF, at 4 bytes a pixel).
    static constexpr qint64 kMostWholeBytes = 64 * 1024 * 1024;
    // Pixels at most as shown (16 MB): a strip thirty screens tall is a
    // placeholder, not a picture the page holds.
    static constexpr qint64 kMostShownPixels = 4'000'000;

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

    // Decoded no wider than `room` pixels (a smaller picture at its own size).
    static Result decode(const QByteArray &data, int room, const std::atomic<bool> &stopped);
    // The size `size` shows at in `room` pixels of width.
    static QSize shownSize(const QSize &size, int room);
};

} // namespace ui
