// What the device's memory holds: a process's resident memory, what the
// device still has free, and giving the app's freed heap back to the
// system.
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
    // Gives the app's heap that is freed but kept back to the system, on a
    // worker, never the screen's thread (the allocator walks every free
    // chunk); a trim already under way takes the place of this one.
    static void trimHeap();
    // Trims that have ended (for tests).
    static int trimsDone();
    // Whether the allocator is a sanitizer's: it keeps what is freed in
    // quarantine, and no trim gives that back.
    static bool isHeapSanitized();
};

} // namespace sys
