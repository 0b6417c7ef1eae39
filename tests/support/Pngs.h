// PNG bytes of a plain picture, for fake servers that answer with pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace zt {

inline QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray pngBytes(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return pngBytes(image);
}

// One PNG chunk: its length, type, data and check value.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = type + data;
    QByteArray check(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                          check.data());
    return chunk + typed + check;
}

// A PNG put together by hand: its header's fields as given, `rows` (each
// row's filter byte, then its bytes) packed into one data chunk, and the
// chunks given between the header and the data.
inline QByteArray pngMadeOf(quint32 width, quint32 height, int depth, int colourType, const QByteArray &rows,
                            const QByteArray &chunks = QByteArray(), bool interlaced = false)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = char(depth);
    header[9] = char(colourType);
    header[12] = char(interlaced ? 1 : 0);
    QByteArray packed(qsizetype(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(rows.constData()),
             uLong(rows.size()));
    packed.truncate(qsizetype(packedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + chunks + pngChunk("IDAT", packed)
           + pngChunk("IEND", QByteArray());
}

// An interlaced PNG (8-bit RGB) of `image`: the seven passes' rows, each
// unfiltered, one after another.
inline QByteArray interlacedPng(const QImage &image)
{
    static const int xStart[] = {0, 4, 0, 2, 0, 1, 0}, yStart[] = {0, 0, 4, 0, 2, 0, 1};
    static const int xStep[] = {8, 8, 4, 4, 2, 2, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray rows;
    rows.reserve(qsizetype(image.width()) * image.height() * 3 + 2 * image.height());
    for (int pass = 0; pass < 7; ++pass) {
        if (xStart[pass] >= image.width())
            continue;
        for (int y = yStart[pass]; y < image.height(); y += yStep[pass]) {
            rows += '\0';
            for (int x = xStart[pass]; x < image.width(); x += xStep[pass]) {
                const QRgb p = image.pixel(x, y);
                rows += char(qRed(p));
                rows += char(qGreen(p));
                rows += char(qBlue(p));
            }
        }
    }
    return pngMadeOf(quint32(image.width()), quint32(image.height()), 8, 2, rows, QByteArray(), true);
}

} // namespace zt
