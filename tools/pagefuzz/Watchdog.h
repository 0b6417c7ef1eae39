// Ends the process when no page went through for `stallSeconds`: a page
// that never finishes, or a screen's thread that hangs, fails the run
// instead of holding it forever (exit status 2). A thread of its own, so a
// hung event loop is caught too. A single page a view has been on for
// kSlowPageSeconds is said once, with the sockets the process has open:
// the local server answers at once, so that is a page whose requests wait
// in the network layer or its pictures' time-outs. The first time, the
// server is also asked again, through the pages' network and through a new
// one: whether one host's connections there, that network, or the server
// is what waits.
#pragma once

#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pagefuzz {

class PageFuzzer;

class Watchdog
{
public:
    static constexpr int kSlowPageSeconds = 25;

    // `askAgain`: an address of the local server that answers at once.
    Watchdog(const PageFuzzer &fuzzer, int stallSeconds, const QUrl &askAgain);
    ~Watchdog();

private:
    void watch(const PageFuzzer &fuzzer, int stallSeconds);

    const QUrl m_askAgain;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace pagefuzz
