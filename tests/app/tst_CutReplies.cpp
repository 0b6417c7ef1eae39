// A reply cut short is a lost connection whatever its encoding: the picture
// loader and a JSON request each refuse it, keep nothing of it, and ask
// again the next time; a whole one, plain or gzip-encoded, arrives as sent.
// A picture that stops before its end with nothing on the wire to tell is
// refused the same way; one in a coding this side cannot read is the
// server's answer, not a lost connection. The web view's pictures are the
// engine's: a page shows a whole one, not one the wire tells is cut, and
// shows itself either way.
#include "TestRegistry.h"

#include "FakeServer.h"
#include "WebText.h"
#include "app/store/AFLocalImageCache.h"
#include "app/store/PictureBytes.h"
#include "app/widgets/WebImage.h"
#include "platform/ui/PictureWorker.h"
#include "platform/net/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// A JPEG of 160 x 120 with a large block of zeros in an application segment
// after its start, as cameras write: it packs small with gzip, so half the
// packed body unpacks to more bytes than the packed length announced.
QByteArray photo()
{
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += 4)
        painter.fillRect(0, y, image.width(), 4, QColor::fromHsv((y * 3) % 360, 200, 230));
    painter.setPen(Qt::black);
    painter.drawEllipse(QPoint(80, 60), 50, 40);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    const int zeros = 30000;
    const QByteArray segment
        = QByteArray("\xFF\xEF") + char((zeros + 2) >> 8) + char((zeros + 2) & 0xFF) + QByteArray(zeros, '\0');
    return jpeg.insert(2, segment);
}

// A small picture in a format the JPEG above is not: PNG, GIF or BMP.
QByteArray pictureBytes(const QByteArray &format)
{
    // Qt writes no GIF: a 1 x 1 one, by hand (two colours, one image).
    if (format == "GIF")
        return QByteArray::fromHex("47494638396101000100800000000000ffffff2c00000000010001000002024401003b");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format.constData());
    return bytes;
}

QByteArray jsonBody()
{
    QJsonArray posts;
    for (int i = 0; i < 300; ++i)
        posts.append(QJsonObject{{"Id", i}, {"Content", QStringLiteral("打卡第%1天").arg(i)}});
    return QJsonDocument(QJsonObject{{"Result", 1}, {"Message", "ok"}, {"Content", QJsonObject{{"L", posts}}}})
        .toJson(QJsonDocument::Compact);
}

// How a body goes out: its encoding, its framing and where it stops.
struct Sending
{
    bool gzip = false;
    bool announced = true;
    enum Cut { Whole, Half, Trailer, BadCheck, Empty } cut = Whole;

    zt::Reply shape(zt::Reply reply) const
    {
        if (gzip)
            reply.gzipped();
        if (!announced)
            reply.withoutLength();
        const qint64 size = gzip ? zt::gzipBytes(reply.body).size() : reply.body.size();
        if (cut == Half)
            reply.cutAfter(size / 2);
        else if (cut == Trailer)
            reply.cutAfter(-4); // half the gzip trailer; a plain body's last bytes
        else if (cut == BadCheck)
            reply.withBadCheck();
        else if (cut == Empty)
            reply.cutAfter(0); // the connection closes right after the headers
        return reply;
    }
};

QString diskEntry(const QUrl &url)
{
    return QDir(AFLocalImageCache().pathInCacheDirectory(AFLocalImageCache::cacheDirectoryName()))
        .filePath(AFLocalImageCache::imageNameForURL(url));
}

struct Loaded
{
    std::optional<ui::Image> image;
    std::optional<net::Error> error;
    bool done() const { return image || error; }
};

std::shared_ptr<Loaded> loadPicture(ui::ImageView *view, const QUrl &url)
{
    auto loaded = std::make_shared<Loaded>();
    WebImage::setImageWithURLRequest2(
        view, url, ui::Image(), [loaded](const QUrl &, const ui::Image &image) { loaded->image = image; },
        [loaded](const QUrl &, const net::Error &error) { loaded->error = error; });
    return loaded;
}

} // namespace

class CutRepliesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> m_server;

    void clearCaches()
    {
        WebImage::clearCache();
        AFLocalImageCache().deleteDirInCache(AFLocalImageCache::cacheDirectoryName());
        ui::WebView::clearWebData();
    }

    // Two rounds of the picture loader asking for `url`: each shows the
    // picture and keeps it in memory (on disk too, as `onDisk`, when that is
    // given), or fails as a lost connection, showing and keeping nothing.
    void loaderRounds(const QUrl &url, bool shown, const QByteArray &onDisk)
    {
        for (int round = 1; round <= 2; ++round) {
            const int asked = m_server->requestCount(url.path());
            ui::ImageView view;
            const auto loaded = loadPicture(&view, url);
            QTRY_VERIFY(loaded->done());
            QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0); // what is kept is on disk
            if (shown) {
                QVERIFY(loaded->image && !loaded->image->isNull());
                QVERIFY(!WebImage::cachedImageForURL(url).isNull());
            } else {
                QVERIFY(loaded->error);
                QCOMPARE(loaded->error->domain, net::kURLErrorDomain);
                QCOMPARE(loaded->error->code, int(net::URLErrorNetworkConnectionLost));
                QVERIFY(view.image().isNull());
                QVERIFY(WebImage::cachedImageForURL(url).isNull());
            }
            if (onDisk.isEmpty()) {
                QVERIFY(!QFile::exists(diskEntry(url)));
            } else {
                QCOMPARE(loaded->image->qimage().size(), QImage::fromData(onDisk).size());
                QFile entry(diskEntry(url));
                QVERIFY(entry.open(QIODevice::ReadOnly));
                QCOMPARE(entry.readAll(), onDisk);
            }
            expectAsked(m_server->requestCount(url.path()) - asked, shown, round);
        }
    }

    // What a page shows of its picture.
    enum class Shows { Picture, NoPicture, Either };

    // Two pages of a line of text over the picture at `url` (120 points
    // high), each in a web view lower than the page, so that the view's
    // content height is the page's own. Each page shows itself and its text
    // whatever became of the picture; the picture is in its height when
    // shown, and one not shown is asked for again by the next page.
    void webViewRounds(const QUrl &url, Shows shows)
    {
        for (int round = 1; round <= 2; ++round) {
            const int asked = m_server->requestCount(url.path());
            ui::WebView web(QRectF(0, 0, 320, 20));
            web.show();
            web.loadHTMLStringBaseURL(QStringLiteral("<p>图文</p><img src=\"%1\">").arg(url.toString()),
                                      url.resolved(QUrl("/")));
            // The load ends once the picture is in or refused.
            QTRY_VERIFY_WITH_TIMEOUT(!web.isLoading(), zt::kWebWaitMs);
            QVERIFY(!web.isShowingError());
            QTRY_VERIFY_WITH_TIMEOUT(zt::webTextContains(&web, QStringLiteral("图文")), zt::kWebWaitMs);
            const QString where = QStringLiteral("round %1").arg(round);
            if (shows == Shows::Picture) {
                QTRY_VERIFY2_WITH_TIMEOUT(web.contentHeight() >= 120, qPrintable(where), zt::kWebWaitMs);
            } else if (shows == Shows::NoPicture) {
                // Laid out (past the view's 20 points): a line and no picture.
                // A picture whose bytes all came before its reply was found
                // short may be drawn for a moment until the engine drops it.
                QTRY_VERIFY2_WITH_TIMEOUT(
                    web.contentHeight() > 20 && web.contentHeight() < 120,
                    qPrintable(QStringLiteral("%1: a page %2 high").arg(where).arg(web.contentHeight())),
                    zt::kWebWaitMs);
            }
            if (round == 1 || shows == Shows::NoPicture)
                QVERIFY2(m_server->requestCount(url.path()) > asked, qPrintable(where + " sent no request"));
        }
    }

    // A whole reply is asked for once and then served from the cache; one
    // cut short is asked for again on every round. The network layer may
    // itself send a request twice when a kept-alive connection closes under
    // it, so a round counts "asked" or "not asked", not how often.
    static void expectAsked(int requests, bool whole, int round)
    {
        if (whole && round > 1)
            QCOMPARE(requests, 0);
        else
            QVERIFY2(requests >= 1, qPrintable(QStringLiteral("round %1 sent no request").arg(round)));
    }

private slots:
    void init()
    {
        clearCaches();
        m_server = std::make_unique<zt::FakeServer>();
        QVERIFY(m_server->isListening());
    }
    void cleanup()
    {
        m_server.reset();
        clearCaches();
    }

    void cutReplyIsALostConnection_data()
    {
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("whole");
        const int whole = Sending::Whole, half = Sending::Half, trailer = Sending::Trailer;
        const int badCheck = Sending::BadCheck, empty = Sending::Empty;
        QTest::newRow("plain, whole") << false << true << whole << true;
        QTest::newRow("plain, cut at half") << false << true << half << false;
        QTest::newRow("plain, cut at the end") << false << true << trailer << false;
        QTest::newRow("plain without length, whole") << false << false << whole << true;
        QTest::newRow("gzip, whole") << true << true << whole << true;
        QTest::newRow("gzip, cut at half") << true << true << half << false;
        QTest::newRow("gzip, cut in the trailer") << true << true << trailer << false;
        QTest::newRow("gzip, wrong check value") << true << true << badCheck << false;
        QTest::newRow("gzip without length, whole") << true << false << whole << true;
        QTest::newRow("gzip without length, cut at half") << true << false << half << false;
        QTest::newRow("gzip without length, cut in the trailer") << true << false << trailer << false;
        QTest::newRow("gzip without length, wrong check value") << true << false << badCheck << false;
        QTest::newRow("gzip, nothing after the headers") << true << true << empty << false;
        QTest::newRow("gzip without length, nothing after the headers") << true << false << empty << false;
    }
    void cutReplyIsALostConnection()
    {
        QFETCH(bool, gzip);
        QFETCH(bool, announced);
        QFETCH(int, cut);
        QFETCH(bool, whole);
        const Sending sending{gzip, announced, Sending::Cut(cut)};
        const QByteArray picture = photo();
        QVERIFY(zt::gzipBytes(picture).size() * 4 < picture.size());
        m_server->route("GET", "/p/photo.jpg", sending.shape(zt::Reply::text(picture, 200, "image/jpeg")));
        m_server->route("GET", "/w/photo.jpg", sending.shape(zt::Reply::text(picture, 200, "image/jpeg")));
        m_server->route("GET", "/api/list", sending.shape(zt::Reply::jsonText(jsonBody())));
        // The picture loader: shown and kept in memory and on disk, or none
        // of that and asked for again.
        loaderRounds(m_server->url("/p/photo.jpg"), whole, whole ? picture : QByteArray());
        if (QTest::currentTestFailed())
            return;
        // The web view's pictures: the engine refuses one short of its
        // announced length or with nothing after the headers; without a
        // length, or with only gzip's check value wrong, it shows what came
        // (as browsers do), which says nothing here.
        const bool toldCut = (announced && cut != Sending::BadCheck) || cut == Sending::Empty;
        webViewRounds(m_server->url("/w/photo.jpg"), whole     ? Shows::Picture
                                                     : toldCut ? Shows::NoPicture
                                                               : Shows::Either);
        if (QTest::currentTestFailed())
            return;

        // A JSON request: the value, or a lost connection.
        net::HttpClient client(m_server->baseUrl());
        QObject context;
        std::optional<QJsonValue> value;
        std::optional<net::Error> error;
        client.get(
            "api/list", {}, &context, [&](const QJsonValue &json) { value = json; },
            [&](const net::Error &e) { error = e; });
        QTRY_VERIFY(value || error);
        if (whole) {
            QVERIFY(value);
            QCOMPARE(*value, QJsonValue(QJsonDocument::fromJson(jsonBody()).object()));
        } else {
            QVERIFY(error);
            QCOMPARE(error->domain, net::kURLErrorDomain);
            QCOMPARE(error->code, int(net::URLErrorNetworkConnectionLost));
        }
    }

    // With no length announced and no encoding, nothing on the wire tells a
    // picture cut short but the picture itself: a PNG, JPEG or GIF that stops
    // before its end is a lost connection for the loader (never shown, kept
    // nowhere, asked for again); the web view's engine shows what came, as
    // browsers do. A format nothing vouches
    // for (BMP here, WebP on the phone) is shown and kept in memory as it
    // comes, but never on disk.
    void pictureEndingEarly_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("shown");
        QTest::newRow("JPEG ending early") << QByteArray("JPEG") << true << false;
        QTest::newRow("PNG ending early") << QByteArray("PNG") << true << false;
        QTest::newRow("GIF ending early") << QByteArray("GIF") << true << false;
        QTest::newRow("BMP, whole") << QByteArray("BMP") << false << true;
    }
    void pictureEndingEarly()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, cut);
        QFETCH(bool, shown);
        const QByteArray bytes = format == "JPEG" ? photo() : pictureBytes(format);
        QVERIFY(!ui::Image::imageWithData(bytes).isNull());
        // Cut in the JPEG's last scan, before the PNG's IEND chunk, before the
        // GIF's trailer: every decoder still makes a picture of what came (the
        // PNG one reads no further than its last row), so only the bytes tell
        // the cut.
        const qsizetype lost = format == "JPEG" ? 600 : format == "PNG" ? 12 : 1;
        const QByteArray sent = cut ? bytes.left(bytes.size() - lost) : bytes;
        QVERIFY(!ui::Image::imageWithData(sent).isNull());
        m_server->route("GET", "/p/short", zt::Reply::text(sent, 200, "image/" + format.toLower()).withoutLength());

        loaderRounds(m_server->url("/p/short"), shown, QByteArray());
    }

    // One kept damaged before such pictures were refused is not shown from
    // disk: the picture is asked for again.
    void damagedPictureOnDiskIsAskedForAgain()
    {
        const QByteArray picture = photo();
        m_server->route("GET", "/p/short.jpg", zt::Reply::text(picture, 200, "image/jpeg"));
        const QUrl url = m_server->url("/p/short.jpg");
        AFLocalImageCache cache;
        const QString folder = cache.pathInCacheDirectory(AFLocalImageCache::cacheDirectoryName());
        QVERIFY(cache.createDirInCache(AFLocalImageCache::cacheDirectoryName()));
        QVERIFY(cache.saveImageDataToCacheDir(folder, picture.left(picture.size() - 600),
                                              QFileInfo(diskEntry(url)).completeBaseName(), "jpg"));
        ui::ImageView view;
        const auto loaded = loadPicture(&view, url);
        QTRY_VERIFY(loaded->done());
        QCOMPARE(m_server->requestCount(url.path()), 1);
        QVERIFY(loaded->image && !loaded->image->isNull());
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0); // written to disk
        QFile entry(diskEntry(url));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(entry.readAll(), picture);
    }

    // A body in a coding other than gzip (only gzip is asked for) came whole:
    // the server's answer, which asking again would not change. Nothing of it
    // is shown or kept, the loader does not ask again at once, and a JSON
    // request fails as a bad answer, not as a lost connection. (The web
    // view's engine reads the codings it knows, deflate among them.)
    void unreadableCodingIsTheServersAnswer_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::newRow("deflate") << QByteArray("deflate");
        QTest::newRow("br") << QByteArray("br");
        QTest::newRow("a coding of its own") << QByteArray("x-zelvara");
    }
    void unreadableCodingIsTheServersAnswer()
    {
        QFETCH(QByteArray, coding);
        // zlib-wrapped, as "deflate" is sent; the other codings get the same bytes.
        const auto packed = [](const QByteArray &data) { return qCompress(data).mid(4); };
        m_server->route("GET", "/p/photo.jpg", zt::Reply::text(packed(photo()), 200, "image/jpeg").encodedAs(coding));
        m_server->route("GET", "/api/list", zt::Reply::jsonText(packed(jsonBody())).encodedAs(coding));

        const QUrl loaderUrl = m_server->url("/p/photo.jpg");
        for (int round = 1; round <= 2; ++round) {
            ui::ImageView view;
            const auto loaded = loadPicture(&view, loaderUrl);
            QTRY_VERIFY(loaded->done());
            QVERIFY(loaded->error);
            QCOMPARE(loaded->error->domain, net::kSerializationErrorDomain);
            QVERIFY(view.image().isNull());
            QVERIFY(!QFile::exists(diskEntry(loaderUrl)));
        }
        QCOMPARE(m_server->requestCount(loaderUrl.path()), 1);

        net::HttpClient client(m_server->baseUrl());
        QObject context;
        std::optional<net::Error> error;
        client.get(
            "api/list", {}, &context, [](const QJsonValue &) { QFAIL("read an unreadable reply"); },
            [&](const net::Error &e) { error = e; });
        QTRY_VERIFY(error);
        QCOMPARE(error->domain, net::kSerializationErrorDomain);
        QCOMPARE(error->code, 200);
    }

    void picturesEndWhole_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("JPEG") << QByteArray("JPEG");
        QTest::newRow("progressive JPEG") << QByteArray("progressive");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("GIF") << QByteArray("GIF");
    }
    void picturesEndWhole()
    {
        QFETCH(QByteArray, format);
        QByteArray bytes;
        if (format == "GIF") {
            bytes = pictureBytes("GIF");
            QVERIFY(!ui::Image::imageWithData(bytes).isNull());
        } else {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, format == "PNG" ? "PNG" : "JPEG");
            writer.setProgressiveScanWrite(format == "progressive");
            QVERIFY(writer.write(image));
        }
        QVERIFY(PictureBytes::endsWhole(bytes));
        QVERIFY(PictureBytes::endsWhole(bytes + "trailing bytes"));
        for (const qsizetype kept : {qsizetype(0), qsizetype(1), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1})
            QVERIFY2(!PictureBytes::endsWhole(bytes.left(kept)), qPrintable(QString::number(kept)));
        QVERIFY(!PictureBytes::endsWhole("not a picture"));
        // Cut anywhere after enough of the signature to name it: cut, not unknown.
        for (const qsizetype kept : {qsizetype(4), bytes.size() / 2, bytes.size() - 1})
            QCOMPARE(PictureBytes::ending(bytes.left(kept)), PictureBytes::Ending::Cut);
        QCOMPARE(PictureBytes::ending(pictureBytes("BMP")), PictureBytes::Ending::Unknown);
        QCOMPARE(PictureBytes::ending("not a picture"), PictureBytes::Ending::Unknown);
    }
};

ZELVARA_TEST(CutRepliesTest)
#include "tst_CutReplies.moc"
