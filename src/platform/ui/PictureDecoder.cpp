#include "PictureDecoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QList>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// The picture's bytes, read as a device that fails once its page was left:
// every decoder reads through it in small steps, so a stopped decode ends
// at its next step.
class StoppableBytes : public QIODevice
{
public:
    StoppableBytes(const QByteArray &data, const std::atomic<bool> &stopped) : m_data(data), m_stopped(stopped)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stopped)
            return -1;
        const qint64 n = std::min(maxSize, m_data.size() - pos());
        if (n <= 0)
            return n < 0 ? -1 : 0;
        std::memcpy(data, m_data.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray &m_data;
    const std::atomic<bool> &m_stopped;
};

// The screen's own format: 16-bit, grey and palette pictures come out of
// Qt's readers in formats every paint would convert again.
QImage onScreenFormat(QImage image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

// ---- PNG, row by row --------------------------------------------------------------

struct PngHeader
{
    quint32 width = 0;
    quint32 height = 0;
    int depth = 0;
    int colourType = -1;
    bool interlaced = false;

    bool valid() const { return width > 0 && height > 0 && colourType >= 0; }
    int channels() const
    {
        switch (colourType) {
        case 0:
        case 3:
            return 1;
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        }
        return 0;
    }
    // Depths the format allows for the colour type.
    bool sane() const
    {
        switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        }
        return false;
    }
};

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

PngHeader pngHeader(const QByteArray &data)
{
    PngHeader header;
    if (data.size() < 33 || !data.startsWith(QByteArray::fromRawData(kPngSignature, 8)) || data.mid(12, 4) != "IHDR")
        return header;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    header.width = qFromBigEndian<quint32>(bytes + 16);
    header.height = qFromBigEndian<quint32>(bytes + 20);
    header.depth = bytes[24];
    header.colourType = bytes[25];
    header.interlaced = bytes[28] != 0;
    if (!header.sane())
        header.colourType = -1;
    return header;
}

// Reads a PNG that is not interlaced into `out` pixels, each the average of
// the source pixels it covers, holding two source rows at a time; false when
// the data is not a whole PNG of that header, or the decode was stopped.
class PngRows
{
public:
    PngRows(const QByteArray &data, const PngHeader &header, const QSize &out, const std::atomic<bool> &stopped)
        : m_data(data), m_header(header), m_out(out), m_stopped(stopped)
    { }

    bool read(QImage *image)
    {
        const int channels = m_header.channels();
        const qint64 bitsPerPixel = qint64(channels) * m_header.depth;
        m_rowBytes = size_t((qint64(m_header.width) * bitsPerPixel + 7) / 8);
        m_pixelBytes = size_t(std::max<qint64>(1, bitsPerPixel / 8));
        m_row.assign(m_rowBytes + 1, 0);
        m_previous.assign(m_rowBytes, 0);
        m_column.resize(m_header.width);
        for (quint32 x = 0; x < m_header.width; ++x)
            m_column[x] = int(qint64(x) * m_out.width() / m_header.width);
        m_sums.assign(size_t(m_out.width()) * 4, 0);
        m_counts.assign(size_t(m_out.width()), 0);
        *image = QImage(m_out, QImage::Format_ARGB32_Premultiplied);
        if (image->isNull())
            return false;
        m_image = image;

        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return false;
        const bool whole = inflateAll(stream);
        inflateEnd(&stream);
        return whole && m_y == m_header.height;
    }

private:
    bool inflateAll(z_stream &stream)
    {
        const auto *bytes = reinterpret_cast<const uchar *>(m_data.constData());
        qsizetype at = 8;
        size_t filled = 0;
        while (at + 12 <= m_data.size()) {
            const quint32 length = qFromBigEndian<quint32>(bytes + at);
            const QByteArray type = m_data.mid(at + 4, 4);
            if (length > quint32(m_data.size() - at - 12))
                return false;
            const uchar *chunk = bytes + at + 8;
            at += 12 + qsizetype(length);
            if (type == "PLTE")
                readPalette(chunk, length);
            else if (type == "tRNS")
                readTransparency(chunk, length);
            else if (type == "IEND")
                break;
            if (type != "IDAT")
                continue;
            stream.next_in = const_cast<uchar *>(chunk);
            stream.avail_in = length;
            while (stream.avail_in > 0 && m_y < m_header.height) {
                if (m_stopped)
                    return false;
                stream.next_out = m_row.data() + filled;
                stream.avail_out = uInt(m_row.size() - filled);
                const int rc = inflate(&stream, Z_NO_FLUSH);
                if (rc != Z_OK && rc != Z_STREAM_END)
                    return false;
                filled = m_row.size() - stream.avail_out;
                if (filled == m_row.size()) {
                    if (!takeRow())
                        return false;
                    filled = 0;
                }
                if (rc == Z_STREAM_END)
                    break;
            }
            if (m_y == m_header.height)
                break;
        }
        flushRow();
        return true;
    }

    void readPalette(const uchar *chunk, quint32 length)
    {
        m_palette.clear();
        for (quint32 i = 0; i + 2 < length && m_palette.size() < 256; i += 3)
            m_palette.append(qRgb(chunk[i], chunk[i + 1], chunk[i + 2]));
    }
    void readTransparency(const uchar *chunk, quint32 length)
    {
        if (m_header.colourType == 3) {
            for (quint32 i = 0; i < length && i < quint32(m_palette.size()); ++i)
                m_palette[int(i)]
                    = qRgba(qRed(m_palette[int(i)]), qGreen(m_palette[int(i)]), qBlue(m_palette[int(i)]), chunk[i]);
        } else if ((m_header.colourType == 0 && length >= 2) || (m_header.colourType == 2 && length >= 6)) {
            m_hasKey = true;
            for (quint32 i = 0; i < 3 && 2 * i + 1 < length; ++i)
                m_key[i] = qFromBigEndian<quint16>(chunk + 2 * i);
        }
    }

    // Undoes the row's filter against the row above.
    bool unfilter()
    {
        const uchar filter = m_row[0];
        uchar *row = m_row.data() + 1;
        const uchar *above = m_previous.data();
        const size_t step = m_pixelBytes;
        for (size_t i = 0; i < m_rowBytes; ++i) {
            const int left = i >= step ? row[i - step] : 0;
            const int up = above[i];
            const int upLeft = i >= step ? above[i - step] : 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                row[i] = uchar(row[i] + left);
                break;
            case 2:
                row[i] = uchar(row[i] + up);
                break;
            case 3:
                row[i] = uchar(row[i] + (left + up) / 2);
                break;
            case 4: {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left);
                const int pb = std::abs(p - up);
                const int pc = std::abs(p - upLeft);
                row[i] = uchar(row[i] + (pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft));
                break;
            }
            default:
                return false;
            }
        }
        return true;
    }

    // Sample `channel` of pixel `x`, as stored (up to 16 bits).
    quint32 sample(const uchar *row, quint32 x, int channel) const
    {
        const int depth = m_header.depth;
        if (depth == 16)
            return qFromBigEndian<quint16>(row + 2 * (size_t(x) * m_header.channels() + channel));
        if (depth == 8)
            return row[size_t(x) * m_header.channels() + channel];
        const size_t bit = size_t(x) * depth;
        return (row[bit / 8] >> (8 - depth - int(bit % 8))) & ((1u << depth) - 1);
    }

    QRgb pixel(const uchar *row, quint32 x) const
    {
        const int depth = m_header.depth;
        const quint32 most = (1u << depth) - 1;
        const auto eight = [&](quint32 v) { return int(depth == 16 ? v >> 8 : v * 255 / most); };
        switch (m_header.colourType) {
        case 0: {
            const quint32 v = sample(row, x, 0);
            return qRgba(eight(v), eight(v), eight(v), m_hasKey && v == m_key[0] ? 0 : 255);
        }
        case 2: {
            const quint32 r = sample(row, x, 0), g = sample(row, x, 1), b = sample(row, x, 2);
            const bool key = m_hasKey && r == m_key[0] && g == m_key[1] && b == m_key[2];
            return qRgba(eight(r), eight(g), eight(b), key ? 0 : 255);
        }
        case 3: {
            const quint32 i = sample(row, x, 0);
            return i < quint32(m_palette.size()) ? m_palette.at(int(i)) : qRgba(0, 0, 0, 0);
        }
        case 4:
            return qRgba(eight(sample(row, x, 0)), eight(sample(row, x, 0)), eight(sample(row, x, 0)),
                         eight(sample(row, x, 1)));
        default:
            return qRgba(eight(sample(row, x, 0)), eight(sample(row, x, 1)), eight(sample(row, x, 2)),
                         eight(sample(row, x, 3)));
        }
    }

    bool takeRow()
    {
        if (!unfilter())
            return false;
        const int outY = int(qint64(m_y) * m_out.height() / m_header.height);
        if (outY != m_outY)
            flushRow();
        m_outY = outY;
        const uchar *row = m_row.data() + 1;
        for (quint32 x = 0; x < m_header.width; ++x) {
            const QRgb p = qPremultiply(pixel(row, x));
            quint64 *sum = &m_sums[size_t(m_column[x]) * 4];
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            sum[3] += qAlpha(p);
            ++m_counts[size_t(m_column[x])];
        }
        std::memcpy(m_previous.data(), row, m_rowBytes);
        ++m_y;
        return true;
    }

    // The output row the source rows so far fell in, each pixel their average.
    void flushRow()
    {
        if (m_outY < 0 || m_outY >= m_out.height())
            return;
        auto *line = reinterpret_cast<QRgb *>(m_image->scanLine(m_outY));
        for (int x = 0; x < m_out.width(); ++x) {
            const quint64 n = std::max<quint64>(1, m_counts[size_t(x)]);
            const quint64 *sum = &m_sums[size_t(x) * 4];
            line[x] = qRgba(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n), int(sum[3] / n));
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        std::fill(m_counts.begin(), m_counts.end(), 0);
        m_outY = -1;
    }

    const QByteArray &m_data;
    const PngHeader m_header;
    const QSize m_out;
    const std::atomic<bool> &m_stopped;
    size_t m_rowBytes = 0;
    size_t m_pixelBytes = 1;
    std::vector<uchar> m_row;
    std::vector<uchar> m_previous;
    std::vector<int> m_column;
    std::vector<quint64> m_sums;
    std::vector<quint64> m_counts;
    QList<QRgb> m_palette;
    bool m_hasKey = false;
    quint32 m_key[3] = {0, 0, 0};
    QImage *m_image = nullptr;
    quint32 m_y = 0;
    int m_outY = -1;
};

} // namespace

QSize PictureDecoder::shownSize(const QSize &size, int room)
{
    room = std::max(1, room);
    if (size.width() <= room)
        return size;
    return QSize(room, std::max(1, int(qint64(size.height()) * room / size.width())));
}

PictureDecoder::Result PictureDecoder::decode(const QByteArray &data, int room, const std::atomic<bool> &stopped)
{
    Result result;
    StoppableBytes bytes(data, stopped);
    QImageReader reader(&bytes);
    reader.setAutoTransform(true);
    // The header alone: nothing is decoded yet.
    const QSize size = reader.size();
    if (stopped) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    if (!size.isValid() || size.isEmpty())
        return result;
    result.shownSize = shownSize(size, room);
    const qint64 pixels = qint64(size.width()) * size.height();
    const qint64 shownPixels = qint64(result.shownSize.width()) * result.shownSize.height();
    if (pixels > kMostPixels || size.width() > kLongestSide || size.height() > kLongestSide
        || shownPixels > kMostShownPixels) {
        result.outcome = Outcome::TooLarge;
        return result;
    }

    const QByteArray format = reader.format();
    PngHeader png = format == "png" ? pngHeader(data) : PngHeader();
    if (png.valid() && QSize(int(png.width), int(png.height)) != size)
        png = PngHeader(); // read here only what Qt sized alike
    const bool shrinks = result.shownSize != size;
    QImage image;
    if (png.valid() && !png.interlaced && (png.depth != 8 || (png.colourType != 2 && png.colourType != 6))) {
        // Qt reads these whole, at 8 bytes a pixel for 16 bits a channel,
        // before it shrinks them.
        PngRows rows(data, png, result.shownSize, stopped);
        if (!rows.read(&image))
            image = QImage();
    } else {
        const bool whileRead = format == "jpeg" || (png.valid() && !png.interlaced);
        const int bytesAPixel = png.valid() && png.depth == 16 ? 8 : 4;
        if (!whileRead && pixels * bytesAPixel > kMostWholeBytes) {
            result.outcome = Outcome::TooLarge;
            return result;
        }
        if (shrinks && whileRead)
            reader.setScaledSize(result.shownSize);
        image = reader.read();
    }
    if (stopped) {
        result.outcome = Outcome::Stopped;
        return result;
    }
    if (image.isNull())
        return result;
    // A reader that ignored the size asked for, or a picture turned on its
    // side by its orientation, still shows no wider than the room.
    if (image.width() > room)
        image = image.scaledToWidth(room, Qt::SmoothTransformation);
    result.image = onScreenFormat(std::move(image));
    result.outcome = Outcome::Decoded;
    return result;
}

} // namespace ui
