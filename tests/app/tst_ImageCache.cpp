/*
 * Checks the picture cache at two levels: the folder of files on disk, driven by direct calls, and
 * the loader that fills image views and buttons from memory, disk or a fake HTTP server. A loader
 * case usually starts a load, lets the event loop run until the picture lands, then clears the
 * memory cache so that the next load has to use the disk. The server's request counts tell which
 * source answered. The memory cache, cache folder, worker jobs, decode counters and clock are
 * shared by the whole process, so the loader's setup waits for workers to go idle before it clears
 * anything. Views and callbacks refer to locals of the test, so a case waits for its replies
 * before it ends.
 */
#include "Photos.h"
#include "Pngs.h"
#include "TestRegistry.h"

#include "FakeServer.h"
#include "app/store/AFLocalImageCache.h"
#include "app/util/Function.h"
#include "app/widgets/WebImage.h"
#include "platform/net/Error.h"
#include "platform/net/HttpClient.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Paths.h"
#include "platform/ui/PictureCache.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/PictureWorker.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The same colour and size must give the same bytes on each call: downloadIsKeptAsItCame() encodes
// red a second time and compares it with the file on disk.
QByteArray pngOf(const QColor &color, const QSize &size = QSize(8, 6))
{
    return zt::pngBytes(size.width(), size.height(), color);
}

// One flat colour, so a single sampled pixel is enough to tell which picture a view holds.
ui::Image imageOf(const QColor &color)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(color);
    return ui::Image(image);
}

using PictureCacheOfImages = ui::PictureCache<ui::Image>;

// An empty image gives an invalid colour, which equals no real one, so a QTRY_COMPARE on it goes
// on waiting while nothing is shown. The sampled pixel needs a picture of at least 3 by 3; the
// flat ones here are 8 by 6.
QColor colorOf(const ui::Image &image)
{
    return image.isNull() ? QColor() : image.qimage().pixelColor(2, 2);
}

// JPEG entries come back within a step or two of the colour saved.
bool isNear(const QColor &a, const QColor &b)
{
    // Alpha is not compared. An invalid colour reads as 0, 0, 0, so an empty view passes for
    // neither the red nor the blue this is used with.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// The folder name has to be the one the loader writes to, since the loader's tests look for its
// files here and empty it between cases.
QString cacheDir()
{
    return AFLocalImageCache().pathInCacheDirectory("ZelvaraCache");
}

// The name is the MD5 of the full encoded address. The suffix is fixed, so this finds entries only
// for addresses ending in ".jpg"; the one for /p/green.png has to be looked for in another way.
QString entryPath(const QUrl &url)
{
    return QDir(cacheDir()).filePath(Function::md5(url.toString(QUrl::FullyEncoded)) + ".jpg");
}

// True when nobody but the user may read, write or enter the path.
bool isUsersAlone(const QString &path)
{
    // The owner's own bits are left out of the mask, so they may be set or not without changing
    // the answer.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A missing path counts as false, so a passing check also proves that the file or folder was
    // made.
    return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
}

// Decodes seen, by the thread they ran on.
std::atomic<int> decodesOnScreenThread{0};
// Atomic, because decoding threads add to the counters while the test's thread reads them.
std::atomic<int> decodesElsewhere{0};
void countDecode()
{
    // The conditional yields the counter itself, not a copy, so the increment lands on whichever
    // one was chosen. The application object lives on the screen's thread, which is what the
    // current thread is compared with.
    ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? decodesOnScreenThread : decodesElsewhere);
}

// Moves the modification time only; opening for reading and writing keeps the contents. A negative
// age lies in the future: -60 stamps the file one minute ahead. A failed check in here returns
// from this helper, not from the test that called it.
void setAge(const QString &path, int secondsAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

} // namespace

// Calls AFLocalImageCache directly, with no server, view or worker, so each result can be checked
// as soon as the call returns. Each case starts without a cache folder and has to create it before
// a save can succeed.
class LocalImageCacheTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The result is ignored because deleting a folder
    // that is not there reports false, which is the usual state for the first test.
    void init() { AFLocalImageCache().deleteDirInCache("ZelvaraCache"); }

    // The extension is whatever follows the last dot of the whole address, with its case and any
    // query kept. It is not limited to the file name, which is why a host name can supply it.
    void entryNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("extension");
        QTest::newRow("jpg file") << "http://img.example.com/face/12.jpg"
                                  << "jpg";
        QTest::newRow("upper case") << "http://img.example.com/a.JPG"
                                    << "JPG";
        QTest::newRow("query after the suffix") << "http://img.example.com/a.png?v=2"
                                                << "png?v=2";
        QTest::newRow("dot only in the host") << "http://img.example.com/photo"
                                              << "com/photo";
        // With no dot to cut at, the whole address serves as the extension, so the entry's name is
        // the hash, a dot and the address again.
        QTest::newRow("no dot at all") << "http://localhost/photo"
                                       << "http://localhost/photo";
    }
    void entryNames()
    {
        QFETCH(QString, address);
        QFETCH(QString, extension);
        const QUrl url(address);
        QCOMPARE(AFLocalImageCache::extensionForURL(url), extension);
        // Hashing the plain string matches hashing the URL here because none of these addresses
        // holds a character that encoding would change.
        QCOMPARE(AFLocalImageCache::imageNameForURL(url), Function::md5(address) + "." + extension);
        QCOMPARE(Function::md5(address).size(), 32);
    }

    void folders()
    {
        AFLocalImageCache cache;
        QCOMPARE(cache.pathInCacheDirectory("ZelvaraCache"), QDir(sys::Paths::caches()).filePath("ZelvaraCache"));
        // A folder that does not exist has size 0 and cannot be deleted: the first is an ordinary
        // answer, the second a false return.
        QCOMPARE(cache.dirSizeInCache("ZelvaraCache"), qint64(0));
        QVERIFY(!cache.deleteDirInCache("ZelvaraCache"));
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        QVERIFY(cache.createDirInCache("ZelvaraCache")); // already there
        // Puts a file in the folder so that the size is above zero and the deletion below has to
        // remove a folder that is not empty.
        QVERIFY(cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::red), "a", "png"));
        QVERIFY(cache.dirSizeInCache("ZelvaraCache") > 0);
        QVERIFY(cache.deleteDirInCache("ZelvaraCache"));
        QCOMPARE(cache.dirSizeInCache("ZelvaraCache"), qint64(0));
        QVERIFY(!QFileInfo::exists(cacheDir()));
    }

    // Each row pairs the type asked for with the file name and the format expected. The type is
    // matched without regard to case, and both JPEG spellings end as ".jpg".
    void saveByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "png"
                             << "x.png" << QByteArray("png");
        QTest::newRow("jpg") << "jpg"
                             << "x.jpg" << QByteArray("jpeg");
        QTest::newRow("jpeg is written as .jpg") << "jpeg"
                                                 << "x.jpg" << QByteArray("jpeg");
        QTest::newRow("JPG in capitals") << "JPG"
                                         << "x.jpg" << QByteArray("jpeg");
    }
    void saveByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        AFLocalImageCache cache;
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        QVERIFY(cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::blue), "x", type));
        const QByteArray bytes = cache.loadImageData(cacheDir(), file);
        QVERIFY(!bytes.isEmpty());
        QBuffer buffer;
        buffer.setData(bytes);
        // The reader sees only a buffer with no name, so the format comes from the bytes and shows
        // that the encoding really follows the type.
        QCOMPARE(QImageReader(&buffer).format(), format);
        // The folder must hold this one file: no second spelling of the name and nothing left over
        // from writing.
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files), QStringList{file});
    }

    void unknownTypesAndMissingFoldersWriteNothing()
    {
        AFLocalImageCache cache;
        // Saving does not create the folder by itself; createDirInCache() has to come first.
        QVERIFY(!cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::blue), "x", "png")); // no folder yet
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        // The expected message is registered before the call that logs it. The test also fails if
        // the message never comes.
        QTest::ignoreMessage(QtDebugMsg, "Image Save Failed\nExtension: (gif) is not recognized, use (PNG/JPG)");
        QVERIFY(!cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::blue), "x", "gif"));
        // The refused type must not leave even an empty file behind.
        QVERIFY(QDir(cacheDir()).entryList(QDir::Files).isEmpty());
    }

    void loadAndDeleteStayInsideTheFolder()
    {
        AFLocalImageCache cache;
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        // A missing file and a missing folder both give a null array, so a caller can treat either
        // as "not cached".
        QVERIFY(cache.loadImageData(cacheDir(), "missing.png").isNull());
        QVERIFY(cache.loadImageData(QDir(cacheDir()).filePath("nowhere"), "a.png").isNull());

        // A file next to the cache folder, reachable only by a path.
        const QString outside = QDir(sys::Paths::caches()).filePath("keep.jpg");
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("secret");
        f.close();
        // The file exists and can be read, so a null result can only mean that the name leading
        // out of the folder was refused. The deletion below is held to the same rule.
        QVERIFY(cache.loadImageData(cacheDir(), "../keep.jpg").isNull());
        cache.deleteImageData(cacheDir(), "../keep.jpg");
        QVERIFY(QFile::exists(outside));

        // The counterpart: a plain name inside the folder is deleted, so the check above does not
        // pass merely because deletion does nothing.
        QVERIFY(cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::red), "gone", "png"));
        cache.deleteImageData(cacheDir(), "gone.png");
        QVERIFY(!QFile::exists(QDir(cacheDir()).filePath("gone.png")));
    }

    void entriesAreTheUsersAlone()
    {
        // A folder an older version left open to everyone is narrowed too.
        QVERIFY(QDir().mkpath(cacheDir()));
        // Sets the open bits explicitly, so the test does not depend on the permissions the system
        // gives new folders.
        QVERIFY(QFile::setPermissions(cacheDir(),
                                      QFile::permissions(cacheDir()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
        AFLocalImageCache cache;
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        QVERIFY(isUsersAlone(cacheDir()));
        // Both ways of saving are checked, because one encodes an image and the other writes bytes
        // it was given.
        QVERIFY(cache.saveImageToCacheDir(cacheDir(), imageOf(Qt::red), "made", "png"));
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), pngOf(Qt::red), "downloaded", "jpg"));
        QVERIFY(isUsersAlone(QDir(cacheDir()).filePath("made.png")));
        QVERIFY(isUsersAlone(QDir(cacheDir()).filePath("downloaded.jpg")));

        // Removed so that the next call makes the folder itself instead of narrowing one that is
        // already there.
        cache.deleteDirInCache("ZelvaraCache");
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        QVERIFY(isUsersAlone(cacheDir()));
    }

    void bytesAreKeptAsGiven()
    {
        // A PNG under a .jpg name stays a PNG, byte for byte.
        AFLocalImageCache cache;
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        const QByteArray bytes = pngOf(Qt::green);
        // The type decides only the file's name here; the bytes are not encoded again to match it.
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), bytes, "x", "JPEG"));
        QCOMPARE(cache.loadImageData(cacheDir(), "x.jpg"), bytes);
        // Empty data is refused, and the listing below shows that no empty.png was made for it.
        QVERIFY(!cache.saveImageDataToCacheDir(cacheDir(), QByteArray(), "empty", "png"));
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files), QStringList{"x.jpg"});
    }

    void sizeLimitDropsTheOldestFirst()
    {
        AFLocalImageCache cache;
        QVERIFY(cache.createDirInCache("ZelvaraCache"));
        // Two entries of 400 bytes fit the limit of 1000 with 800 used; a third would make 1200,
        // so each save from the third on has to push one out.
        const QByteArray entry(400, 'x');
        const qint64 limit = 1000;
        // Ages set by hand so the order does not hang on the file system's clock.
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), entry, "old", "png", limit));
        setAge(QDir(cacheDir()).filePath("old.png"), 30);
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), entry, "middle", "png", limit));
        setAge(QDir(cacheDir()).filePath("middle.png"), 20);
        // Brings the total to 1200, so "old", aged 30 seconds, goes and 800 bytes remain. The next
        // save drops "middle" in the same way.
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), entry, "new", "png", limit));
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files, QDir::Name), (QStringList{"middle.png", "new.png"}));
        // A save stamps the file with the present time, so the age is set again after each one to
        // keep the order clear.
        setAge(QDir(cacheDir()).filePath("new.png"), 10);
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), entry, "newest", "png", limit));
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files, QDir::Name), (QStringList{"new.png", "newest.png"}));
        QVERIFY(cache.dirSizeInCache("ZelvaraCache") <= limit);

        // The entry just written stays even when older ones are newer on disk.
        setAge(QDir(cacheDir()).filePath("new.png"), -60);
        // Both files are now dated a minute ahead of the one about to be written. Dropping
        // strictly by age would remove the new entry first.
        setAge(QDir(cacheDir()).filePath("newest.png"), -60);
        QVERIFY(cache.saveImageDataToCacheDir(cacheDir(), entry, "last", "png", limit));
        QVERIFY(QFile::exists(QDir(cacheDir()).filePath("last.png")));
        // One of the two future-dated files had to go: 400 for the new entry and 400 for the one
        // that is left.
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files).size(), 2);

        // Larger than the whole limit: not kept, and nothing else goes for it.
        QVERIFY(!cache.saveImageDataToCacheDir(cacheDir(), QByteArray(1001, 'x'), "huge", "png", limit));
        // One byte over the limit is refused before anything is dropped, so the count is still the
        // same two files.
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files).size(), 2);
        QCOMPARE(AFLocalImageCache::kSizeLimit, qint64(50 * 1000 * 1000));
    }
};

// Runs WebImage against a fake server that is rebuilt for each case. Replies, decoding and disk
// writes happen after the call returns, so results are waited for; a plain comparison right after
// a call means that the result must already be there.
class ImageLoaderTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<zt::FakeServer> server;

private slots:
    void init()
    {
        // Nothing of the last test is still being written or decoded.
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0);
        // Must follow the wait above: a job still running could put its picture back into a cache
        // that has just been emptied.
        WebImage::clearCache();
        AFLocalImageCache().deleteDirInCache("ZelvaraCache");
        decodesOnScreenThread = 0;
        decodesElsewhere = 0;
        // Installed after the counters are zeroed, so decodes are counted from this case alone.
        ui::PictureDecoder::setObserver(countDecode);
        // A new server also starts its request counts afresh, which the exact counts in the tests
        // rely on.
        server = std::make_unique<zt::FakeServer>();
        QVERIFY(server->isListening());
        // PNG bytes under a JPEG address and type. Being lossless, they let the tests compare
        // colours exactly, and they show whether a download is stored unchanged.
        server->route("GET", "/p/red.jpg", zt::Reply::text(pngOf(Qt::red), 200, "image/jpeg"));
        server->route("GET", "/p/green.png", zt::Reply::text(pngOf(Qt::green), 200, "image/png"));
        server->route("GET", "/p/blue.JPG", zt::Reply::text(pngOf(Qt::blue), 200, "image/jpeg"));
        server->route("GET", "/p/photo", zt::Reply::text(pngOf(Qt::yellow), 200, "image/png"));
        // The delay of 300 ms leaves time to see the placeholder, to start another load or to
        // destroy the view before the reply comes.
        server->route("GET", "/p/slow.png", zt::Reply::text(pngOf(Qt::cyan), 200, "image/png").withDelay(300));
        // Answers with status 200, so this load fails at decoding and not at the request. No route
        // is set for /p/missing.png and /p/none.png, which the tests use for a refusal.
        server->route("GET", "/p/broken.png", zt::Reply::text("not a picture", 200, "image/png"));
    }
    void cleanup()
    {
        // The server and the clock are put back before the comparison below, because a failed
        // QCOMPARE returns at once. The clock matters since one case moves it forward.
        server.reset();
        sys::Clock::reset();
        // However the test went, no picture was decoded on the screen's thread.
        QCOMPARE(decodesOnScreenThread.load(), 0);
        ui::PictureDecoder::setObserver(nullptr);
    }

    // Every photo a phone takes shows in a feed's cell, decoded away from the
    // screen's thread at the screen's width (at its scale), its top still on
    // top; then, from the disk cache, on the next screen, without a request.
    void phonePhotosShowInAFeed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tolerance");
        const QSize portrait(3024, 4032), square(4000, 4000), landscape(4000, 3000);
        // The last value is the colour difference allowed per channel: 8 for the lossy JPEG rows,
        // 2 for the PNG rows, where only scaling and the drop from 16 bits can shift a colour.
        QTest::newRow("portrait JPEG") << zt::phonePhoto(portrait, false) << portrait << "/p/photo.jpg" << 8;
        QTest::newRow("square JPEG") << zt::phonePhoto(square, false) << square << "/p/photo.jpg" << 8;
        QTest::newRow("landscape JPEG") << zt::phonePhoto(landscape, false) << landscape << "/p/photo.jpg" << 8;
        QTest::newRow("portrait, 16 bits") << zt::phonePhoto(portrait, true) << portrait << "/p/photo.png" << 2;
        QTest::newRow("square, 16 bits") << zt::phonePhoto(square, true) << square << "/p/photo.png" << 2;
        QTest::newRow("landscape, 16 bits") << zt::phonePhoto(landscape, true) << landscape << "/p/photo.png" << 2;
        // So flat that its scaled height can round to nothing. For a width of 750 pixels it is 3 *
        // 750 / 2000 = 1.125, so one row; narrower widths can reach zero and depend on the minimum
        // of 1.
        QImage thin(2000, 3, QImage::Format_RGB32);
        thin.fill(zt::photoTop());
        QTest::newRow("thin, interlaced") << zt::interlacedPng(thin) << thin.size() << "/p/photo.png" << 2;
    }
    void phonePhotosShowInAFeed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QString, path);
        QFETCH(int, tolerance);
        server->route("GET", path, zt::Reply::text(bytes, 200, path.endsWith(".png") ? "image/png" : "image/jpeg"));
        const QSizeF screen = ui::Screen::mainScreen()->bounds().size();
        // The shorter side of the screen in real pixels, rounded up. A screen of 375 by 667 at
        // scale 2 would give 750.
        const int width = int(std::ceil(std::min(screen.width(), screen.height()) * ui::Screen::mainScreen()->scale()));
        // The height follows the photo's proportions, rounded, and is at least 1. At a width of
        // 750, the 3024 by 4032 portrait becomes 750 by 1000.
        const QSize shown(width, std::max(1, int(std::lround(double(size.height()) * width / size.width()))));
        // The size is compared first, so the small grey placeholder and an empty view both count
        // as "not yet" and the wait goes on.
        const auto showsThePhoto = [&](const ui::ImageView &view) {
            const QImage image = view.image().qimage();
            if (image.size() != shown)
                return false;
            const auto near = [tolerance](const QColor &a, const QColor &b) {
                return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
                       && qAbs(a.blue() - b.blue()) <= tolerance;
            };
            // Samples the middle of the first and last rows, so a picture turned on its side or
            // upside down fails. Below 4 rows the bottom is not checked: the thin picture is
            // filled with the top colour alone.
            return near(image.pixelColor(width / 2, 0), zt::photoTop())
                   && (shown.height() < 4 || near(image.pixelColor(width / 2, shown.height() - 1), zt::photoBottom()));
        };

        const QUrl url = server->url(path);
        ui::ImageView cell(QRectF(0, 0, 150, 150));
        cell.setContentMode(ui::ContentMode::ScaleAspectFill);
        WebImage::setImageWithURL(&cell, url, imageOf(Qt::gray));
        QCOMPARE(colorOf(cell.image()), QColor(Qt::gray)); // the placeholder meanwhile
        QTRY_VERIFY(showsThePhoto(cell));
        QCOMPARE(server->requestCount(path), 1);
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0); // written to disk

        // With memory empty and the file already written, the next view can be served without a
        // request only from disk.
        WebImage::clearCache();
        ui::ImageView next(QRectF(0, 0, 150, 150));
        WebImage::setImageWithURL(&next, url, imageOf(Qt::gray));
        QTRY_VERIFY(showsThePhoto(next));
        QCOMPARE(server->requestCount(path), 1);
        QCOMPARE(decodesOnScreenThread.load(), 0);
        // One decode for the download and one for the reading from disk. A third would mean that
        // the same bytes were decoded twice for one view.
        QCOMPARE(decodesElsewhere.load(), 2);
    }

    // The viewer decodes the photo larger, covering the screen, so its zoom
    // stays sharp; the feed's smaller picture is kept apart.
    void viewerDecodesToItsZoom()
    {
        const QSize landscape(4000, 3000);
        server->route("GET", "/p/big.jpg", zt::Reply::text(zt::phonePhoto(landscape, false), 200, "image/jpeg"));
        const QUrl url = server->url("/p/big.jpg");
        const QSizeF screen = ui::Screen::mainScreen()->bounds().size();
        const qreal scale = ui::Screen::mainScreen()->scale();
        // The longer side in pixels. A screen of 375 by 667 at scale 2 gives 1334, so the 4000 by
        // 3000 photo has to be 1334 high to cover it upright, while the feed's copy is 750 wide
        // and about 563 high.
        const int tall = int(std::ceil(std::max(screen.width(), screen.height()) * scale));
        ui::ImageView feed, viewer;
        WebImage::setImageWithURL(&feed, url);
        // Started while the feed's load of the same address is still under way, so the two sizes
        // have to stay apart even when they are asked for together.
        WebImage::setZoomableImageWithURL(&viewer, url, ui::Image());
        QTRY_VERIFY(!feed.image().isNull() && !viewer.image().isNull());
        QCOMPARE(viewer.image().qimage().height(), tall);
        QVERIFY(feed.image().qimage().height() < tall);
        // Looking in memory by address alone gives the feed's picture, not the larger one made for
        // the viewer.
        QVERIFY(WebImage::cachedImageForURL(url) == feed.image());
    }

    // A decode nobody waits for any more is skipped: a screen of rows left
    // before its photos came decodes none of them.
    void decodeNobodyWaitsForIsSkipped()
    {
        server->route("GET", "/p/left.jpg",
                      zt::Reply::text(zt::phonePhoto(QSize(400, 300), false), 200, "image/jpeg").withDelay(300));
        // Held through a pointer so that one reset destroys all five views together at a chosen
        // moment.
        auto rows = std::make_unique<std::vector<std::unique_ptr<ui::ImageView>>>();
        for (int i = 0; i < 5; ++i) {
            rows->push_back(std::make_unique<ui::ImageView>());
            WebImage::setImageWithURL(rows->back().get(), server->url("/p/left.jpg"));
        }
        // Makes sure the request has gone out, so the views disappear during a running download
        // and not before it began.
        QVERIFY(server->waitForRequests(1));
        rows.reset();
        // The client is waited for before the workers, because a decode can start only once the
        // bytes have arrived.
        QTRY_COMPARE(WebImage::client()->runningCount(), 0);
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0);
        QCOMPARE(decodesElsewhere.load(), 0);
        QVERIFY(WebImage::cachedImageForURL(server->url("/p/left.jpg")).isNull());
    }

    void memoryThenDiskThenNetwork()
    {
        const QUrl url = server->url("/p/red.jpg");
        ui::ImageView first;
        WebImage::setImageWithURL(&first, url);
        QVERIFY(first.image().isNull()); // nothing until it arrives
        QTRY_COMPARE(colorOf(first.image()), QColor(Qt::red));
        QCOMPARE(server->requestCount("/p/red.jpg"), 1);
        QTRY_VERIFY(QFile::exists(entryPath(url)));

        // Memory: at once, no request.
        ui::ImageView second;
        // Checked on the next line without waiting: a picture in memory must be set before the
        // call returns.
        WebImage::setImageWithURL(&second, url);
        QCOMPARE(colorOf(second.image()), QColor(Qt::red));

        // After a restart (memory gone) the disk answers, read and decoded
        // away from the screen's thread.
        WebImage::clearCache();
        ui::ImageView third;
        WebImage::setImageWithURL(&third, url);
        QTRY_VERIFY(isNear(colorOf(third.image()), Qt::red));
        QCOMPARE(decodesOnScreenThread.load(), 0);
        QVERIFY(!WebImage::cachedImageForURL(url).isNull()); // and fills memory again

        // Gives a request that was wrongly queued the chance to go out before the requests are
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(server->requestCount("/p/red.jpg"), 1);
        QVERIFY(AFLocalImageCache().dirSizeInCache("ZelvaraCache") > 0);
    }

    void downloadIsKeptAsItCame()
    {
        // The server sends a PNG for a .jpg address: the entry is those bytes,
        // not a JPEG made from them, and it reads back as the picture.
        const QUrl url = server->url("/p/red.jpg");
        ui::ImageView view;
        WebImage::setImageWithURL(&view, url);
        QTRY_COMPARE(colorOf(view.image()), QColor(Qt::red));
        QTRY_VERIFY(QFile::exists(entryPath(url)));
        QFile entry(entryPath(url));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Compares the whole file, which would differ if the picture had been decoded and encoded
        // again on its way to disk.
        QCOMPARE(entry.readAll(), pngOf(Qt::red));
        QVERIFY(isUsersAlone(entryPath(url)));
        QVERIFY(isUsersAlone(cacheDir()));

        // Forces the second view to read the file. Its content is PNG under a ".jpg" name, so
        // decoding cannot go by the suffix.
        WebImage::clearCache();
        ui::ImageView again;
        WebImage::setImageWithURL(&again, url);
        QTRY_COMPARE(colorOf(again.image()), QColor(Qt::red)); // exact: nothing lossy on the way
    }

    void onlyLowerCasePngAndJpgComeBackFromDisk_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("foundAgain");
        QTest::newRow("png") << "/p/green.png" << QColor(Qt::green) << true << true;
        // The saver writes this type as ".jpg", while extensionForURL() keeps the capitals of the
        // address. The file is there, yet the next load does not find it and asks the server
        // again.
        QTest::newRow("JPG in capitals") << "/p/blue.JPG" << QColor(Qt::blue) << true << false;
    }
    void onlyLowerCasePngAndJpgComeBackFromDisk()
    {
        QFETCH(QString, path);
        QFETCH(QColor, color);
        QFETCH(bool, written);
        QFETCH(bool, foundAgain);
        const QUrl url = server->url(path);
        ui::ImageView view;
        WebImage::setImageWithURL(&view, url);
        QTRY_COMPARE(colorOf(view.image()), color);
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0); // written to disk
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files).size(), written ? 1 : 0);

        WebImage::clearCache();
        ui::ImageView again;
        WebImage::setImageWithURL(&again, url);
        // The colour arrives in both branches; the request count tells them apart, 1 when the disk
        // answered and 2 when the picture was downloaded again.
        if (foundAgain) {
            QTRY_COMPARE(colorOf(again.image()), color);
            QCOMPARE(server->requestCount(path), 1);
        } else {
            QTRY_COMPARE(colorOf(again.image()), color);
            QCOMPARE(server->requestCount(path), 2);
        }
    }

    void addressWithoutExtensionIsNeverWritten()
    {
        // The last "." of the address is in the host: no type the saver knows.
        const QUrl url = server->url("/p/photo");
        // The expected message is built from the address's own extension, because that text
        // includes part of the fake server's address.
        const QString type = AFLocalImageCache::extensionForURL(url);
        QTest::ignoreMessage(
            QtDebugMsg,
            qPrintable(QString("Image Save Failed\nExtension: (%1) is not recognized, use (PNG/JPG)").arg(type)));
        ui::ImageView view;
        WebImage::setImageWithURL(&view, url);
        QTRY_COMPARE(colorOf(view.image()), QColor(Qt::yellow));
        // The save is tried in a worker after the picture shows.
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0);
        // The picture was shown above even though it could not be saved: a failed save does not
        // count as a failed load.
        QVERIFY(QDir(cacheDir()).entryList(QDir::Files).isEmpty());
    }

    void placeholderWhileLoadingAndOnFailure()
    {
        ui::ImageView view;
        WebImage::setImageWithURL(&view, server->url("/p/slow.png"), imageOf(Qt::gray));
        QCOMPARE(colorOf(view.image()), QColor(Qt::gray));
        QTRY_COMPARE(colorOf(view.image()), QColor(Qt::cyan));

        // A failure leaves the placeholder and tells the failure callback.
        ui::ImageView failing;
        QList<net::Error> errors;
        QUrl failedRequest;
        // The callback writes to locals by reference, so the wait for the error below also keeps
        // them alive until it has run.
        WebImage::setImageWithURLRequest2(&failing, server->url("/p/missing.png"), imageOf(Qt::gray), nullptr,
                                          [&](const QUrl &request, const net::Error &error) {
                                              failedRequest = request;
                                              errors << error;
                                          });
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(failedRequest, server->url("/p/missing.png"));
        QCOMPARE(colorOf(failing.image()), QColor(Qt::gray));

        // Without a placeholder nothing is shown: not the previous picture.
        failing.setImage(imageOf(Qt::magenta));
        // The reply has status 200 but its body is no picture, and this must reach the same
        // failure callback as a refused request.
        WebImage::setImageWithURLRequest2(&failing, server->url("/p/broken.png"), ui::Image(), nullptr,
                                          [&](const QUrl &, const net::Error &error) { errors << error; });
        // Checked before any event is handled: the old picture goes when the load starts, not when
        // it fails.
        QVERIFY(failing.image().isNull());
        QTRY_COMPARE(errors.size(), 2);
        QVERIFY(failing.image().isNull());
    }

    void noAddressClearsTheOldPicture()
    {
        // A reused row whose record has no picture: the placeholder, or
        // nothing, and a load still running for the old record never lands.
        ui::ImageView reused;
        reused.setImage(imageOf(Qt::magenta));
        WebImage::setImageWithURL(&reused, QUrl(), imageOf(Qt::gray));
        QCOMPARE(colorOf(reused.image()), QColor(Qt::gray));
        WebImage::setImageWithURL(&reused, server->url("/p/slow.png"));
        // The string overload this time, with a load still running; it must drop that load's claim
        // on the view just as an empty QUrl would.
        WebImage::setImageWithURL(&reused, QString());
        QVERIFY(reused.image().isNull());
        // The old load still runs to its end and fills the memory cache. Waiting for that shows
        // that the reply has come before the view is checked once more.
        QTRY_VERIFY(!WebImage::cachedImageForURL(server->url("/p/slow.png")).isNull());
        QVERIFY(reused.image().isNull());

        ui::Button button;
        button.setBackgroundImageForState(imageOf(Qt::magenta), ui::ControlState::Normal);
        // Buttons follow the same rule: an empty address clears the background that was set for
        // that state.
        WebImage::setBackgroundImageForState(&button, ui::ControlState::Normal, QString());
        QVERIFY(button.backgroundImageForState(ui::ControlState::Normal).isNull());
    }

    void lateReplyForAnOldAddressLeavesTheView()
    {
        ui::ImageView view;
        const QUrl slow = server->url("/p/slow.png"), fast = server->url("/p/green.png");
        WebImage::setImageWithURL(&view, slow);
        // Sent second but answered first, as only the slow route has a delay, so the replies come
        // in the reverse order of the calls.
        WebImage::setImageWithURL(&view, fast);
        QTRY_COMPARE(colorOf(view.image()), QColor(Qt::green));
        // The old reply still lands in the memory cache, and only there.
        QTRY_VERIFY(!WebImage::cachedImageForURL(slow).isNull());
        // Lets any disk write finish first, so a file for the late picture would show up in the
        // count below. The one entry expected is the green one.
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0);
        QCOMPARE(colorOf(view.image()), QColor(Qt::green));
        QCOMPARE(QDir(cacheDir()).entryList(QDir::Files).size(), 1);
    }

    void successCallbackShowsNothingItself()
    {
        ui::ImageView view;
        QList<QPair<QUrl, QColor>> calls;
        // Records the request and the colour it was given but does not touch the view, so whatever
        // the view shows later was put there by the loader.
        auto success = [&](const QUrl &request, const ui::Image &image) { calls.append({request, colorOf(image)}); };
        const QUrl url = server->url("/p/red.jpg");
        WebImage::setImageWithURLRequest2(&view, url, ui::Image(), success, nullptr);
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).first, url);
        QCOMPARE(calls.at(0).second, QColor(Qt::red));
        QVERIFY(view.image().isNull());

        // From memory: the callback with no request, the view untouched.
        WebImage::setImageWithURLRequest2(&view, url, ui::Image(), success, nullptr);
        // No waiting: a picture in memory calls back before the load call returns. The empty
        // request is how the callback can tell a cached picture from a download.
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.at(1).first.isEmpty());
        QVERIFY(view.image().isNull());

        // From disk: shown even with a callback.
        QTRY_COMPARE(ui::PictureWorker::jobsUnderWay(), 0); // written to disk
        WebImage::clearCache();
        WebImage::setImageWithURLRequest2(&view, url, ui::Image(), success, nullptr);
        QTRY_COMPARE(calls.size(), 3);
        QVERIFY(calls.at(2).first.isEmpty());
        QVERIFY(isNear(colorOf(view.image()), Qt::red));
        // Three loads and three callbacks, but only the first of them reached the server.
        QCOMPARE(server->requestCount("/p/red.jpg"), 1);
    }

    void viewGoneBeforeTheReply()
    {
        // Allocated by hand so that it can be destroyed while its request is still open.
        auto *view = new ui::ImageView;
        WebImage::setImageWithURL(view, server->url("/p/slow.png"));
        QVERIFY(server->waitForRequests(1));
        delete view;
        // The reply has to finish without its view. Waiting here keeps that inside this test,
        // where a use of the deleted view would show up.
        QTRY_COMPARE(WebImage::client()->runningCount(), 0);
    }

    void onlyWebAddressesAreFetched()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("local.png");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A real, readable picture, so the error can come only from the kind of address and not
        // from a missing or broken file.
        f.write(pngOf(Qt::red));
        f.close();
        ui::ImageView view;
        QList<net::Error> errors;
        WebImage::setImageWithURLRequest2(&view, QUrl::fromLocalFile(file), ui::Image(), nullptr,
                                          [&](const QUrl &, const net::Error &error) { errors << error; });
        QTRY_COMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).domain, net::kURLErrorDomain);
        QVERIFY(view.image().isNull());
    }

    void buttonStatesLoadIndependently()
    {
        ui::Button button;
        const int selected = ui::ControlState::Selected;
        // Three loads run on one button at once, told apart by state and by whether they fill the
        // image or the background. None may cancel or overwrite another.
        WebImage::setBackgroundImageForState(&button, ui::ControlState::Normal, server->url("/p/red.jpg"));
        WebImage::setBackgroundImageForState(&button, selected, server->url("/p/green.png"));
        WebImage::setImageForState(&button, ui::ControlState::Normal, server->url("/p/slow.png"), imageOf(Qt::gray));
        QCOMPARE(colorOf(button.imageForState(ui::ControlState::Normal)), QColor(Qt::gray));
        QTRY_COMPARE(colorOf(button.backgroundImageForState(ui::ControlState::Normal)), QColor(Qt::red));
        QTRY_COMPARE(colorOf(button.backgroundImageForState(selected)), QColor(Qt::green));
        QTRY_COMPARE(colorOf(button.imageForState(ui::ControlState::Normal)), QColor(Qt::cyan));

        // A second background load for the normal state replaces the first.
        WebImage::setBackgroundImageForState(&button, ui::ControlState::Normal, server->url("/p/slow.png"));
        // The image load above already brought this address into memory, so the background changes
        // at once without a request.
        QCOMPARE(colorOf(button.backgroundImageForState(ui::ControlState::Normal)), QColor(Qt::cyan)); // memory
        QList<net::Error> errors;
        // The button's failure callback gets only the error, unlike the one for views, which also
        // gets the request.
        WebImage::setBackgroundImageForState2(&button, ui::ControlState::Normal, server->url("/p/none.png"),
                                              ui::Image(), nullptr, [&](const net::Error &e) { errors << e; });
        QTRY_COMPARE(errors.size(), 1);
        // The empty placeholder removed the cyan background, and the failed load put nothing in
        // its place.
        QVERIFY(button.backgroundImageForState(ui::ControlState::Normal).isNull());
    }

    void refusedPictureIsAskedForOnceAWhile_data()
    {
        QTest::addColumn<QString>("path");
        // One row fails at decoding after a status of 200, the other at the request itself. Both
        // are remembered as failures of the picture.
        QTest::newRow("not a picture") << "/p/broken.png";
        QTest::newRow("refused by the server") << "/p/missing.png";
    }
    void refusedPictureIsAskedForOnceAWhile()
    {
        // A screen of rows showing one picture that cannot be had: one download.
        QFETCH(QString, path);
        const QUrl url = server->url(path);
        int failures = 0;
        auto failed = [&failures](const QUrl &, const net::Error &) { ++failures; };
        std::vector<std::unique_ptr<ui::ImageView>> rows;
        // All 40 loads start before the event loop handles a reply, so they have to share one
        // download, and each of them must still get its own failure callback.
        for (int i = 0; i < 40; ++i) {
            rows.push_back(std::make_unique<ui::ImageView>());
            WebImage::setImageWithURLRequest2(rows.back().get(), url, ui::Image(), nullptr, failed);
        }
        QTRY_COMPARE(failures, 40);
        QCOMPARE(server->requestCount(url.path()), 1);

        // The next screen, a moment later, fails without asking.
        sys::Clock::advance(PictureCacheOfImages::kFailureSeconds - 1);
        // One second before the failure is forgotten: the callback runs again, but the request
        // count stays at 1 and the placeholder is still set.
        WebImage::setImageWithURLRequest2(rows.front().get(), url, imageOf(Qt::gray), nullptr, failed);
        QTRY_COMPARE(failures, 41);
        QCOMPARE(server->requestCount(url.path()), 1);
        QCOMPARE(colorOf(rows.front()->image()), QColor(Qt::gray));

        // Minutes later it is asked for again.
        sys::Clock::advance(1);
        // The two steps of the clock add up to exactly kFailureSeconds, so the failure must be
        // forgotten at that very second and not one later.
        WebImage::setImageWithURLRequest2(rows.front().get(), url, ui::Image(), nullptr, failed);
        QTRY_COMPARE(failures, 42);
        QCOMPARE(server->requestCount(url.path()), 2);
    }

    void unreachableServerIsAskedAgain()
    {
        // A transport failure says nothing of the picture: the next view asks.
        const QUrl url("http://127.0.0.1:1/p/face.png");
        // The address leads to port 1 of this machine and not to the fake server, so the load
        // fails at the connection, before there is any HTTP reply.
        QList<net::Error> errors;
        auto failed = [&errors](const QUrl &, const net::Error &error) { errors << error; };
        ui::ImageView first, second;
        WebImage::setImageWithURLRequest2(&first, url, ui::Image(), nullptr, failed);
        QTRY_COMPARE(errors.size(), 1);
        // The first request must be completely gone, or the second view might share it instead of
        // making its own attempt.
        QTRY_COMPARE(WebImage::client()->runningCount(), 0);
        WebImage::setImageWithURLRequest2(&second, url, ui::Image(), nullptr, failed);
        QTRY_COMPARE(errors.size(), 2);
        // Its own transport failure, not one remembered from the first.
        QCOMPARE(errors.at(1).domain, net::kURLErrorDomain);
    }

    void pictureTheAppAlreadyHas()
    {
        const QUrl url = server->url("/face/new.jpg");
        // Stores the picture without a download. The address has no route on the server, so a load
        // that missed both caches would fail.
        WebImage::setImageToCacheWithURL(url, imageOf(Qt::blue));
        ui::ImageView view;
        WebImage::setImageWithURL(&view, url);
        QCOMPARE(colorOf(view.image()), QColor(Qt::blue));
        WebImage::clearCache();
        ui::ImageView later;
        WebImage::setImageWithURL(&later, url);
        // Compared loosely because this picture was encoded as JPEG for its ".jpg" address, unlike
        // a download, which keeps its bytes.
        QTRY_VERIFY(isNear(colorOf(later.image()), Qt::blue)); // from disk
        // Called without a path, it covers requests for any address, so neither view may have
        // asked the server for anything.
        QCOMPARE(server->requestCount(), 0);

        WebImage::deleteImageCacheWithURL(url);
        // Checked without waiting: the file must be gone by the time the deletion returns.
        QVERIFY(!QFile::exists(entryPath(url)));
    }
};

// The .moc include below has to stay: both Q_OBJECT classes are declared in a .cpp file, and their
// meta-object code is compiled only through it.
ZELVARA_TEST(LocalImageCacheTest)
ZELVARA_TEST(ImageLoaderTest)
#include "tst_ImageCache.moc"
