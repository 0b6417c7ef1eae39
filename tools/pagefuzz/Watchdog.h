// Fails the run (exit status 2) when a view's page neither finishes, fails
// nor is left within `stallSeconds`, or when no page at all is gone through
// for that long (a screen's thread that hangs): a thread of its own, so a
// hung event loop is caught too. With `keepGoing`, a page that does not end
// is said and given up on (the run's status is told at its end); a hung
// screen's thread still ends the run. A page one view has waited on for
// kSlowPageSeconds (more for a page slower by its kind: one that waits on
// loads that never come) is said once, with what its view is at.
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
    static constexpr int kWorkingStalls = 5;
    // Worked lately: spent CPU time in the last this many seconds.
    static constexpr int kWorkedSeconds = 10;

    Watchdog(PageFuzzer &fuzzer, int stallSeconds, bool keepGoing);
    ~Watchdog();

private:
    void watch(PageFuzzer &fuzzer, int stallSeconds, bool keepGoing);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace pagefuzz
