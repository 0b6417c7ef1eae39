// Tells whether a downloaded picture's bytes reach the end of the picture:
// the image decoders show a JPEG or PNG cut short (its bottom grey or
// missing) without a word, so whatever shows or keeps a downloaded picture
// asks here first.
#pragma once

#include <QByteArray>

namespace net {

class PictureBytes
{
public:
    PictureBytes() = delete;

    enum class Ending {
        // A PNG up to its IEND chunk, a JPEG up to its end-of-image marker,
        // a GIF up to its trailer, each read through its own structure
        // (whatever follows is not looked at).
        Whole,
        // One of those three formats by its signature, stopping before its end.
        Cut,
        // Any other format (WebP, BMP ...) or too few bytes to name one:
        // nothing vouches for it either way.
        Unknown,
    };

    static Ending ending(const QByteArray &data);
    // ending() is Whole.
    static bool endsWhole(const QByteArray &data) { return ending(data) == Ending::Whole; }
};

} // namespace net
