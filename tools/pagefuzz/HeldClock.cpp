#include "HeldClock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace pagefuzz {

HeldClock::HeldClock()
{
    // The file of the thread that opened it, whichever thread reads it.
    m_fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0 && waitedNs() < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

HeldClock::~HeldClock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 HeldClock::wallNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 HeldClock::waitedNs() const
{
    // "<on a CPU> <waiting on a run queue> <time slices>", in ns; read anew
    // from its start each time.
    char text[128];
    const ssize_t length = ::pread(m_fd, text, sizeof text - 1, 0);
    if (length <= 0)
        return -1;
    text[length] = '\0';
    char *end = nullptr;
    std::strtoll(text, &end, 10);
    if (end == text)
        return -1;
    const char *wait = end;
    const long long waited = std::strtoll(wait, &end, 10);
    return end == wait ? -1 : qint64(waited);
}

qint64 HeldClock::nowNs() const
{
    // The wait first: a wait that ends between the two readings is then
    // counted as held, never taken off twice.
    const qint64 waited = m_fd >= 0 ? waitedNs() : 0;
    return wallNs() - (waited > 0 ? waited : 0);
}

} // namespace pagefuzz
