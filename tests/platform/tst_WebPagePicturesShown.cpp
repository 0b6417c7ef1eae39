/*
 * Drives the web view and the picture decoder with pictures built in memory and checks what ends
 * up in the shown document. Helper functions write SVGs that are costly, malformed or ordinary,
 * and PNGs whose data stream can run on past the last row. Most page tests have a local server
 * hand these out, load a short page in a view of 320 by 480 through shown(), then read the
 * document back for the picture, its format or its alt text. Each of them starts with a new server
 * and an emptied picture cache. The decoder tests use no view or server and pass the bytes
 * straight in.
 */
#include "FakeServer.h"
#include "Pngs.h"
#include "TestRegistry.h"
#include "WebViewShown.h"

#include "platform/ui/PictureDecoder.h"
#include "platform/ui/SvgDecoder.h"
#include "platform/ui/WebPictureLoader.h"
#include "platform/ui/WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <zlib.h>

#include <memory>

namespace {

// Two halves of plain colour, so one pixel from each tells whether the figure was drawn whole and
// the right way round. The DOCTYPE names an outside DTD but declares no entity, so this figure
// must be drawn while kEntities below must be refused.
const QByteArray kFigure = "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                           "<rect width=\"100\" height=\"100\" fill=\"#0000ff\"/>"
                           "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>";

// Groups each drawing ten of the one before: 10^depth rectangles from a few
// hundred bytes.
QByteArray nestedUses(int depth)
{
    // The rectangle and the groups all sit in defs, which draws nothing by itself. Only the one
    // use after it sets the drawing going.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                     "width=\"100\" height=\"100\"><defs><rect id=\"g0\" width=\"1\" height=\"1\"/>";
    // With depth 2, g1 holds ten uses of g0 and g2 ten of g1, which makes 100 rectangles. The test
    // asks for depth 12, a million million of them, from a text that grows by only eleven elements
    // a level.
    for (int i = 1; i <= depth; ++i) {
        svg += "<g id=\"g" + QByteArray::number(i) + "\">";
        for (int k = 0; k < 10; ++k)
            svg += "<use xlink:href=\"#g" + QByteArray::number(i - 1) + "\"/>";
        svg += "</g>";
    }
    return svg + "</defs><use xlink:href=\"#g" + QByteArray::number(depth) + "\"/></svg>";
}

// Every group is closed again, so the text is well formed and only its depth can have it refused.
QByteArray nestedGroups(int depth)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + QByteArray("<g>").repeated(depth)
           + QByteArray("</g>").repeated(depth) + "</svg>";
}

// The svg element comes on top of `count`, so the text holds count + 1 elements in all.
QByteArray manyElements(int count)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
           + QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(count) + "</svg>";
}

// The entities unfold to very little: a is 10 letters, b ten of those, c eight of b, so 800
// letters in all. A refusal therefore has to come from their being declared, not from the size of
// what they become.
const QByteArray kEntities
    = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&c;</text></svg>";

// A PNG of `rows` (8-bit RGB, each row's filter byte first; an interlaced
// one's passes one after another) whose one data stream runs `tail` zero
// bytes on past its last row.
QByteArray pngWithTail(quint32 width, quint32 height, const QByteArray &rows, qint64 tail, bool interlaced)
{
    // Zeroed before deflateInit(), which reads the allocator fields: null there has zlib use its
    // own.
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray packed;
    QByteArray out(1 << 16, '\0');
    // Gives zlib one buffer and collects what comes out. A full output buffer means more may be
    // waiting, so deflate() is called again until it leaves room over. Without the loop, packed
    // bytes past the first 64 KB of a call would be left behind.
    const auto feed = [&](const QByteArray &in, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            packed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(rows, Z_NO_FLUSH);
    const QByteArray zeros(1 << 20, '\0');
    // The same buffer of zeros is fed over and over, 64 times for a tail of 64 MB, so the tail is
    // never held in memory at its full length. A tail of 0 feeds nothing.
    for (qint64 fed = 0; fed < tail; fed += zeros.size())
        feed(zeros, Z_NO_FLUSH);
    // Ends the stream: zlib may have kept back input from the calls before, and only Z_FINISH has
    // it write that out with the stream's closing check value. It has to come before deflateEnd(),
    // which drops whatever is still held.
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&stream);
    // The size goes in as two big-endian numbers, then 8 bits a channel and colour type 2, which
    // is RGB without alpha. That is what makes a pixel three bytes in plainRows(). The bytes left
    // at zero name the one packing and the one filter method PNG has.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    header[12] = char(interlaced ? 1 : 0);
    // The signature's length is given outright, so its 8 bytes are taken as they stand.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + zt::pngChunk("IHDR", header) + zt::pngChunk("IDAT", packed)
           + zt::pngChunk("IEND", QByteArray());
}

// Rows of one colour, for pngWithTail(): the seven passes' when interlaced.
QByteArray plainRows(int width, int height, QRgb colour, bool interlaced)
{
    // A row is a filter byte of 0, meaning the bytes are not filtered, and then three bytes a
    // pixel: 25 bytes for a row 8 wide. A pass with no columns gives nothing at all, not even
    // filter bytes, as PNG leaves empty passes out of the stream.
    const auto rows = [colour](int across, int down) {
        QByteArray row(1, '\0');
        for (int x = 0; x < across; ++x)
            for (const int channel : {qRed(colour), qGreen(colour), qBlue(colour)})
                row += char(channel);
        return across > 0 ? row.repeated(down) : QByteArray();
    };
    if (!interlaced)
        return rows(width, height);
    // Where each of PNG's seven passes starts and how far it steps, across and down.
    static const int xStart[] = {0, 4, 0, 2, 0, 1, 0}, yStart[] = {0, 0, 4, 0, 2, 0, 1};
    static const int xStep[] = {8, 8, 4, 4, 2, 2, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray passes;
    // The division rounds up, to count a last step that is cut off by the edge. In a picture of 8
    // by 6 the third pass has (8 - 0 + 3) / 4 = 2 columns and (6 - 4 + 7) / 8 = 1 row. The seven
    // passes come to 1, 1, 2, 4, 4, 12 and 24 pixels, 48 together, each pixel sent once.
    for (int pass = 0; pass < 7; ++pass)
        passes += rows((width - xStart[pass] + xStep[pass] - 1) / xStep[pass],
                       (height - yStart[pass] + yStep[pass] - 1) / yStep[pass]);
    return passes;
}

// The data chunk's check value spoilt: a reader that gets to the chunk's end
// refuses the file.
QByteArray spoiltCheck(QByteArray png)
{
    // A chunk's type follows its four length bytes, so four back from "IEND" is where the data
    // chunk ends, and the byte before that is the last of its check value. This holds because
    // pngWithTail() puts the data chunk right before IEND.
    const qsizetype end = png.indexOf("IEND") - 4;
    // Flipping bits with a value other than zero always changes the byte. The rows and the packed
    // stream stay as they were, so only the chunk's check can fail. The caller's own copy is
    // untouched, as `png` came by value.
    png[end - 1] = char(png[end - 1] ^ 0x55);
    return png;
}

using zt::documentOf;
using zt::pictureFormat;
using zt::shownPicture;

} // namespace

// What a page shows of its pictures: SVG figures drawn, a picture that
// cannot be shown as its alt text, and every picture within the page's width.
class WebPagePicturesShownTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    // Loads a page in a shown view and waits for it to finish. When the wait fails the view is
    // still returned, with the failure noted by Qt Test, so a caller's next checks run on a page
    // that may be half loaded.
    std::unique_ptr<ui::WebView> shown(const QString &html)
    {
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        bool finished = false;
        // Set before the load starts, so the end of a quick load cannot be missed.
        web->onLoadFinished([&finished](qreal) { finished = true; });
        web->show();
        web->loadHTMLStringBaseURL(html, m_server->url("/"));
        // The macro leaves with a plain return when it fails, which a function that returns a
        // value cannot hold; hence the lambda around it. The minute is a limit, not a delay: the
        // wait ends as soon as the page has finished.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(finished, 60000); }();
        return web;
    }

private slots:
    // Qt Test runs this before every data row too, not just once a test. So /bad.svg can stand for
    // other bytes in each row, and no picture kept from an earlier row can answer for it.
    void init()
    {
        ui::WebView::clearPictureCache();
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
        m_server->route("GET", "/figure.svg", zt::Reply::text(kFigure, 200, "image/svg+xml"));
        m_server->route("GET", "/photo.png", zt::Reply::text(zt::pngBytes(400, 300, Qt::darkGreen), 200, "image/png"));
        m_server->route("GET", "/missing.png", zt::Reply::html("<h1>404</h1>", 404));
        // Sent with status 200 and a picture's type, so only reading the bytes can show that it is
        // no picture.
        m_server->route("GET", "/words.png", zt::Reply::text("not a picture", 200, "image/png"));
    }
    void cleanup()
    {
        m_server.reset();
        ui::WebView::clearPictureCache();
    }

    void svgFigureIsDrawnAtItsSize()
    {
        const QUrl figure = m_server->url("/figure.svg");
        const auto web = shown(QStringLiteral("<p>ownership</p><img src=\"figure.svg\" alt=\"a diagram\">"));
        const QImage picture = shownPicture(*web, figure);
        QCOMPARE(picture.size(), QSize(200, 100));
        // The middle of each half, well away from the seam at 100 where colours could blend.
        QCOMPARE(QColor(picture.pixel(50, 50)), QColor(Qt::blue));
        QCOMPARE(QColor(picture.pixel(150, 50)), QColor(Qt::red));
        QVERIFY(!documentOf(*web)->toPlainText().contains(QStringLiteral("a diagram")));
    }

    void svgWiderThanThePageIsDrawnAtItsWidth()
    {
        // The figure gives a viewBox and no width or height, so its size is left to the page, and
        // only the shape, two to one, is its own.
        m_server->route("GET", "/wide.svg",
                        zt::Reply::text("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 500\">"
                                        "<rect width=\"1000\" height=\"500\" fill=\"#00ff00\"/></svg>",
                                        200, "image/svg+xml"));
        const auto web = shown(QStringLiteral("<img src=\"wide.svg\">"));
        const QImage picture = shownPicture(*web, m_server->url("/wide.svg"));
        // A range, as the page's margins take something off the view's 320.
        QVERIFY2(picture.width() <= 320 && picture.width() >= 280, qPrintable(QString::number(picture.width())));
        QCOMPARE(picture.height(), picture.width() / 2);
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(Qt::green));
    }

    // An empty `svg` means the row needs no route of its own: its address is answered by what
    // init() set up, or has no host to ask.
    void pictureThatCannotBeShownShowsItsAltText_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("svg");
        QTest::newRow("svg of nested uses") << "bad.svg" << nestedUses(12);
        QTest::newRow("svg nested past its bound") << "bad.svg" << nestedGroups(5000);
        // One rectangle more than the bound, so the rectangles alone pass it however the outer
        // element is counted.
        QTest::newRow("svg of too many elements") << "bad.svg" << manyElements(ui::SvgDecoder::kMostElements + 1);
        QTest::newRow("svg declaring entities") << "bad.svg" << kEntities;
        QTest::newRow("svg that loops") << "bad.svg"
                                        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"9\" "
                                                      "height=\"9\"><g id=\"a\"><use xlink:href=\"#a\"/></g></svg>");
        QTest::newRow("svg cut short") << "bad.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
        // The filling alone is as long as the bound, so the tags around it take the whole past it.
        QTest::newRow("svg past its bytes")
            << "bad.svg"
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"><desc>")
                   + QByteArray(ui::SvgDecoder::kMostBytes, 'x') + "</desc></svg>";
        QTest::newRow("no such picture") << "missing.png" << QByteArray();
        QTest::newRow("not a picture") << "words.png" << QByteArray();
        QTest::newRow("address with no host") << "http://@/a.png" << QByteArray();
    }
    void pictureThatCannotBeShownShowsItsAltText()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, svg);
        if (!svg.isEmpty())
            m_server->route("GET", "/bad.svg", zt::Reply::text(svg, 200, "image/svg+xml"));
        // The picture after it still finds its place once the text took the
        // failed one's.
        const auto web = shown(QStringLiteral("<p>before</p><img src=\"%1\" alt=\"Figure 4-1: three boxes\">"
                                              "<img src=\"photo.png\"><p>after</p>")
                                   .arg(source));
        const QString text = documentOf(*web)->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Figure 4-1: three boxes")), qPrintable(text));
        QVERIFY(pictureFormat(*web, documentOf(*web)->baseUrl().resolved(QUrl(source))).name().isEmpty());
        QVERIFY(!shownPicture(*web, m_server->url("/photo.png")).isNull());
        QVERIFY(!pictureFormat(*web, m_server->url("/photo.png")).name().isEmpty());
    }

    void svgReachesNothingOutside()
    {
        // Its <image> would have the renderer read an endless local file.
        m_server->route("GET", "/reach.svg",
                        zt::Reply::text("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" height=\"20\">"
                                        "<image xlink:href=\"/dev/zero\" width=\"20\" height=\"20\"/>"
                                        "<image xlink:href=\""
                                            + m_server->url("/photo.png").toEncoded()
                                            + "\"/>"
                                              "<rect width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>",
                                        200, "image/svg+xml"));
        const auto web = shown(QStringLiteral("<img src=\"reach.svg\">"));
        const QImage picture = shownPicture(*web, m_server->url("/reach.svg"));
        // The rectangle comes last and covers the whole figure, so blue here shows that drawing
        // went on past both images. The request count below then shows that the second one was not
        // fetched either.
        QCOMPARE(QColor(picture.pixel(10, 10)), QColor(Qt::blue));
        QCOMPARE(m_server->requestCount("/photo.png"), 0);
    }

    // Qt fails such an address inside get(); aborting the reply in that same
    // turn had it warn of a second error.
    void leavingPicturesWithNoHostAtOnceWarnsNothing()
    {
        // Set before the first load, as it acts only on warnings that come after it, up to the end
        // of this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
        QTextDocument document;
        QTextCursor cursor(&document);
        QHash<QUrl, QList<int>> pictures;
        for (const QString &address : {QStringLiteral("http://@/a.png"), QStringLiteral("http://#f")}) {
            // The position is taken before the picture goes in, which makes it the place of the
            // picture's own character: 0 for the first address and 1 for the second.
            pictures.insert(QUrl(address), {cursor.position()});
            QTextImageFormat format;
            format.setName(address);
            cursor.insertImage(format);
        }
        ui::WebPictureLoader loader;
        // Once to have the connections' thread running, then left at once a
        // few times (Qt warned on most such turns, not all).
        loader.load(&document, pictures, 300);
        QTRY_VERIFY_WITH_TIMEOUT(loader.isDone(), 30000);
        for (int i = 0; i < 10; ++i) {
            loader.load(&document, pictures, 300);
            loader.stop();
        }
        // The replies' queued signals, were any sent, come in these turns.
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
    }

    // `aspect` is height over width. With one side given, the photo's own 400 by 300 decides, so
    // 0.75; with both given, the page's numbers do, 100 / 1000 = 0.1, though that squashes the
    // photo.
    void pictureSizedPastThePageFitsItsWidth_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<double>("aspect");
        QTest::newRow("height past the bound") << "height=\"100000\"" << 3.0 / 4;
        QTest::newRow("width past the page") << "width=\"5000\"" << 3.0 / 4;
        QTest::newRow("both, wider than the page") << "width=\"1000\" height=\"100\"" << 0.1;
    }
    void pictureSizedPastThePageFitsItsWidth()
    {
        QFETCH(QString, attributes);
        QFETCH(double, aspect);
        const auto web = shown(QStringLiteral("<img src=\"photo.png\" %1>").arg(attributes));
        const QTextImageFormat format = pictureFormat(*web, m_server->url("/photo.png"));
        QVERIFY(!format.name().isEmpty());
        QVERIFY2(format.width() <= 320 && format.width() > 0, qPrintable(QString::number(format.width())));
        // The slack of 0.02 leaves room for sides rounded to whole pixels.
        QVERIFY2(qAbs(format.height() / format.width() - aspect) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(format.width()).arg(format.height())));
        QVERIFY(web->findChild<QTextBrowser *>()->horizontalScrollBar()->maximum() == 0);
    }

    // A picture sized by one side alone that the page cannot use (a height
    // past the page's width, a percentage the parser cannot read) is asked
    // for as it nears the screen, and its box fits the page's width while
    // it comes and once it is in, in the picture's own shape.
    void pictureSizedByOneSideFitsBeforeAndAfterItComes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::newRow("height alone, past the bound") << "height=\"100000\"";
        QTest::newRow("height alone, 1e9") << "height=\"1e9\"";
        QTest::newRow("height alone, past the page's width") << "height=\"500\"";
        QTest::newRow("height alone, a percentage") << "height=\"100000%\"";
        QTest::newRow("width alone, a percentage") << "width=\"100000%\"";
    }
    void pictureSizedByOneSideFitsBeforeAndAfterItComes()
    {
        QFETCH(QString, attributes);
        // Held back so the page can be measured while the picture is still on its way; the route
        // has to be there before the load asks for it.
        m_server->route("GET", "/late.png",
                        zt::Reply::text(zt::pngBytes(400, 300, Qt::darkGreen), 200, "image/png").heldUntilRelease());
        auto web = std::make_unique<ui::WebView>(QRectF(0, 0, 320, 480));
        bool finished = false;
        web->onLoadFinished([&finished](qreal) { finished = true; });
        web->show();
        web->loadHTMLStringBaseURL(QStringLiteral("<p>前言</p><img src=\"late.png\" %1><p>后记</p>").arg(attributes),
                                   m_server->baseUrl());
        // A page that asks for no picture near its screen is done at once.
        QTRY_VERIFY(m_server->requestCount("/late.png") == 1 || finished);
        // The wait above also ends when the page finishes without asking, so that case fails here
        // at once and does not run out the time limit.
        QCOMPARE(m_server->requestCount("/late.png"), 1);
        QTextDocument *document = documentOf(*web);
        // Measured with the reply still held, so this is the width of the box kept for the
        // picture. A box made from height="100000" in the photo's shape would be over 133,000
        // wide.
        QVERIFY2(document->documentLayout()->documentSize().width() <= 320,
                 qPrintable(QString::number(document->documentLayout()->documentSize().width())));

        m_server->release();
        QTRY_VERIFY(finished);
        const QTextImageFormat format = pictureFormat(*web, m_server->url("/late.png"));
        QVERIFY(!format.name().isEmpty());
        QVERIFY2(format.width() <= 320 && format.width() > 0 && qAbs(format.height() / format.width() - 0.75) < 0.02,
                 qPrintable(QStringLiteral("%1 x %2").arg(format.width()).arg(format.height())));
        // The document is asked for again, not taken from the pointer above, as the view may show
        // another by now.
        QVERIFY(documentOf(*web)->documentLayout()->documentSize().width() <= 320);
        QCOMPARE(web->findChild<QTextBrowser *>()->horizontalScrollBar()->maximum(), 0);
    }
};

// A PNG's data past its last row is never read.
class PictureDecoderTailTest : public QObject
{
    Q_OBJECT
private slots:
    // The interlaced rows matter on their own: there the last row of the data belongs to the
    // seventh pass, so a reader has to get through all seven before it may stop.
    void pngIsReadUpToItsLastRowOnly_data()
    {
        QTest::addColumn<qint64>("tail");
        QTest::addColumn<bool>("interlaced");
        QTest::newRow("none") << qint64(0) << false;
        QTest::newRow("a few bytes") << qint64(100) << false;
        QTest::newRow("64 MB") << qint64(64) * 1024 * 1024 << false;
        QTest::newRow("interlaced, none") << qint64(0) << true;
        QTest::newRow("interlaced, 64 MB") << qint64(64) * 1024 * 1024 << true;
    }
    void pngIsReadUpToItsLastRowOnly()
    {
        QFETCH(qint64, tail);
        QFETCH(bool, interlaced);
        const std::atomic<bool> stopped{false};
        // At 8 by 6 the picture is far below the 320 handed to decode(), so its size and colours
        // should come back unchanged.
        const QByteArray png = pngWithTail(8, 6, plainRows(8, 6, qRgb(200, 40, 10), interlaced), tail, interlaced);
        // Whole, the picture is read as it is.
        const ui::PictureDecoder::Result whole = ui::PictureDecoder::decode(png, 320, stopped);
        QCOMPARE(whole.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(whole.image.size(), QSize(8, 6));
        // The last pixel of the last row, which in an interlaced picture comes in the final pass.
        // It is right only if the reader did not stop early.
        QCOMPARE(whole.image.pixel(7, 5), qRgb(200, 40, 10));
        // Only the 64 MB rows go on. With a short tail the packed data is so small that a reader
        // may well take in the chunk's end along with the rows, and a refusal would say nothing
        // about reading on.
        if (tail < 1024 * 1024)
            return;
        // With the end of its data chunk spoilt, a reader that went on past
        // the rows into the tail would refuse it.
        const ui::PictureDecoder::Result early = ui::PictureDecoder::decode(spoiltCheck(png), 320, stopped);
        QCOMPARE(early.outcome, ui::PictureDecoder::Outcome::Decoded);
        QCOMPARE(early.image.pixel(0, 0), qRgb(200, 40, 10));
    }
};

// Both classes are defined in this .cpp, so moc's output for them is included after their
// definitions, which it needs to see.
ZELVARA_TEST(WebPagePicturesShownTest)
ZELVARA_TEST(PictureDecoderTailTest)
#include "tst_WebPagePicturesShown.moc"
