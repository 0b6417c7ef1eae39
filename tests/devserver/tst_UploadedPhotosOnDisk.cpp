// Uploaded photos live on disk beside the world's file, not in the server's
// memory: owner-only, each named by the hash of its bytes whatever the app
// called it, served from there, back after a restart and gone with --fresh.
#include "DevServerProcess.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small picture of one colour. Calls with the same colour give the same bytes and different
// colours give different ones, which is what the tests on names made from the bytes need.
QByteArray jpeg(const QColor &colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The name the server is expected to give a photo, worked out here from the bytes alone: 64
// hexadecimal digits of SHA-256 and ".jpg".
QString hashName(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + ".jpg";
}

// The paths of the newest post's photos.
QStringList newestPhotos(const DevServerProcess &server)
{
    const QJsonArray images = server.send("GET", "/api/Mobile_WeiBo?type=all&page=1")
                                  .value("Content")
                                  .toObject()
                                  .value("WeiBos")
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value("WeiBo")
                                  .toObject()
                                  .value("Images")
                                  .toArray();
    QStringList paths;
    // The server's own address is cut off the front, leaving a path that can also be asked of a
    // server started later under another address.
    for (const QJsonValue &image : images)
        paths << image.toObject().value("BigImage").toString().mid(server.base().size());
    return paths;
}

// Status 0 stands for no HTTP answer at all, so a dead server is not mistaken for one that answers
// 404.
std::pair<int, QByteArray> fetch(const DevServerProcess &server, const QString &path)
{
    httplib::Client client = server.client();
    const httplib::Result served = client.Get(path.toStdString());
    return served ? std::make_pair(served->status, QByteArray::fromStdString(served->body))
                  : std::make_pair(0, QByteArray());
}

} // namespace

class UploadedPhotosOnDiskTest : public QObject
{
    Q_OBJECT
private:
    // One temporary folder for the whole class, removed with it.
    QTemporaryDir m_dir;
    // Owner, group and other bits (Qt's "user" bits only mirror one of them).
    static constexpr int kModeBits = 0x7077;

    // Each test function gets a subfolder of its own, named after it, so the cases share no world
    // or photos. Calls within one function give the same path, which is how a restarted server
    // finds its earlier world.
    QString worldFile() const
    {
        return m_dir.filePath(QStringLiteral("%1/world.db").arg(QString::fromLatin1(QTest::currentTestFunction())));
    }
    QString photoFolder() const { return worldFile() + QStringLiteral(".photos"); }
    std::unique_ptr<DevServerProcess> start(const QStringList &more = {}) const
    {
        return DevServerProcess::onWorld(worldFile(), more);
    }
    static bool post(const DevServerProcess &server, const QList<QByteArray> &photos, const std::string &fileName)
    {
        httplib::MultipartFormDataItems parts{{"Content", "我自己拍的午餐", "", ""}};
        for (const QByteArray &photo : photos)
            parts.push_back({"file", photo.toStdString(), fileName, "image/jpg"});
        return server.send("POST", "/api/Mobile_WeiBo", parts).value("Result").toBool();
    }

private slots:
    void photosLieBesideTheWorldNamedByTheirBytes()
    {
        const QByteArray red = jpeg(Qt::red);
        const QByteArray blue = jpeg(Qt::blue);
        auto server = start();
        // A name of the app's choosing is never a file name here.
        QVERIFY(post(*server, {red, blue, red}, "../../escape.jpg"));
        const QStringList paths = newestPhotos(*server);
        QCOMPARE(paths.size(), 3);

        const QFileInfo folder(photoFolder());
        QVERIFY(folder.isDir());
        // The mask leaves owner, group and other bits, so a single permission for group or others
        // makes the comparison fail.
        QCOMPARE(int(folder.permissions() & kModeBits), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Hidden files are listed too, so a leftover temporary file beside the photos would be
        // noticed.
        const QFileInfoList files = QDir(photoFolder()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        QStringList names;
        for (const QFileInfo &file : files) {
            names << file.fileName();
            QCOMPARE(int(file.permissions() & kModeBits), int(QFile::ReadOwner | QFile::WriteOwner));
        }
        QStringList expected{hashName(red), hashName(blue)};
        // Which hash sorts first cannot be seen from the colours, and the folder is listed by
        // name.
        expected.sort();
        QCOMPARE(names, expected); // the same photo twice is one file
        // Two folders up from the photo folder is the temporary folder itself, so that is where
        // the given name would have led.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escape.jpg"))));
        QCOMPARE(fetch(*server, paths.at(0)).second, red);
        QCOMPARE(fetch(*server, paths.at(1)).second, blue);

        // Served from the disk: the file gone, the picture is gone.
        QVERIFY(QFile::remove(QDir(photoFolder()).filePath(hashName(blue))));
        QCOMPARE(fetch(*server, paths.at(1)).first, 404);
        // The other photo is still served, so the 404 came from the missing file and not from the
        // server as a whole.
        QCOMPARE(fetch(*server, paths.at(0)), std::make_pair(200, red));
    }

    void photosComeBackAfterARestartAndGoWithFresh()
    {
        const QByteArray green = jpeg(Qt::green);
        QString path;
        {
            // The inner block ends this server before the next one starts on the same world file.
            auto first = start();
            QVERIFY(post(*first, {green}, "image0.jpg"));
            path = newestPhotos(*first).value(0);
            QVERIFY(!path.isEmpty());
        }
        {
            auto again = start();
            // The post and its photo's path must both have survived, not just the file.
            QCOMPARE(newestPhotos(*again), QStringList{path});
            QCOMPARE(fetch(*again, path), std::make_pair(200, green));
        }
        // Same world file, but started with --fresh: the old path must answer 404 and the folder
        // must hold no files, so no photo stays behind unreferenced.
        auto fresh = start({QStringLiteral("--fresh")});
        QCOMPARE(fetch(*fresh, path).first, 404);
        QVERIFY(QDir(photoFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // An avatar is a photo too: kept in the same folder, by its bytes.
    void anAvatarIsKeptOnDiskToo()
    {
        const QByteArray face = jpeg(Qt::magenta);
        auto server = start();
        httplib::MultipartFormDataItems parts{{"file", face.toStdString(), "me.jpg", "image/jpg"}};
        const QJsonObject content = server->send("POST", "/api/Mobile_UploadFace", parts).value("Content").toObject();
        const QString path = content.value("Face").toString().mid(server->base().size());
        // The avatar's path is checked before it is fetched, so a stock picture returned in place
        // of the upload fails here with its path shown.
        QVERIFY2(path.startsWith("/images/upload/"), qPrintable(path));
        QVERIFY(QFileInfo::exists(QDir(photoFolder()).filePath(hashName(face))));
        QCOMPARE(fetch(*server, path), std::make_pair(200, face));
    }
};

ZELVARA_TEST(UploadedPhotosOnDiskTest)
#include "tst_UploadedPhotosOnDisk.moc"
