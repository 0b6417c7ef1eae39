// What the device's memory holds: a process's resident memory and what the
// device still has free. The app's freed heap is never trimmed by hand
// (malloc_trim held the screen's thread for seconds after a heavy page):
// its allocator gives it back as it goes (launch/HeapAllocator.h).
#pragma once

#include <QtGlobal>

namespace sys {

class Memory
{
public:
    Memory() = delete;

    // The resident memory of process `pid` (0 when it is gone), and of the
    // app's own process.
    static qint64 residentBytes(qint64 pid);
    static qint64 ownResidentBytes();
    // What the device can still give without swapping (MemAvailable), or
    // -1 when it does not say.
    static qint64 availableBytes();
    // Whether the allocator is a sanitizer's: it keeps what is freed in
    // quarantine.
    static bool isHeapSanitized();
};

} // namespace sys
