// A page process of the web engine, known by its number and when it
// started, so that a number the system later gives another process never
// passes for it, and what it is doing. Header-only: the engine's module and
// the app both read it.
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

// What a process is doing: the CPU time all its threads have spent (clock
// ticks, -1 when it is gone) and its main thread's state as the kernel
// tells it ('R' running or waiting for a CPU, 'S' asleep, 'D' waiting on
// a disk, 'T' stopped, ...; 0 when gone).
struct ProcessWork
{
    qint64 cpuTicks = -1;
    char state = 0;
};

inline ProcessWork processWork(qint64 pid)
{
    ProcessWork work;
    if (pid <= 0)
        return work;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return work;
    const QByteArray line = stat.read(1024);
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0)
        return work;
    // From the state, the third field: utime and stime are the 14th and
    // 15th.
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    if (fields.size() <= 12 || fields.at(0).isEmpty())
        return work;
    work.state = fields.at(0).at(0);
    work.cpuTicks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return work;
}

} // namespace sys
