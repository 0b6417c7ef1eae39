/*
 * Saves images as time-stamped PNG files in a folder looked up at each save: the one held in a
 * process-wide string, or the Pictures location while that is empty.
 */
#include "PhotoAlbum.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace sys {

namespace {

QString &chosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString PhotoAlbum::folder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void PhotoAlbum::setFolder(const QString &folder)
{
    chosenFolder() = folder;
}

bool PhotoAlbum::saveImage(const QImage &image)
{
    if (image.isNull())
        return false;
    QDir dir(folder());
    // QDir takes an empty path as the working directory, so that is refused; mkpath(".") also
    // succeeds when the folder exists.
    if (folder().isEmpty() || !dir.mkpath(QStringLiteral(".")))
        return false;
    // A new name each time: an earlier photo is never overwritten.
    const QString stem = QStringLiteral("Zelvara_%1").arg(QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss_zzz"));
    QString path = dir.filePath(stem + QStringLiteral(".png"));
    // Two saves in one millisecond share a stem: the second gets "_2", the next "_3".
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.png").arg(stem).arg(n));
    return image.save(path, "PNG");
}

} // namespace sys
