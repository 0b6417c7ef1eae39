// A thread's held time: the wall clock less the time the thread waited on a
// run queue for a CPU (/proc/thread-self/schedstat, its second field). What
// a user feels of a turn of the screen's thread is this: its CPU, its lock
// waits and its blocking calls alike, but not the machine's other work that
// kept it off a CPU.
#pragma once

#include <QtGlobal>

namespace pagefuzz {

class HeldClock
{
public:
    // The clock of the thread that makes it; read from any thread.
    HeldClock();
    ~HeldClock();
    HeldClock(const HeldClock &) = delete;
    HeldClock &operator=(const HeldClock &) = delete;

    // Nanoseconds on the wall clock less those spent on a run queue; only
    // its differences mean anything.
    qint64 nowNs() const;
    // Whether the waits are read (without them it is the wall clock alone).
    bool readsWaits() const { return m_fd >= 0; }

    static qint64 wallNs();

private:
    qint64 waitedNs() const;

    int m_fd = -1;
};

} // namespace pagefuzz
