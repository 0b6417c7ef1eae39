// The small file store of pictures under the caches folder: the image
// loaders keep every PNG and JPEG picture they download in
// <caches>/"ZelvaraCache", one file per address, so pictures survive restarts.
// Entries hold the bytes as downloaded, readable by the user alone (files
// 0600, folders 0700), and the folder stays under a size limit, the oldest
// entries going first. The settings page shows its size and clears it. Holds
// no state: make one wherever it is needed, in any thread (the image loaders
// read and write entries away from the screen's thread).
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace ui {
class Image;
}

class AFLocalImageCache
{
public:
    // Bytes a cache folder keeps at most; past it the oldest entries go.
    static constexpr qint64 kSizeLimit = 50 * 1000 * 1000;

    // The folder of the image loaders, below the caches folder.
    static QString cacheDirectoryName(); // "ZelvaraCache"

    // Entry name of a picture's address: md5 of its absolute text, ".", and
    // the text after the address's last "." (the whole address without one).
    static QString imageNameForURL(const QUrl &url);
    // The part of that name after the digest.
    static QString extensionForURL(const QUrl &url);

    // <caches>/name.
    QString pathInCacheDirectory(const QString &name) const;
    // YES when <caches>/name exists; otherwise makes it (with its parents).
    // Either way the folder is left open to the user alone.
    bool createDirInCache(const QString &name) const;
    // The same for a folder given by its path (any thread may call it).
    bool createDirectory(const QString &path) const;
    // Removes <caches>/name with all it holds; NO when it is no folder.
    bool deleteDirInCache(const QString &name) const;

    // Writes the picture atomically as <name>.png for the type "png", as a
    // JPEG at full quality <name>.jpg for "jpg" and "jpeg" (any case); any
    // other type, or a missing folder, writes nothing and answers NO.
    // Like every write below, it then trims the folder to `limit`; an entry
    // larger than the limit on its own is not kept.
    bool saveImageToCacheDir(const QString &directory, const ui::Image &image, const QString &imageName,
                             const QString &imageType, qint64 limit = kSizeLimit) const;
    // Writes downloaded bytes as they are, never re-encoded, under the same
    // names and types as saveImageToCacheDir; readers decode them.
    bool saveImageDataToCacheDir(const QString &directory, const QByteArray &data, const QString &imageName,
                                 const QString &imageType, qint64 limit = kSizeLimit) const;
    // Removes the files of directory written longest ago until the rest are
    // at most `limit` bytes; `keep` (a file name) is never removed.
    void trimDirectory(const QString &directory, qint64 limit = kSizeLimit, const QString &keep = QString()) const;
    // The bytes of directory/imageName; null when either is missing. Only a
    // plain file name is looked up (never a path).
    QByteArray loadImageData(const QString &directory, const QString &imageName) const;
    // Removes directory/imageName when it is there (a plain file name only).
    void deleteImageData(const QString &directory, const QString &imageName) const;

    // Bytes of all files under <caches>/name (0 when missing).
    qint64 dirSizeInCache(const QString &name) const;
    qint64 fileSizeAtPath(const QString &directory) const;
};
