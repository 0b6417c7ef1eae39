/*
 * Turns the text of Linux's /proc files into byte counts, read afresh on each call. Both process
 * queries share one statm parser, where failure gives 0; the device-wide query reads meminfo and
 * reports failure as -1.
 */
#include "Memory.h"

#include <QByteArray>
#include <QFile>

#include <unistd.h>

namespace sys {

namespace {

// The second field of /proc/<pid>/statm, in pages.
qint64 residentOf(const QByteArray &path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.read(128).split(' ');
    if (fields.size() < 2)
        return 0;
    static const qint64 pageBytes = ::sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, a field of 2560 gives 10485760; text that is no number converts to 0.
    return fields.at(1).toLongLong() * pageBytes;
}

} // namespace

qint64 Memory::residentBytes(qint64 pid)
{
    if (pid <= 0)
        return 0;
    return residentOf("/proc/" + QByteArray::number(pid) + "/statm");
}

qint64 Memory::ownResidentBytes()
{
    return residentOf("/proc/self/statm");
}

qint64 Memory::availableBytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(256);
        if (!line.startsWith("MemAvailable:"))
            continue;
        // simplified() collapses the column padding, which would otherwise split into empty
        // fields.
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const qint64 kb = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : 0;
        return ok ? kb * 1024 : -1;
    }
    return -1;
}

// Settled at compile time; the __has_feature test is nested because a preprocessor lacking it
// could not parse the call.
bool Memory::isHeapSanitized()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace sys
