// The process's own memory figures, as Linux reports them in /proc/self
// ("status", "smaps_rollup"): read by the memory tests, the benchmarks and
// the page fuzz alike.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

namespace zt {

// The figure of `field` ("VmRSS:", "RssAnon:", "Pss:", ...) in
// /proc/self/<file>, in MB; -1 where the file or the field is missing.
inline double processMemoryMb(const char *file, const char *field)
{
    QFile proc(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    const size_t length = std::strlen(field);
    for (const QByteArray &line : proc.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(length)).simplified().split(' ').value(0).toDouble() / 1024;
    return -1;
}

} // namespace zt
