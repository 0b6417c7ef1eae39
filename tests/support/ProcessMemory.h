// The process's own memory figures, as Linux reports them in /proc/self
// ("status", "smaps_rollup"): read by the memory tests, the benchmarks and
// the page fuzz alike.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

namespace zt {

// Every "<Field>: <n> kB" figure of /proc/self/<file>, in MB, by field
// ("VmRSS", "RssAnon", "Pss", ...); empty where the file cannot be read.
// One reading for all the figures a caller wants.
inline QHash<QByteArray, double> processMemoryMb(const char *file)
{
    QHash<QByteArray, double> figures;
    QFile proc(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!proc.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray &line : proc.readAll().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.endsWith(" kB"))
            figures.insert(line.left(colon), line.mid(colon + 1).simplified().split(' ').value(0).toDouble() / 1024);
    }
    return figures;
}

} // namespace zt
