#include "launch/HeapAllocator.h"

#include <malloc.h>

#ifdef ZELVARA_HEAP_MIMALLOC
#include <mimalloc.h>

namespace {

// Before main, while only the loader and the C++ runtime have allocated:
// a page of the heap with nothing left in use is given back at once
// (reset), not kept for the next allocation.
const bool g_pagesGiveBack = [] {
    mi_option_enable(mi_option_page_reset);
    return true;
}();

} // namespace
#endif

namespace launch {

bool HeapAllocator::figures(Figures *out)
{
#if defined(ZELVARA_HEAP_MIMALLOC) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)out;
    return false;
#else
    const struct mallinfo2 heap = ::mallinfo2();
    out->inUseMb = double(heap.uordblks + heap.hblkhd) / (1024 * 1024);
    out->freeMb = double(heap.fordblks) / (1024 * 1024);
    return true;
#endif
}

} // namespace launch
