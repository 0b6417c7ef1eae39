// Tells whether a downloaded picture's bytes reach the end of the picture:
// the image decoders show a JPEG cut short (its bottom grey) without a word,
// so the image cache asks here before it keeps bytes for good.
#pragma once

#include <QByteArray>

class PictureBytes
{
public:
    PictureBytes() = delete;

    // True for a PNG up to its IEND chunk, a JPEG up to its end-of-image
    // marker and a GIF up to its trailer, each read through its own
    // structure (whatever follows is not looked at). Any other format, or
    // one that stops early, is false: nothing vouches for it.
    static bool endsWhole(const QByteArray &data);
};
