#include "app/store/AFLocalImageCache.h"

#include "app/util/Function.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Image.h"

#include <QBuffer>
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

constexpr QFileDevice::Permissions kUserFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kUserFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The entry's file name for a type the cache keeps (".png", or ".jpg" for
// jpg and jpeg in any case); empty, with the console note, for any other.
QString entryFileName(const QString &imageName, const QString &imageType)
{
    const QString type = imageType.toLower();
    if (type == QLatin1String("png"))
        return imageName + QStringLiteral(".png");
    if (type == QLatin1String("jpg") || type == QLatin1String("jpeg"))
        return imageName + QStringLiteral(".jpg");
    qDebug().noquote()
        << QStringLiteral("Image Save Failed\nExtension: (%1) is not recognized, use (PNG/JPG)").arg(imageType);
    return QString();
}

// Writes the file whole or not at all, readable by the user alone.
bool writeEntry(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The folder is the user's alone; this narrows the file itself too.
    file.setPermissions(kUserFile);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(path, kUserFile);
    return true;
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
    return createDirectory(pathInCacheDirectory(name));
}

bool AFLocalImageCache::createDirectory(const QString &path) const
{
    const bool there = QFileInfo::exists(path) || QDir().mkpath(path);
    // Also narrows a folder an older version left open to others.
    if (there && isDirectory(path))
        QFile::setPermissions(path, kUserFolder);
    return there;
}

bool AFLocalImageCache::deleteDirInCache(const QString &name) const
{
    const QString path = pathInCacheDirectory(name);
    if (!isDirectory(path))
        return false;
    return QDir(path).removeRecursively();
}

bool AFLocalImageCache::saveImageToCacheDir(const QString &directory, const ui::Image &image, const QString &imageName,
                                            const QString &imageType, qint64 limit) const
{
    if (!isDirectory(directory))
        return false;
    const QString fileName = entryFileName(imageName, imageType);
    if (fileName.isEmpty() || image.isNull())
        return false;
    // A picture the app made itself has no downloaded bytes: encode it once.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, fileName.endsWith(QLatin1String(".png")) ? "png" : "jpg");
    writer.setQuality(fileName.endsWith(QLatin1String(".png")) ? -1 : 100);
    if (!writer.write(image.qimage()))
        return false;
    return saveImageDataToCacheDir(directory, bytes, imageName, imageType, limit);
}

bool AFLocalImageCache::saveImageDataToCacheDir(const QString &directory, const QByteArray &data,
                                                const QString &imageName, const QString &imageType, qint64 limit) const
{
    if (!isDirectory(directory))
        return false;
    const QString fileName = entryFileName(imageName, imageType);
    if (fileName.isEmpty() || data.isEmpty() || data.size() > limit || !isPlainFileName(fileName))
        return false;
    if (!writeEntry(QDir(directory).filePath(fileName), data))
        return false;
    trimDirectory(directory, limit, fileName);
    return true;
}

void AFLocalImageCache::trimDirectory(const QString &directory, qint64 limit, const QString &keep) const
{
    if (!isDirectory(directory))
        return;
    // Oldest first: what was written longest ago goes before what is new.
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &file : files)
        total += file.size();
    for (const QFileInfo &file : files) {
        if (total <= limit)
            break;
        if (file.fileName() != keep && QFile::remove(file.filePath()))
            total -= file.size();
    }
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
