// Photos uploaded with a post (the circles' and the forum's) and avatars.
// They are kept on disk, never in memory (a hundred 2 MB photos would stay
// in the process for the whole run): in a folder beside the world's file
// (without one, a folder of the run's own), each named by the hash of its
// bytes, never by a name the client gave. The world holds only which file a
// picture path shows; the picture route reads it from disk.
#include "DevServer.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr QFileDevice::Permissions kOwnerFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString DevServer::photoFolderOf(const QString &worldPath)
{
    return worldPath + QStringLiteral(".photos");
}

bool DevServer::usePhotoFolder(const QString &folder, bool fresh, QString *error)
{
    QDir dir(folder);
    if (fresh && dir.exists() && !dir.removeRecursively()) {
        *error = QStringLiteral("cannot forget the photos in %1").arg(folder);
        return false;
    }
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kOwnerFolder)) {
        *error = QStringLiteral("cannot keep photos in %1").arg(folder);
        return false;
    }
    std::lock_guard<std::mutex> lock(photoMutex_);
    photoFolder_ = folder;
    return true;
}

QString DevServer::photoFolder() const
{
    std::lock_guard<std::mutex> lock(photoMutex_);
    if (photoFolder_.isEmpty()) {
        // A run without a world file: its photos go with it.
        photoScratch_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zelvara-photos-XXXXXX")));
        if (photoScratch_->isValid())
            photoFolder_ = photoScratch_->path();
    }
    return photoFolder_;
}

QString DevServer::storePhoto(const QByteArray &data, const QString &suffix) const
{
    const QString folder = photoFolder();
    if (folder.isEmpty())
        return QString();
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()) + '.' + suffix;
    const QString file = QDir(folder).filePath(name);
    // The same bytes are the same file: a replayed upload writes nothing.
    if (QFileInfo(file).size() == data.size())
        return name;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()
        || !QFile::setPermissions(file, kOwnerFile)) {
        qWarning().noquote() << QStringLiteral("photos: cannot write %1 (%2)").arg(file, out.errorString());
        return QString();
    }
    return name;
}

bool DevServer::keepPhoto(const QString &path, const QByteArray &data)
{
    const QString name = storePhoto(data, QFileInfo(path).suffix());
    if (name.isEmpty())
        return false;
    pictures_.insert(path, name);
    return true;
}

std::optional<QByteArray> DevServer::readPhoto(const QString &name) const
{
    QFile file(QDir(photoFolder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QStringList DevServer::keepUploadedPhotos(const DevRequest &r, const QString &kind, int belongId)
{
    QStringList paths;
    int n = 0;
    for (const DevRequest::File &f : r.files) {
        if (f.name != QLatin1String("file"))
            continue;
        // Served with the type its bytes say (the app sends JPEG).
        const bool png = f.data.startsWith("\x89PNG\r\n\x1a\n");
        const QString path = QStringLiteral("/images/upload/%1-%2-%3.%4")
                                 .arg(kind)
                                 .arg(belongId)
                                 .arg(n++)
                                 .arg(png ? QStringLiteral("png") : QStringLiteral("jpg"));
        // A photo the disk cannot take is left out of the post, not a broken picture in it.
        if (keepPhoto(path, f.data))
            paths << path;
    }
    return paths;
}
