/*
 * Keeps the exit status in an atomic that threads can share; endNow() flushes C streams itself
 * because _Exit() need not.
 */
#include "ExitStatus.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace sys {

namespace {

std::atomic<int> told{EXIT_FAILURE};

} // namespace

void ExitStatus::set(int status)
{
    told = status;
}

int ExitStatus::get()
{
    return told.load();
}

void ExitStatus::endNow()
{
    std::fflush(nullptr);
    std::_Exit(told.load());
}

} // namespace sys
