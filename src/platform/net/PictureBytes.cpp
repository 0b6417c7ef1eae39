#include "PictureBytes.h"

#include <algorithm>
#include <cstring>

namespace net {

namespace {

using Bytes = const unsigned char *;

quint32 bigEndian32(Bytes p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// Chunk by chunk (length, type, data, CRC) to IEND.
bool pngEndsWhole(Bytes p, qint64 n)
{
    if (n < 8 || std::memcmp(p, kPngSignature, 8) != 0)
        return false;
    qint64 i = 8;
    while (i + 12 <= n) {
        const qint64 end = i + 12 + qint64(bigEndian32(p + i));
        if (end > n)
            return false;
        if (std::memcmp(p + i + 4, "IEND", 4) == 0)
            return true;
        i = end;
    }
    return false;
}

// Entropy-coded data runs to the next marker that is neither a stuffed zero
// nor a restart; returns its offset (at its 0xFF), or -1 at the data's end.
qint64 jpegScanEnd(Bytes p, qint64 n, qint64 i)
{
    while (i < n) {
        const auto *ff = static_cast<Bytes>(std::memchr(p + i, 0xFF, size_t(n - i)));
        if (!ff || ff + 1 >= p + n)
            return -1;
        i = ff - p;
        const unsigned char next = p[i + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            i += 2;
        else if (next == 0xFF)
            ++i; // a fill byte before a marker
        else
            return i;
    }
    return -1;
}

// Marker segment by segment, through every scan, to the end-of-image marker.
bool jpegEndsWhole(Bytes p, qint64 n)
{
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    qint64 i = 2;
    for (;;) {
        // Stray bytes before a marker are skipped, as the decoders do.
        const auto *ff = i < n ? static_cast<Bytes>(std::memchr(p + i, 0xFF, size_t(n - i))) : nullptr;
        if (!ff)
            return false;
        i = ff - p;
        while (i < n && p[i] == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const unsigned char code = p[i++];
        if (code == 0xD9)
            return true;
        if ((code >= 0xD0 && code <= 0xD7) || code == 0x01)
            continue; // markers without a segment
        if (i + 2 > n)
            return false;
        const qint64 length = qint64(p[i]) << 8 | p[i + 1];
        if (length < 2 || i + length > n)
            return false;
        i += length;
        if (code == 0xDA && (i = jpegScanEnd(p, n, i)) < 0)
            return false;
    }
}

// A run of sub-blocks, each its size byte then that many bytes, ended by a
// zero size; false when the data ends first.
bool skipGifBlocks(Bytes p, qint64 n, qint64 &i)
{
    while (i < n) {
        const int size = p[i++];
        if (size == 0)
            return true;
        i += size;
    }
    return false;
}

qint64 gifColorTableBytes(unsigned char flags)
{
    return flags & 0x80 ? 3 * (qint64(1) << ((flags & 0x07) + 1)) : 0;
}

// Block by block (extensions and images) to the trailer.
bool gifEndsWhole(Bytes p, qint64 n)
{
    if (n < 13 || (std::memcmp(p, "GIF87a", 6) != 0 && std::memcmp(p, "GIF89a", 6) != 0))
        return false;
    qint64 i = 13 + gifColorTableBytes(p[10]);
    while (i < n) {
        switch (p[i++]) {
        case 0x3B:
            return true;
        case 0x21: // extension: its label, then sub-blocks
            ++i;
            if (!skipGifBlocks(p, n, i))
                return false;
            break;
        case 0x2C: // image: descriptor, local colours, code size, sub-blocks
            if (i + 9 > n)
                return false;
            i += 9 + gifColorTableBytes(p[i + 8]) + 1;
            if (!skipGifBlocks(p, n, i))
                return false;
            break;
        default:
            return false;
        }
    }
    return false;
}

} // namespace

PictureBytes::Ending PictureBytes::ending(const QByteArray &data)
{
    const auto *p = reinterpret_cast<Bytes>(data.constData());
    const qint64 n = data.size();
    // Enough of each signature to name the format: a body cut inside it
    // names none.
    if (n >= 4 && std::memcmp(p, kPngSignature, size_t(std::min<qint64>(n, 8))) == 0)
        return pngEndsWhole(p, n) ? Ending::Whole : Ending::Cut;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xD8)
        return jpegEndsWhole(p, n) ? Ending::Whole : Ending::Cut;
    if (n >= 4 && std::memcmp(p, "GIF8", 4) == 0)
        return gifEndsWhole(p, n) ? Ending::Whole : Ending::Cut;
    return Ending::Unknown;
}

} // namespace net
