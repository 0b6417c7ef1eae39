#include "Pngs.h"
#include "TestRegistry.h"

#include "platform/ui/Image.h"
#include "platform/ui/PictureDecoder.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {

// Left half one colour, right half another (see-through when it has alpha).
QImage halves(bool alpha)
{
    QImage image(1200, 600, QImage::Format_ARGB32);
    image.fill(QColor(200, 60, 30));
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(20, 90, 220, alpha ? 128 : 255));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The average of the 4 x 4 source pixels one shown pixel covers.
QColor blockAverage(const QImage &source, QPoint at)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int sum[4] = {0, 0, 0, 0};
    for (int y = at.y() * 4; y < at.y() * 4 + 4; ++y)
        for (int x = at.x() * 4; x < at.x() * 4 + 4; ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            sum[3] += qAlpha(p);
        }
    return QColor::fromRgba(qUnpremultiply(qRgba(sum[0] / 16, sum[1] / 16, sum[2] / 16, sum[3] / 16)));
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Every chunk's check value made right again, so a changed byte reaches the
// decoder rather than stopping at the checks.
void fixChecks(QByteArray &png)
{
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint32(png.size() - at - 12))
            return;
        const auto *typed = reinterpret_cast<const Bytef *>(png.constData() + at + 4);
        qToBigEndian<quint32>(quint32(crc32(0, typed, uInt(length + 4))), png.data() + at + 8 + length);
        at += 12 + qsizetype(length);
    }
}

} // namespace

// Pictures of every kind a page sends, decoded at the width shown in the
// screen's own format, whichever way each is read.
class PictureDecoderTest : public QObject
{
    Q_OBJECT
private slots:
    void decodesEachKindAtTheWidthShown_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        const QImage opaque = halves(false);
        const QImage seeThrough = halves(true);
        QTest::newRow("8 bits a channel") << opaque.convertToFormat(QImage::Format_RGB32) << QByteArray("PNG") << 2;
        QTest::newRow("8 bits with alpha") << seeThrough << QByteArray("PNG") << 2;
        QTest::newRow("16 bits a channel") << opaque.convertToFormat(QImage::Format_RGBX64) << QByteArray("PNG") << 2;
        QTest::newRow("16 bits with alpha")
            << seeThrough.convertToFormat(QImage::Format_RGBA64) << QByteArray("PNG") << 2;
        QTest::newRow("grey") << opaque.convertToFormat(QImage::Format_Grayscale8) << QByteArray("PNG") << 2;
        QTest::newRow("grey, 16 bits") << opaque.convertToFormat(QImage::Format_Grayscale16) << QByteArray("PNG") << 2;
        QTest::newRow("palette") << opaque.convertToFormat(QImage::Format_Indexed8) << QByteArray("PNG") << 2;
        QTest::newRow("palette with alpha")
            << seeThrough.convertToFormat(QImage::Format_Indexed8) << QByteArray("PNG") << 2;
        QTest::newRow("one bit") << opaque.convertToFormat(QImage::Format_Mono) << QByteArray("PNG") << 2;
        QTest::newRow("JPEG") << opaque.convertToFormat(QImage::Format_RGB32) << QByteArray("JPEG") << 12;
        QTest::newRow("BMP, read whole") << opaque.convertToFormat(QImage::Format_RGB32) << QByteArray("BMP") << 2;
        QTest::newRow("interlaced") << opaque.convertToFormat(QImage::Format_RGB32) << QByteArray("interlaced") << 2;
    }
    void decodesEachKindAtTheWidthShown()
    {
        QFETCH(QImage, source);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        const QByteArray data = format == "interlaced" ? zt::interlacedPng(source) : encoded(source, format);
        if (data.isEmpty())
            QSKIP("no writer for this format here");
        const std::atomic<bool> stopped{false};
        const auto result = ui::PictureDecoder::decode(data, 300, stopped);
        QCOMPARE(result.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(result.image.size(), QSize(300, 150));
        QVERIFY(result.image.format() == QImage::Format_RGB32
                || result.image.format() == QImage::Format_ARGB32_Premultiplied);
        for (const QPoint &at : {QPoint(40, 75), QPoint(260, 75)}) {
            const QColor want = blockAverage(source, at);
            const QColor got = result.image.pixelColor(at);
            QVERIFY2(near(got, want, tolerance),
                     qPrintable(QStringLiteral("at %1,%2: %3 for %4")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(got.name(QColor::HexArgb), want.name(QColor::HexArgb))));
        }
    }

    // A picture one row tall once it is shrunk still is a picture (it came
    // back empty, "decoded", and was fetched again at every visit).
    void thinInterlacedPictureShows_data()
    {
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("interlaced") << true;
        QTest::newRow("row by row") << false;
    }
    void thinInterlacedPictureShows()
    {
        QFETCH(bool, interlaced);
        QImage thin(2000, 3, QImage::Format_RGB32);
        thin.fill(QColor(30, 160, 90));
        const QByteArray png = interlaced ? zt::interlacedPng(thin) : encoded(thin, "PNG");
        const std::atomic<bool> stopped{false};
        // On a 320-point screen: 0.48 of a row, which rounded to none.
        const auto result = ui::PictureDecoder::decode(png, 320, stopped);
        QCOMPARE(result.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(result.image.size(), QSize(320, 1));
        QVERIFY(near(result.image.pixelColor(200, 0), QColor(30, 160, 90), 1));
    }

    // A photo's size as decoded: covering what shows, then within its pixels;
    // never refused for its shape, never enlarged.
    void photoFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("cover");
        QTest::addColumn<qint64>("pixels");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("portrait, screen wide")
            << QSize(3024, 4032) << QSize(750, 0) << qint64(4'000'000) << QSize(750, 1000);
        QTest::newRow("square, screen wide")
            << QSize(4000, 4000) << QSize(750, 0) << qint64(4'000'000) << QSize(750, 750);
        QTest::newRow("landscape, covering the screen")
            << QSize(4000, 3000) << QSize(750, 1334) << qint64(8'000'000) << QSize(1779, 1334);
        QTest::newRow("a strip, within its pixels")
            << QSize(1000, 30000) << QSize(750, 0) << qint64(4'000'000) << QSize(365, 10954);
        QTest::newRow("thin") << QSize(2000, 3) << QSize(750, 0) << qint64(4'000'000) << QSize(750, 1);
        QTest::newRow("small, as it is") << QSize(100, 80) << QSize(750, 1334) << qint64(4'000'000) << QSize(100, 80);
    }
    void photoFits()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, cover);
        QFETCH(qint64, pixels);
        QFETCH(QSize, fitted);
        QCOMPARE(ui::PictureDecoder::fitted(size, ui::PictureDecoder::Fit{cover, pixels}), fitted);
    }

    // A 16-bit PNG of a phone's size is read row by row through the PNG
    // library and shrunk as it goes, at the size asked for.
    void sixteenBitPhotoShrinksWhileRead()
    {
        QImage photo(3024, 4032, QImage::Format_RGBA64);
        photo.fill(QColor(200, 60, 30));
        const std::atomic<bool> stopped{false};
        const auto result = ui::PictureDecoder::decode(encoded(photo, "PNG"),
                                                       ui::PictureDecoder::Fit{QSize(750, 0), 4'000'000}, stopped);
        QCOMPARE(result.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(result.image.size(), QSize(750, 1000));
        QVERIFY(near(result.image.pixelColor(375, 500), QColor(200, 60, 30), 1));
    }

    void smallPictureKeepsItsSize()
    {
        const std::atomic<bool> stopped{false};
        const auto result = ui::PictureDecoder::decode(zt::pngBytes(16, 16, Qt::darkGreen), 300, stopped);
        QCOMPARE(result.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(result.image.size(), QSize(16, 16));
    }

    void stoppedDecodeEndsWithNothing_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("read by Qt") << QImage::Format_RGB32;
        QTest::newRow("read row by row") << QImage::Format_RGBX64;
    }
    void stoppedDecodeEndsWithNothing()
    {
        QFETCH(QImage::Format, format);
        const QByteArray data = encoded(halves(false).convertToFormat(format), "PNG");
        const std::atomic<bool> stopped{true};
        const auto result = ui::PictureDecoder::decode(data, 300, stopped);
        QCOMPARE(result.outcome, ui::PictureDecoder::Outcome::Stopped);
        QVERIFY(result.image.isNull());
    }

    // PNGs with bytes changed anywhere, the header's fields included (their
    // checks made right), or cut anywhere: each is decoded within the room
    // or refused, and nothing is read outside its bytes (the sanitizers
    // watch).
    void changedPicturesAreReadOnlyWithinTheirBytes()
    {
        const QImage source = halves(true);
        QList<QByteArray> seeds;
        for (const QImage::Format format :
             {QImage::Format_RGBA64, QImage::Format_RGBX64, QImage::Format_Grayscale16, QImage::Format_Grayscale8,
              QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_ARGB32})
            seeds << encoded(source.scaled(64, 48).convertToFormat(format), "PNG");
        QRandomGenerator random(20260514);
        const std::atomic<bool> stopped{false};
        for (int i = 0; i < 3000; ++i) {
            QByteArray png = seeds.at(int(random.bounded(seeds.size())));
            const int changes = 1 + int(random.bounded(4));
            for (int c = 0; c < changes; ++c) {
                // Mostly the header and the first rows, where the sizes are.
                const qsizetype at = random.bounded(2) ? 16 + random.bounded(14) : random.bounded(png.size());
                png[at] = char(random.bounded(256));
            }
            if (random.bounded(4) == 0)
                png.truncate(random.bounded(png.size()));
            fixChecks(png);
            const auto result = ui::PictureDecoder::decode(png, 50, stopped);
            if (result.outcome == ui::PictureDecoder::Outcome::Decoded)
                QVERIFY(result.image.width() <= 50 && !result.image.isNull());
        }
    }

    // PNGs made of random rows (any filter byte, any sample, palette
    // indices past the palette) in every kind and depth, with palettes and
    // transparency of any length, at sizes that do and do not shrink.
    void randomRowsAreReadOnlyWithinTheirBytes()
    {
        const QList<QPair<int, int>> kinds = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
        const int channels[] = {1, 0, 3, 1, 2, 0, 4};
        QRandomGenerator random(20260515);
        const std::atomic<bool> stopped{false};
        const auto bytes = [&random](qsizetype n) {
            QByteArray b(n, '\0');
            for (char &c : b)
                c = char(random.bounded(256));
            return b;
        };
        for (int i = 0; i < 2000; ++i) {
            const auto [colourType, depth] = kinds.at(int(random.bounded(kinds.size())));
            const quint32 width = 1 + random.bounded(90u);
            const quint32 height = 1 + random.bounded(40u);
            const qsizetype rowBytes = (qsizetype(width) * channels[colourType] * depth + 7) / 8;
            QByteArray rows;
            for (quint32 y = 0; y < height; ++y)
                rows += char(random.bounded(100) == 0 ? 5 : random.bounded(5)) + bytes(rowBytes);
            if (random.bounded(5) == 0)
                rows.truncate(random.bounded(rows.size()));
            QByteArray chunks;
            if (colourType == 3 || random.bounded(8) == 0)
                chunks += zt::pngChunk("PLTE", bytes(3 * (1 + random.bounded(256))));
            if (random.bounded(3) == 0)
                chunks += zt::pngChunk("tRNS", bytes(random.bounded(300)));
            const QByteArray png = zt::pngMadeOf(width, height, depth, colourType, rows, chunks);
            const auto result = ui::PictureDecoder::decode(png, 40, stopped);
            if (result.outcome == ui::PictureDecoder::Outcome::Decoded)
                QVERIFY(result.image.width() <= 40 && !result.image.isNull());
        }
    }

    void notAPictureIsUnreadable()
    {
        const std::atomic<bool> stopped{false};
        QCOMPARE(ui::PictureDecoder::decode("not a picture", 300, stopped).outcome,
                 ui::PictureDecoder::Outcome::Unreadable);
        // A PNG whose rows stop short of its header's height.
        QByteArray cut = zt::pngBytes(halves(false).convertToFormat(QImage::Format_RGBX64));
        cut.truncate(cut.size() / 2);
        QCOMPARE(ui::PictureDecoder::decode(cut, 300, stopped).outcome, ui::PictureDecoder::Outcome::Unreadable);
    }
};

// Pictures the app's own screens download (another user's photo, an
// avatar) are bounded as a page's are: never read whole past the width any
// screen shows, never decoded past the pixel bound.
class ImageFromDataTest : public QObject
{
    Q_OBJECT
private slots:
    void downloadedPicturesAreBounded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        QImage wide(4000, 1000, QImage::Format_RGBX64);
        wide.fill(QColor(200, 60, 30));
        QTest::newRow("small, as it is") << zt::pngBytes(16, 16, Qt::darkGreen) << QSize(16, 16);
        QTest::newRow("16 bits a channel, shrunk") << encoded(wide, "PNG") << QSize(2048, 512);
        QTest::newRow("JPEG, shrunk") << encoded(wide.convertToFormat(QImage::Format_RGB32), "JPEG")
                                      << QSize(2048, 512);
        // Past its pixels at the widest: shrunk further, not refused.
        QImage square(2048, 2048, QImage::Format_RGB32);
        square.fill(QColor(20, 90, 220));
        QTest::newRow("square, 2048 x 2048") << encoded(square, "PNG") << QSize(2000, 2000);
        QTest::newRow("square JPEG, 2048 x 2048") << encoded(square, "JPEG") << QSize(2000, 2000);
        // Only its header: past the bound nothing is read.
        QTest::newRow("40000 x 40000") << zt::pngMadeOf(40000, 40000, 8, 2, QByteArray(1, '\0')) << QSize();
    }
    void downloadedPicturesAreBounded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        const ui::Image image = ui::Image::imageWithData(bytes);
        QCOMPARE(image.isNull(), shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(image.qimage().size(), shown);
    }
};

ZELVARA_TEST(PictureDecoderTest)
ZELVARA_TEST(ImageFromDataTest)
#include "tst_PictureDecoder.moc"
