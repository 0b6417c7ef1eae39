// The status a program ends with, told before its application goes, for a
// quit that has to end the process at once: a worker thread still in a step
// past the quit's wait would run on into the text, fonts and application the
// rest of the teardown frees (a page's thread parsing then crashed the quit),
// so the process ends where the wait ends, with this status.
//
//   const int status = app.exec();
//   sys::ExitStatus::set(status);
//   return status;
#pragma once

namespace sys {

class ExitStatus
{
public:
    ExitStatus() = delete;

    static void set(int status);
    // What set() was given; EXIT_FAILURE when nothing was (an end nobody
    // announced is no success).
    static int get();
    // Ends the process now with get(), its output flushed, nothing torn down.
    [[noreturn]] static void endNow();
};

} // namespace sys
