// Ends the process when no page went through for `stallSeconds`: a page
// that never finishes, or a screen's thread that hangs, fails the run
// instead of holding it forever (exit status 2). A thread of its own, so a
// hung event loop is caught too.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pagefuzz {

class PageFuzzer;

class Watchdog
{
public:
    Watchdog(const PageFuzzer &fuzzer, int stallSeconds);
    ~Watchdog();

private:
    void watch(const PageFuzzer &fuzzer, int stallSeconds);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace pagefuzz
