#include "PrivateFile.h"

#include <QFile>
#include <QSaveFile>

namespace sys::privatefile {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

bool ensureExists(const QString &path)
{
    if (QFile::exists(path))
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}

void restrict(const QString &path)
{
    if (QFile::exists(path) && (QFile::permissions(path) & kOthers))
        QFile::setPermissions(path, kOwnerOnly);
}

bool write(const QString &path, const QByteArray &data)
{
    // QSaveFile copies the mode of the file it replaces; a new one would get
    // the umask's mode, so the file is made 0600 first.
    ensureExists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    const bool ok = file.commit();
    restrict(path);
    return ok;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace sys::privatefile
