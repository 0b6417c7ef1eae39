// Ends the process when no page went through for `stallSeconds`: a page
// that never finishes, or a screen's thread that hangs, fails the run
// instead of holding it forever (exit status 2). A thread of its own, so a
// hung event loop is caught too. A single page a view has been on for
// kSlowPageSeconds is said once, with the sockets the process has open:
// the local server answers at once, so that is a page whose requests wait
// in the network layer or its pictures' time-outs.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pagefuzz {

class PageFuzzer;

class Watchdog
{
public:
    static constexpr int kSlowPageSeconds = 25;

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
