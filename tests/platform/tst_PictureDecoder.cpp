#include "Pngs.h"
#include "TestRegistry.h"

#include "platform/ui/PictureDecoder.h"

#include <QBuffer>
#include <QTest>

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
    }
    void decodesEachKindAtTheWidthShown()
    {
        QFETCH(QImage, source);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);
        const QByteArray data = encoded(source, format);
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

ZELVARA_TEST(PictureDecoderTest)
#include "tst_PictureDecoder.moc"
