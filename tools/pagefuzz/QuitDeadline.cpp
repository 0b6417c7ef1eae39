/*
 * Measures the time since start() from HeldClock::wallNs() readings, less the spans between
 * pause() and resume(), while a detached thread looks at it every 10 ms and calls _exit once it
 * passes kMostMs.
 */
#include "QuitDeadline.h"

#include "HeldClock.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pagefuzz {

namespace {

// Plain atomics: the thread reads them while the process's statics are
// being destroyed at its end.
std::atomic<qint64> g_startNs{-1};
std::atomic<qint64> g_pausedNs{0};
std::atomic<qint64> g_pausedSinceNs{-1};

} // namespace

void QuitDeadline::start()
{
    if (g_startNs.load() >= 0)
        return;
    g_startNs = HeldClock::wallNs();
    std::thread([] {
        while (elapsedMs() <= kMostMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::fprintf(stderr, "pagefuzz: FAILED: the process is still there %d ms after the quit\n", kMostMs);
        std::fflush(stderr);
        _exit(kStatus);
    }).detach();
}

void QuitDeadline::pause()
{
    g_pausedSinceNs = HeldClock::wallNs();
}

void QuitDeadline::resume()
{
    // The exchange reads the pause and closes it in one step, so a resume() without a pause adds
    // nothing.
    const qint64 since = g_pausedSinceNs.exchange(-1);
    if (since >= 0)
        g_pausedNs += HeldClock::wallNs() - since;
}

qint64 QuitDeadline::elapsedMs()
{
    const qint64 start = g_startNs.load();
    if (start < 0)
        return 0;
    const qint64 now = HeldClock::wallNs();
    const qint64 since = g_pausedSinceNs.load();
    // A pause still open counts up to now: started at 0, paused at 500 ms, read at 900, this gives
    // 500.
    return (now - start - g_pausedNs.load() - (since >= 0 ? now - since : 0)) / 1000000;
}

} // namespace pagefuzz
