#include "PictureDecoder.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QImageIOHandler>
#include <QImageReader>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace ui {

namespace {

std::atomic<PictureDecoder::Observer> observer{nullptr};

// The picture's bytes, read as a device that fails once nobody waits for the
// picture: Qt's decoders read through it in small steps, so a stopped decode
// ends at its next step.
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

// ---- Shrinking as rows come -------------------------------------------------------

// Box-averages rows of straight RGBA (8 bits a channel), top to bottom, into
// a picture no larger on either side: each pixel the average of the source
// pixels it covers, holding one output row of sums at a time.
class Shrinker
{
public:
    Shrinker(const QSize &source, const QSize &out, bool alpha)
        : m_source(source), m_alpha(alpha),
          m_image(out, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
    {
        if (m_image.isNull())
            return;
        m_column.resize(size_t(source.width()));
        m_columnCount.assign(size_t(out.width()), 0);
        for (int x = 0; x < source.width(); ++x) {
            m_column[size_t(x)] = int(qint64(x) * out.width() / source.width());
            ++m_columnCount[size_t(m_column[size_t(x)])];
        }
        m_sums.assign(size_t(out.width()) * 4, 0);
    }

    bool valid() const { return !m_image.isNull(); }
    int rowsTaken() const { return m_y; }

    void takeRow(const uchar *rgba)
    {
        if (m_y >= m_source.height())
            return;
        if (m_image.size() == m_source) {
            copyRow(rgba);
            return;
        }
        const int outY = int(qint64(m_y) * m_image.height() / m_source.height());
        if (outY != m_outY)
            flush();
        m_outY = outY;
        ++m_rows;
        quint64 *sums = m_sums.data();
        const int *column = m_column.data();
        for (int x = 0; x < m_source.width(); ++x, rgba += 4) {
            quint64 *sum = sums + size_t(column[x]) * 4;
            if (m_alpha) {
                const QRgb p = qPremultiply(qRgba(rgba[0], rgba[1], rgba[2], rgba[3]));
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
                sum[3] += qAlpha(p);
            } else {
                sum[0] += rgba[0];
                sum[1] += rgba[1];
                sum[2] += rgba[2];
            }
        }
        ++m_y;
    }

    // The picture, when every source row came.
    QImage finish()
    {
        flush();
        return m_y == m_source.height() ? std::move(m_image) : QImage();
    }

private:
    // At its own size a row is only converted: no sums, no divisions.
    void copyRow(const uchar *rgba)
    {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(m_y));
        for (int x = 0; x < m_source.width(); ++x, rgba += 4) {
            line[x]
                = m_alpha ? qPremultiply(qRgba(rgba[0], rgba[1], rgba[2], rgba[3])) : qRgb(rgba[0], rgba[1], rgba[2]);
        }
        ++m_y;
    }

    void flush()
    {
        if (m_outY < 0 || m_rows == 0)
            return;
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(m_outY));
        for (int x = 0; x < m_image.width(); ++x) {
            const quint64 n = std::max<quint64>(1, quint64(m_columnCount[size_t(x)]) * m_rows);
            const quint64 *sum = &m_sums[size_t(x) * 4];
            const auto avg = [n](quint64 s) { return int((s + n / 2) / n); };
            line[x] = m_alpha ? qRgba(avg(sum[0]), avg(sum[1]), avg(sum[2]), avg(sum[3]))
                              : qRgb(avg(sum[0]), avg(sum[1]), avg(sum[2]));
        }
        std::fill(m_sums.begin(), m_sums.end(), 0);
        m_rows = 0;
        m_outY = -1;
    }

    const QSize m_source;
    const bool m_alpha;
    QImage m_image;
    std::vector<int> m_column;
    std::vector<int> m_columnCount;
    std::vector<quint64> m_sums;
    int m_y = 0;
    int m_outY = -1;
    quint64 m_rows = 0;
};

// ---- PNG, through the PNG library ---------------------------------------------------
//
// The library reports a broken file by a long jump: the functions that set
// its jump point hold no objects with destructors, and every object lives in
// the caller.

struct PngSource
{
    const uchar *data = nullptr;
    size_t size = 0;
    size_t at = 0;
    const std::atomic<bool> *stopped = nullptr;
    // Rows whose data is still to come; none left, nothing more is read.
    quint64 rowsLeft = 0;
};

void pngRead(png_structp png, png_bytep out, size_t n)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    if (*source->stopped || source->rowsLeft == 0 || n > source->size - source->at)
        png_error(png, "stopped, cut or past the rows");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}

// Called by the library once a row's data is read and transformed, before it
// goes on to the next: after the last row it would inflate whatever the data
// stream holds past it (a gigabyte of tail cost seconds), so the reads end
// there. What it inflates then is bounded by one read it already holds.
void pngRowRead(png_structp png, png_row_infop, png_bytep)
{
    auto *source = static_cast<PngSource *>(png_get_io_ptr(png));
    if (source->rowsLeft > 0)
        --source->rowsLeft;
}

// The rows that carry data: every row, or those of each pass of an
// interlaced picture that has any column.
quint64 pngDataRows(quint32 width, quint32 height, bool interlaced)
{
    if (!interlaced)
        return height;
    quint64 rows = 0;
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass)
        if (PNG_PASS_COLS(width, pass) > 0)
            rows += PNG_PASS_ROWS(height, pass);
    return rows;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) { }

struct PngInfo
{
    quint32 width = 0;
    quint32 height = 0;
    bool alpha = false;
    bool interlaced = false;
};

class PngFile
{
public:
    PngFile(const QByteArray &data, const std::atomic<bool> &stopped)
    {
        m_source.data = reinterpret_cast<const uchar *>(data.constData());
        m_source.size = size_t(data.size());
        m_source.stopped = &stopped;
        // Until the header tells how many rows there are.
        m_source.rowsLeft = ~quint64(0);
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
        if (!png)
            return;
        info = png_create_info_struct(png);
        png_set_read_fn(png, &m_source, pngRead);
    }
    ~PngFile() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngFile(const PngFile &) = delete;
    PngFile &operator=(const PngFile &) = delete;

    bool valid() const { return png && info; }
    // Reads stop once `rows` rows' data came (set before reading them).
    void expectRows(quint64 rows) { m_source.rowsLeft = rows; }
    bool rowsDone() const { return m_source.rowsLeft == 0; }

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    PngSource m_source;
};

// Its header alone: a size past the bounds is told, not refused here, so
// the caller can show a box of that size.
bool readPngHeader(PngFile &file, PngInfo *out)
{
    if (setjmp(png_jmpbuf(file.png)))
        return false;
    png_structp png = file.png;
    png_infop info = file.info;
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    out->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    return true;
}

// The library's own transforms that make every kind 8-bit RGBA: palettes
// and grey expanded, transparency to alpha, 16 bits scaled.
bool setPngTransforms(PngFile &file, quint32 width)
{
    if (setjmp(png_jmpbuf(file.png)))
        return false;
    png_structp png = file.png;
    png_infop info = file.info;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_set_read_user_transform_fn(png, pngRowRead);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}

// Row after row into the shrinker. Nothing past the last row is read: the
// library stops there when it asks for more (see pngRowRead), the last row
// already in `row`, which the caller then takes.
void pngRowsToShrinker(PngFile &file, uchar *row, Shrinker *shrinker, quint32 height)
{
    for (quint32 y = 0; y < height; ++y) {
        png_read_row(file.png, row, nullptr);
        shrinker->takeRow(row);
    }
}

// Every pass over the whole picture (which each pass fills in further).
void pngPassesToWhole(PngFile &file, uchar *whole, size_t rowBytes, quint32 height)
{
    const int passes = PNG_INTERLACE_ADAM7_PASSES;
    for (int pass = 0; pass < passes; ++pass)
        for (quint32 y = 0; y < height; ++y)
            png_read_row(file.png, whole + size_t(y) * rowBytes, nullptr);
}

// Whether every row came; stopping at the read past the last row is no fault.
bool readPngRows(PngFile &file, uchar *row, Shrinker *shrinker, quint32 height)
{
    if (setjmp(png_jmpbuf(file.png)))
        return file.rowsDone();
    pngRowsToShrinker(file, row, shrinker, height);
    return true;
}

bool readPngWhole(PngFile &file, uchar *whole, size_t rowBytes, quint32 height)
{
    if (setjmp(png_jmpbuf(file.png)))
        return file.rowsDone();
    pngPassesToWhole(file, whole, rowBytes, height);
    return true;
}

bool isPng(const QByteArray &data)
{
    return data.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(data.constData()), 0, 8) == 0;
}

// What a decode is to make of a picture of a given size.
struct Want
{
    QSize size;
    bool tooLarge = false;
};
using Sizer = Want (*)(const QSize &, const void *);

bool pastBounds(const QSize &size)
{
    return qint64(size.width()) * size.height() > PictureDecoder::kMostPixels
           || size.width() > PictureDecoder::kLongestSide || size.height() > PictureDecoder::kLongestSide;
}

PictureDecoder::Result decodePng(const QByteArray &data, const std::atomic<bool> &stopped, Sizer sizer, const void *how)
{
    PictureDecoder::Result result;
    PngFile file(data, stopped);
    PngInfo info;
    if (!file.valid() || !readPngHeader(file, &info) || info.width == 0 || info.height == 0) {
        result.outcome = stopped ? PictureDecoder::Outcome::Stopped : PictureDecoder::Outcome::Unreadable;
        return result;
    }
    const QSize size(int(info.width), int(info.height));
    const Want want = sizer(size, how);
    result.shownSize = want.size;
    const size_t rowBytes = size_t(info.width) * 4;
    if (want.tooLarge || pastBounds(size)
        || (info.interlaced && qint64(rowBytes) * info.height > PictureDecoder::kMostWholeBytes)) {
        result.outcome = PictureDecoder::Outcome::TooLarge;
        return result;
    }
    Shrinker shrinker(size, want.size, info.alpha);
    if (!shrinker.valid() || !setPngTransforms(file, info.width))
        return result;
    file.expectRows(pngDataRows(info.width, info.height, info.interlaced));
    bool read = false;
    if (info.interlaced) {
        std::vector<uchar> whole(rowBytes * info.height, 0);
        read = readPngWhole(file, whole.data(), rowBytes, info.height);
        for (quint32 y = 0; read && y < info.height; ++y)
            shrinker.takeRow(whole.data() + size_t(y) * rowBytes);
    } else {
        std::vector<uchar> row(rowBytes, 0);
        read = readPngRows(file, row.data(), &shrinker, info.height);
        // Stopped at the read past the last row, that row not yet taken.
        if (read && shrinker.rowsTaken() == int(info.height) - 1)
            shrinker.takeRow(row.data());
    }
    if (stopped) {
        result.outcome = PictureDecoder::Outcome::Stopped;
        return result;
    }
    if (!read)
        return result;
    result.image = shrinker.finish();
    if (!result.image.isNull())
        result.outcome = PictureDecoder::Outcome::Decoded;
    return result;
}

// ---- JPEG and the rest, through Qt's readers ------------------------------------------

PictureDecoder::Result decodeByQt(const QByteArray &data, const std::atomic<bool> &stopped, Sizer sizer,
                                  const void *how)
{
    PictureDecoder::Result result;
    StoppableBytes bytes(data, stopped);
    QImageReader reader(&bytes);
    reader.setAutoTransform(true);
    // Vector pictures are drawn by a bounded reader of their own, never by
    // the image plugin's.
    if (reader.format().startsWith("svg"))
        return result;
    // The header alone: nothing is decoded yet.
    const QSize stored = reader.size();
    if (stopped) {
        result.outcome = PictureDecoder::Outcome::Stopped;
        return result;
    }
    if (!stored.isValid() || stored.isEmpty())
        return result;
    // A phone's upright photo is often stored on its side, its header
    // saying so: it is fitted as it shows.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    const Want want = sizer(upright, how);
    result.shownSize = want.size;
    const bool whileRead = reader.format() == "jpeg";
    if (want.tooLarge || pastBounds(stored)
        || (!whileRead && qint64(stored.width()) * stored.height() * 4 > PictureDecoder::kMostWholeBytes)) {
        result.outcome = PictureDecoder::Outcome::TooLarge;
        return result;
    }
    if (whileRead && want.size != upright)
        reader.setScaledSize(turned ? want.size.transposed() : want.size);
    QImage image = reader.read();
    if (stopped) {
        result.outcome = PictureDecoder::Outcome::Stopped;
        return result;
    }
    if (image.isNull())
        return result;
    // A reader that ignored the size asked for still shows at the size
    // wanted, never below a pixel a side.
    if (image.size() != want.size)
        image = image.scaled(want.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        return result;
    result.image = onScreenFormat(std::move(image));
    result.outcome = PictureDecoder::Outcome::Decoded;
    return result;
}

PictureDecoder::Result decodeWith(const QByteArray &data, const std::atomic<bool> &stopped, Sizer sizer,
                                  const void *how)
{
    if (const PictureDecoder::Observer seen = observer.load())
        seen();
    if (stopped) {
        PictureDecoder::Result result;
        result.outcome = PictureDecoder::Outcome::Stopped;
        return result;
    }
    return isPng(data) ? decodePng(data, stopped, sizer, how) : decodeByQt(data, stopped, sizer, how);
}

} // namespace

QSize PictureDecoder::shownSize(const QSize &size, int room)
{
    room = std::max(1, room);
    if (size.width() <= room)
        return size;
    return QSize(room, std::max(1, int(qint64(size.height()) * room / size.width())));
}

QSize PictureDecoder::fitted(const QSize &size, const Fit &fit)
{
    if (size.isEmpty())
        return size;
    const double w = size.width();
    const double h = size.height();
    double scale = 1;
    if (fit.cover.width() > 0 || fit.cover.height() > 0)
        scale = std::min(1.0, std::max(std::max(0, fit.cover.width()) / w, std::max(0, fit.cover.height()) / h));
    if (fit.pixels > 0 && w * h * scale * scale > double(fit.pixels))
        scale = std::sqrt(double(fit.pixels) / (w * h));
    const auto side = [scale](int n) { return std::clamp(int(std::floor(n * scale + 0.5)), 1, n); };
    return QSize(side(size.width()), side(size.height()));
}

PictureDecoder::Result PictureDecoder::decode(const QByteArray &data, int room, const std::atomic<bool> &stopped)
{
    const Sizer sizer = [](const QSize &size, const void *how) {
        const QSize shown = shownSize(size, *static_cast<const int *>(how));
        return Want{shown, qint64(shown.width()) * shown.height() > kMostShownPixels};
    };
    return decodeWith(data, stopped, sizer, &room);
}

QImage PictureDecoder::decodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    static const std::atomic<bool> never{false};
    return decode(file.readAll(), Fit{QSize(), kMostPixels}, never).image;
}

PictureDecoder::Result PictureDecoder::decode(const QByteArray &data, const Fit &fit, const std::atomic<bool> &stopped)
{
    const Sizer sizer = [](const QSize &size, const void *how) {
        return Want{fitted(size, *static_cast<const Fit *>(how)), false};
    };
    return decodeWith(data, stopped, sizer, &fit);
}

void PictureDecoder::setObserver(Observer seen)
{
    observer.store(seen);
}

} // namespace ui
