/*
 * Polls the fuzzer once a second and applies two limits: one to each view's current wait, one to
 * the count of pages gone through. Both stretch while a page's process keeps spending CPU time.
 * Steps on a page are queued to the event loop, so when that loop hangs only the exit made here
 * still works. The fuzzer is read by reference until the join, so it must outlive the watchdog.
 */
#include "Watchdog.h"

#include "HeldClock.h"
#include "PageFuzzer.h"

#include "platform/sys/EngineProcess.h"

#include <QCoreApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace pagefuzz {

// The thread may run before the constructor returns; its member is declared last so that the
// mutex, condition and flag exist by then.
Watchdog::Watchdog(PageFuzzer &fuzzer, int stallSeconds, bool keepGoing)
    : m_thread([this, &fuzzer, stallSeconds, keepGoing] { watch(fuzzer, stallSeconds, keepGoing); })
{ }

Watchdog::~Watchdog()
{
    {
        // Under the mutex, the flag cannot change between the waiter's check and its sleep, which
        // would lose the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void Watchdog::watch(PageFuzzer &fuzzer, int stallSeconds, bool keepGoing)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const qint64 stallMs = stallSeconds * qint64(1000);
    int seen = -1;
    qint64 progressSinceMs = HeldClock::wallNs() / 1000000;
    // The wait of each view said to be slow, and given up on.
    std::vector<qint64> said;
    std::vector<qint64> givenUp;
    // Each view's page's process: its CPU time as last read, and when it
    // last grew.
    struct Work
    {
        qint64 pid = 0;
        qint64 cpuTicks = -1;
        qint64 grewMs = -1;
    };
    std::vector<Work> work;
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; })) {
        const qint64 now = HeldClock::wallNs() / 1000000;
        const std::vector<PageFuzzer::Waiting> views = fuzzer.waiting();
        said.resize(views.size(), -1);
        givenUp.resize(views.size(), -1);
        work.resize(views.size());
        bool anyWorking = false;
        for (size_t i = 0; i < views.size(); ++i) {
            const PageFuzzer::Waiting &view = views[i];
            if (view.page < 0 || view.sinceMs < 0)
                continue;
            Work &process = work[i];
            const qint64 cpu = view.pid > 0 ? sys::processWork(view.pid).cpuTicks : -1;
            // A new pid only sets a baseline: a first reading of 40 ticks is no growth, 55 on the
            // next pass is.
            if (view.pid != process.pid || cpu > process.cpuTicks) {
                process.grewMs = view.pid != process.pid || process.cpuTicks < 0 ? -1 : now;
                process.pid = view.pid;
                process.cpuTicks = cpu;
            }
            const bool working = process.grewMs >= 0 && now - process.grewMs <= kWorkedSeconds * 1000;
            anyWorking = anyWorking || working;
            const qint64 waited = now - view.sinceMs;
            // With a 120 s stall, an idle page fails past 120 s, a working one past 600 s.
            // Remembering the wait's start reports each wait once, yet leaves the view's next page
            // to be judged afresh.
            if (waited > stallMs && (!working || waited > kWorkingStalls * stallMs) && givenUp[i] != view.sinceMs) {
                std::fprintf(stderr,
                             "pagefuzz: FAILED: page %d neither finished, failed nor was left in %d s (%s%s); "
                             "pages under way: %s\n",
                             view.page, int(waited / 1000), view.step,
                             working ? ", its process working throughout" : "",
                             qPrintable(fuzzer.pagesUnderWayText()));
                std::fflush(stderr);
                // Ends at once, running no destructors, which could block on a hung thread.
                if (!keepGoing)
                    _exit(2);
                givenUp[i] = view.sinceMs;
                QMetaObject::invokeMethod(
                    &fuzzer, [&fuzzer, page = view.page] { fuzzer.giveUp(page); }, Qt::QueuedConnection);
            }
            if (now - view.sinceMs > kSlowPageSeconds * 1000 + view.slowerMs && said[i] != view.sinceMs) {
                said[i] = view.sinceMs;
                QMetaObject::invokeMethod(
                    qApp, [&fuzzer, page = view.page] { fuzzer.sayView(page); }, Qt::QueuedConnection);
            }
        }
        const int progress = fuzzer.progress();
        // A view waiting on a page still working holds no thread up.
        const qint64 noProgressMs = (keepGoing ? 2 : 1) * (anyWorking ? kWorkingStalls + 1 : 1) * stallMs;
        // With a 120 s stall the limit is 120 s, or 240 s when going on; while any view's process
        // works, 720 s or 1440 s.
        if (progress != seen) {
            seen = progress;
            progressSinceMs = now;
        } else if (now - progressSinceMs > noProgressMs) {
            // (Going on, the views' own stalls are given up on first.)
            std::fprintf(stderr,
                         "pagefuzz: FAILED: no page gone through for %d s after %d pages; pages under way: %s\n",
                         int((now - progressSinceMs) / 1000), progress, qPrintable(fuzzer.pagesUnderWayText()));
            std::fflush(stderr);
            _exit(2);
        }
    }
}

} // namespace pagefuzz
