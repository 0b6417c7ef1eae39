/*
 * Runs the picture helpers of Function (scaling down, blurring, rounding corners, solid fills) on
 * small synthetic images and compares sizes and pixels, then checks its network queries. Where
 * cases differ only in numbers, a _data method fills a table and the method of the same name runs
 * once per row, fetching the columns by name. The network rows replace the reachability status
 * through a static override, which has to be cleared before the next row or test starts.
 */
#include "TestRegistry.h"

#include "app/util/Function.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"

#include <QPainter>
#include <QTest>

namespace {

// width and height count pixels; the size in points is that divided by scale, so 800 x 600 at
// scale 2 measures 400 x 300 points. The format keeps alpha, which the opacity test needs for its
// fully transparent source.
ui::Image filled(int width, int height, const QColor &color, qreal scale = 1)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return ui::Image(image, scale);
}

// Left half black, right half white.
ui::Image halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Columns 0 to width / 2 - 1 turn black: at width 100 the edge lies between columns 49 and 50.
    p.fillRect(0, 0, width / 2, height, Qt::black);
    return ui::Image(image, 1);
}

} // namespace

class FunctionImageTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each data row, even when a failed comparison has returned early, so
    // a status set by networkChecks() cannot stay in force.
    void cleanup() { net::Reachability::clearOverride(); }

    // Only the width is limited and the height follows by the same factor: 300 x 3000 with limit
    // 200 shrinks by 2/3 to 200 x 2000. A height above the limit, as in 800 x 1200 with limit 800,
    // changes nothing.
    void imageHandleMaxWidth_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<float>("max");
        QTest::addColumn<QSize>("result");
        QTest::newRow("wide photo") << QSize(1600, 1200) << 800.f << QSize(800, 600);
        QTest::newRow("exactly the width: not scaled") << QSize(800, 1200) << 800.f << QSize(800, 1200);
        QTest::newRow("tall and narrow") << QSize(300, 3000) << 200.f << QSize(200, 2000);
        QTest::newRow("smaller: own size") << QSize(120, 90) << 200.f << QSize(120, 90);
    }
    void imageHandleMaxWidth()
    {
        QFETCH(QSize, source);
        QFETCH(float, max);
        QFETCH(QSize, result);
        const ui::Image out = Function::imageHandleMaxWidth(filled(source.width(), source.height(), Qt::red), max);
        QCOMPARE(out.qimage().size(), result);
        QCOMPARE(out.scale(), 1.0);
        QCOMPARE(out.qimage().pixelColor(result.width() / 2, result.height() / 2), QColor(Qt::red));
    }

    // Here the longer side is limited, whichever it is: 1200 x 1600 with limit 800 is halved to
    // 600 x 800.
    void imageHandleMaxLength_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<float>("max");
        QTest::addColumn<QSize>("result");
        QTest::newRow("portrait") << QSize(1200, 1600) << 800.f << QSize(600, 800);
        QTest::newRow("square") << QSize(1000, 1000) << 800.f << QSize(800, 800);
        QTest::newRow("landscape") << QSize(1600, 1200) << 800.f << QSize(800, 600);
        QTest::newRow("small") << QSize(500, 300) << 800.f << QSize(500, 300);
    }
    void imageHandleMaxLength()
    {
        QFETCH(QSize, source);
        QFETCH(float, max);
        QFETCH(QSize, result);
        QCOMPARE(Function::imageHandleMaxLength(filled(source.width(), source.height(), Qt::blue), max).qimage().size(),
                 result);
    }

    void scaledPicturesAreRedrawnAtOnePixelPerPoint()
    {
        // 400 x 300 points at scale 2.
        const ui::Image retina = filled(800, 600, Qt::green, 2);
        const ui::Image out = Function::imageHandleMaxWidth(retina, 200);
        QCOMPARE(out.qimage().size(), QSize(200, 150));
        QCOMPARE(out.size(), QSizeF(200, 150));
        // The width of 400 points is within the limit, so the size in points stays. The pixels
        // still drop from 800 x 600 to 400 x 300, because the result holds one pixel per point.
        QCOMPARE(Function::imageHandleMaxWidth(retina, 800).qimage().size(), QSize(400, 300));
    }

    void missingPictureGivesNothing()
    {
        QVERIFY(Function::imageHandleMaxWidth(ui::Image(), 800).isNull());
        QVERIFY(Function::imageHandleMaxLength(ui::Image(), 800).isNull());
        QVERIFY(Function::blurImage(0.5f, ui::Image()).isNull());
    }

    // The rows within 0 to 1 fit amount * 40, cut to an integer and brought to an odd number: 0.52
    // gives 20.8, then 20, then 21. An odd box has a middle pixel, so the blur does not shift the
    // picture. Amounts out of range count as 0.5.
    void blurBoxSize_data()
    {
        QTest::addColumn<float>("amount");
        QTest::addColumn<int>("box");
        QTest::newRow("0") << 0.f << 1;
        QTest::newRow("0.25") << 0.25f << 11;
        QTest::newRow("0.5") << 0.5f << 21;
        QTest::newRow("0.52 (20.8 cut)") << 0.52f << 21;
        QTest::newRow("1") << 1.f << 41;
        QTest::newRow("2 is out of range") << 2.f << 21;
        QTest::newRow("negative is out of range") << -0.1f << 21;
    }
    void blurBoxSize()
    {
        QFETCH(float, amount);
        QFETCH(int, box);
        QCOMPARE(Function::blurBoxSize(amount), box);
    }

    void blurWithBoxOneKeepsThePixels()
    {
        // Amount 0 means box 1, which averages each pixel with itself alone, so even the hard edge
        // between columns 19 and 20 has to survive.
        const ui::Image source = halves(40, 10);
        const ui::Image out = Function::blurImage(0, source);
        QCOMPARE(out.qimage().size(), QSize(40, 10));
        for (int x = 0; x < 40; ++x)
            QCOMPARE(out.qimage().pixel(x, 5), source.qimage().pixel(x, 5));
    }

    void blurSpreadsAnEdge()
    {
        const ui::Image out = Function::blurImage(0.25f, halves(100, 20)); // box 11, three passes
        const QImage img = out.qimage();
        auto grey = [&img](int x) { return qGray(img.pixel(x, 10)); };
        // A box of 11 reaches 5 columns to each side, three passes reach 15. With the edge between
        // 49 and 50, only columns 35 to 64 can change, which leaves 0 and 99 pure.
        QCOMPARE(grey(0), 0); // far from the edge, edges extended
        QCOMPARE(grey(99), 255);
        QVERIFY(grey(45) > 0 && grey(45) < 128);
        QVERIFY(grey(54) > 128 && grey(54) < 255);
        for (int x = 1; x < 100; ++x)
            QVERIFY(grey(x) >= grey(x - 1)); // a smooth ramp, no ringing
        // A uniform picture stays uniform, to the edges.
        const QImage flat = Function::blurImage(0.5f, filled(30, 30, QColor(200, 100, 50))).qimage();
        QCOMPARE(flat.pixelColor(0, 0), QColor(200, 100, 50));
        QCOMPARE(flat.pixelColor(29, 15), QColor(200, 100, 50));
    }

    void blurResultIsOpaque()
    {
        const QImage out = Function::blurImage(0.5f, filled(10, 10, Qt::transparent)).qimage();
        QVERIFY(!out.hasAlphaChannel());
        QCOMPARE(qAlpha(out.pixel(5, 5)), 255);
    }

    void roundedRectMask()
    {
        const ui::Image red = filled(50, 50, Qt::red);
        const QImage plain = Function::createRoundedRectImage(red, QSizeF(100, 60), 0).qimage();
        QCOMPARE(plain.size(), QSize(100, 60));
        QCOMPARE(plain.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(plain.pixelColor(99, 59), QColor(Qt::red));

        const QImage round = Function::createRoundedRectImage(red, QSizeF(100.7, 60.9), 20).qimage();
        QCOMPARE(round.size(), QSize(100, 60)); // whole points
        QCOMPARE(qAlpha(round.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(round.pixel(99, 59)), 0);
        // The corner arc of radius 20 is centred on (20, 20). The middle of pixel (3, 3) lies
        // about 23 away and is cut off; that of (10, 10), checked below, lies about 13 away and
        // stays.
        QCOMPARE(qAlpha(round.pixel(3, 3)), 0);
        QCOMPARE(round.pixelColor(50, 30), QColor(Qt::red));
        QCOMPARE(round.pixelColor(50, 0), QColor(Qt::red));  // middle of the top side
        QCOMPARE(round.pixelColor(0, 30), QColor(Qt::red));  // middle of the left side
        QCOMPARE(round.pixelColor(10, 10), QColor(Qt::red)); // inside the arc
    }

    void createImageWithColor()
    {
        const ui::Image image = Function::createImageWithColor(Function::getColorForNavBg(), QSizeF(20, 3));
        QCOMPARE(image.size(), QSizeF(20, 3));
        QCOMPARE(image.scale(), 1.0);
        QCOMPARE(image.qimage().pixelColor(19, 2), QColor(255, 82, 123));
    }

    // The internet column is what IsEnable3G() returns: true on WiFi as well as on mobile, so it
    // does not tell the two apart. checkNetwork() does, with 0, 1 and 2.
    void networkChecks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<int>("check");
        QTest::newRow("none") << int(net::Reachability::NotReachable) << false << false << 0;
        QTest::newRow("wifi") << int(net::Reachability::ReachableViaWiFi) << true << true << 1;
        QTest::newRow("mobile") << int(net::Reachability::ReachableViaWWAN) << false << true << 2;
    }
    void networkChecks()
    {
        QFETCH(int, status);
        QFETCH(bool, wifi);
        QFETCH(bool, internet);
        QFETCH(int, check);
        net::Reachability::setOverride(net::Reachability::Status(status));
        QCOMPARE(Function::IsEnableWIFI(), wifi);
        QCOMPARE(Function::IsEnable3G(), internet);
        QCOMPARE(Function::checkNetwork(), check);
    }
};

ZELVARA_TEST(FunctionImageTest)
#include "tst_FunctionImage.moc"
