#include "Watchdog.h"

#include "PageFuzzer.h"

#include "platform/ui/WebPageLoader.h"
#include "platform/ui/WebPictureLoader.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace pagefuzz {

Watchdog::Watchdog(const PageFuzzer &fuzzer, int stallSeconds)
    : m_thread([this, &fuzzer, stallSeconds] { watch(fuzzer, stallSeconds); })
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

void Watchdog::watch(const PageFuzzer &fuzzer, int stallSeconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    int seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; })) {
        const int now = fuzzer.progress();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(stallSeconds)) {
            std::fprintf(stderr,
                         "pagefuzz: FAILED: no progress for %d s after %d pages; pages under way: %s; "
                         "page threads %d, decodes %d\n",
                         stallSeconds, fuzzer.progress(), qPrintable(fuzzer.pagesUnderWayText()),
                         ui::WebPageLoader::pagesUnderWay(), ui::WebPictureLoader::decodesUnderWay());
            std::fflush(stderr);
            _exit(2);
        }
    }
}

} // namespace pagefuzz
