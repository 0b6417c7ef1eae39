// What the device's memory holds: a process's resident memory and what the
// device still has free. The app's freed heap is not trimmed by hand:
// malloc_trim holds the allocator's lock while it walks the heap, and every
// allocation of the screen's thread waited on it for seconds after a heavy
// page; glibc gives the top of its heap back by itself.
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
