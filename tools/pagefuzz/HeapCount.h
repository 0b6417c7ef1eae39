// What the app's process has allocated and not yet freed, counted as it
// goes. mimalloc keeps no such count, and the fuzz judges the app's growth
// at rest on it: a leak grows it, what the allocator keeps of freed memory
// (pages holding a few live blocks, told apart in the app's PSS) does not.
// The fuzz stands in for every allocation function the allocator serves,
// counts, and hands each call on to it. With glibc (which counts) or a
// sanitizer's allocator nothing stands in, and nothing is counted here.
#pragma once

#include <QtGlobal>

namespace pagefuzz {

class HeapCount
{
public:
    HeapCount() = delete;

    // Whether allocations are counted in this build.
    static bool counts();
    static qint64 inUseBytes();
};

} // namespace pagefuzz
