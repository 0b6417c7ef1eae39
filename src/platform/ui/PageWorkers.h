// The few threads every web page is read, parsed and bounded on.
//
// They are fixed and live as long as the app: a thread per page left each
// page's allocator arena behind it, and every thread that ended tore down its
// own font caches while other threads still reached into them. Work runs in
// the order it was asked for; a page that is left ends at its next step.
#pragma once

#include <functional>

class QDeadlineTimer;

namespace ui {

class PageWorkers
{
public:
    static constexpr int kWorkers = 2;

    // Runs `work` on one of the workers.
    static void run(std::function<void()> work);
    // Drops the work not yet begun and waits, at most until `deadline`, for
    // the work running to end; whether none runs.
    static bool stopAll(const QDeadlineTimer &deadline);
    // Work asked for and not yet ended.
    static int pending();
    // Gives the pages freed memory back to the system, as the workers do when
    // the last page's work ends (the allocator keeps it otherwise); for
    // other workers that build pages' parts, once idle.
    static void releaseFreedMemory();
};

} // namespace ui
