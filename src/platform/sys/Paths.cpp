#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace sys {

namespace {

// Made again whenever missing: tests empty the folders between runs, and the
// system may clear caches while the app runs.
QString ensured(const QString &path, bool privateFolder)
{
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    if (privateFolder) {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (QFile::permissions(path) & others)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

} // namespace

QString Paths::data()
{
    // Holds the defaults (login ticket) and the keychain: nobody else may list it.
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), true);
}

QString Paths::documents()
{
    return ensured(data() + QStringLiteral("/Documents"), false);
}

QString Paths::caches()
{
    return ensured(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), false);
}

} // namespace sys
