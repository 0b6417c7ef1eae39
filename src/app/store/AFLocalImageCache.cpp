#include "app/store/AFLocalImageCache.h"

#include "app/util/Function.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Image.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>

namespace {

// Entry names come partly from the server (the address's extension): only a
// plain name inside the folder is ever read or removed.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool isDirectory(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

} // namespace

QString AFLocalImageCache::cacheDirectoryName()
{
    return QStringLiteral("ZelvaraCache");
}

QString AFLocalImageCache::extensionForURL(const QUrl &url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const int dot = int(address.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? address : address.mid(dot + 1);
}

QString AFLocalImageCache::imageNameForURL(const QUrl &url)
{
    return Function::md5(url.toString(QUrl::FullyEncoded)) + QLatin1Char('.') + extensionForURL(url);
}

QString AFLocalImageCache::pathInCacheDirectory(const QString &name) const
{
    return QDir(sys::Paths::caches()).filePath(name);
}

bool AFLocalImageCache::createDirInCache(const QString &name) const
{
    const QString path = pathInCacheDirectory(name);
    if (QFileInfo::exists(path))
        return true;
    return QDir().mkpath(path);
}

bool AFLocalImageCache::deleteDirInCache(const QString &name) const
{
    const QString path = pathInCacheDirectory(name);
    if (!isDirectory(path))
        return false;
    return QDir(path).removeRecursively();
}

bool AFLocalImageCache::saveImageToCacheDir(const QString &directory, const ui::Image &image, const QString &imageName,
                                            const QString &imageType) const
{
    if (!isDirectory(directory))
        return false;
    const QString type = imageType.toLower();
    QString fileName;
    QByteArray format;
    int quality = -1;
    if (type == QLatin1String("png")) {
        fileName = imageName + QStringLiteral(".png");
        format = "png";
    } else if (type == QLatin1String("jpg") || type == QLatin1String("jpeg")) {
        fileName = imageName + QStringLiteral(".jpg");
        format = "jpg";
        quality = 100;
    } else {
        qDebug().noquote()
            << QStringLiteral("Image Save Failed\nExtension: (%1) is not recognized, use (PNG/JPG)").arg(imageType);
        return false;
    }
    if (image.isNull() || !isPlainFileName(fileName))
        return false;
    QSaveFile file(QDir(directory).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    if (!writer.write(image.qimage())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray AFLocalImageCache::loadImageData(const QString &directory, const QString &imageName) const
{
    if (!isDirectory(directory) || !isPlainFileName(imageName))
        return QByteArray();
    QFile file(QDir(directory).filePath(imageName));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty file is still a file
    return bytes;
}

void AFLocalImageCache::deleteImageData(const QString &directory, const QString &imageName) const
{
    if (!isDirectory(directory) || !isPlainFileName(imageName))
        return;
    const QString path = QDir(directory).filePath(imageName);
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

qint64 AFLocalImageCache::dirSizeInCache(const QString &name) const
{
    return fileSizeAtPath(pathInCacheDirectory(name));
}

qint64 AFLocalImageCache::fileSizeAtPath(const QString &directory) const
{
    return Function::fileSizeAtPath(directory);
}
