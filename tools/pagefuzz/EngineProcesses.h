// The engine's processes (QtWebEngineProcess: its two zygotes and the
// pages' renderers and utility processes they fork), found as the processes
// whose parent chain reaches this one, and the memory of the app and of the
// engine, each page of memory counted once (PSS).
#pragma once

#include <QString>

#include <vector>

namespace pagefuzz {

class EngineProcesses
{
public:
    struct Memory
    {
        double appMb = 0; // this process
        // Of it, what maps files (the libraries' code and data read in,
        // shared with the engine's processes): the rest is its own memory.
        double appFileMb = 0;
        // Of it, the C heap: what is allocated, and what was freed but is
        // still held from the system (glibc's arenas). A leak grows the
        // first; the second is the arenas keeping freed memory. Under
        // mimalloc in use is the fuzz's own count (HeapCount) and free is
        // -1: what it keeps is in the PSS, not told apart. In use is -1 (and
        // free 0) where nothing counts (a sanitizer's allocator).
        double heapInUseMb = 0;
        double heapFreeMb = 0;
        double engineMb = 0; // its descendants
        int processes = 0;
        int renderers = 0;  // of them, pages' renderers
        int unreadable = 0; // whose memory could not be read
        double totalMb() const { return appMb + engineMb; }
        double appOwnMb() const { return appMb - appFileMb; }
        // What the app's growth at rest is judged on: its live heap where
        // that alone is counted, its own PSS less the free heap where the
        // allocator counts that, its own PSS where nothing is counted.
        double judgedMb() const;
        QString judgedName() const;
    };

    EngineProcesses() = delete;

    static Memory memory();
    // The pages' renderers among them.
    static std::vector<qint64> renderers();
    // A process of the fuzz's own below this one (its pages' server), and
    // its descendants, are neither the app's nor the engine's.
    static void leaveOut(qint64 pid);
    // Whether `pid` is below this process (so it may be ended).
    static bool isOurs(qint64 pid);
    // "PSS app 120 MB (files 50 MB; heap 40 MB in use, 60 MB free), engine
    // 300 MB (5 processes, 3 renderers), total 420 MB"
    static QString format(const Memory &memory);
};

} // namespace pagefuzz
