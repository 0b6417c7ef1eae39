#include "Watchdog.h"

#include "HeldClock.h"
#include "PageFuzzer.h"

#include <QCoreApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace pagefuzz {

Watchdog::Watchdog(PageFuzzer &fuzzer, int stallSeconds, bool keepGoing)
    : m_thread([this, &fuzzer, stallSeconds, keepGoing] { watch(fuzzer, stallSeconds, keepGoing); })
{ }

Watchdog::~Watchdog()
{
    {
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
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; })) {
        const qint64 now = HeldClock::wallNs() / 1000000;
        const std::vector<PageFuzzer::Waiting> views = fuzzer.waiting();
        said.resize(views.size(), -1);
        givenUp.resize(views.size(), -1);
        for (size_t i = 0; i < views.size(); ++i) {
            const PageFuzzer::Waiting &view = views[i];
            if (view.page < 0 || view.sinceMs < 0)
                continue;
            if (now - view.sinceMs > stallMs && givenUp[i] != view.sinceMs) {
                std::fprintf(stderr,
                             "pagefuzz: FAILED: page %d neither finished, failed nor was left in %d s (%s); "
                             "pages under way: %s\n",
                             view.page, stallSeconds, view.step, qPrintable(fuzzer.pagesUnderWayText()));
                std::fflush(stderr);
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
        if (progress != seen) {
            seen = progress;
            progressSinceMs = now;
        } else if (now - progressSinceMs > (keepGoing ? 2 : 1) * stallMs) {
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
