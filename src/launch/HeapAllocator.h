// The allocator serving the app's heap. The browser engine's side in the
// app's process allocates and frees a great deal on the screen's thread
// (some 320 KB a frame of a page of frames); glibc kept what such pages
// freed between what they left in use (over 1 GB after 2,000 fuzz pages),
// and its own trim holds the screen's thread for seconds while it walks
// the heap. mimalloc gives a freed page of its heap back to the system as
// it goes, on the thread that freed it, holding no lock another thread
// waits on. Built into the launcher and the tools that stand for the app
// (the page fuzz, the web benches); a sanitizer's build keeps its own.
#pragma once

namespace launch {

class HeapAllocator
{
public:
    HeapAllocator() = delete;

    // What the C heap holds, as the allocator counts it: allocated, and
    // freed but kept from the system. False when it does not say (a
    // sanitizer's allocator; mimalloc, which gives freed memory back and
    // keeps no such count): the process's own resident memory tells it.
    struct Figures
    {
        double inUseMb = 0;
        double freeMb = 0;
    };
    static bool figures(Figures *out);
};

} // namespace launch
