// A page process of the web engine, known by its number and when it
// started, so that a number the system later gives another process never
// passes for it. Header-only: the engine's module and the app both read it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace sys {

// When the engine's page process `pid` started (field 22 of
// /proc/<pid>/stat, in clock ticks since boot); 0 when it is gone or is no
// page process of the engine's.
inline qint64 engineProcessStart(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(1024);
    if (!line.contains("(QtWebEngineProc"))
        return 0;
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Fields after the name start at the third: starttime is the 22nd.
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

} // namespace sys
