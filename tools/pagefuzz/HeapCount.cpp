/*
 * Stands in for the C and C++ allocation functions of the executable, hands each call on to
 * mimalloc and keeps a running count of the bytes in live blocks. Allocations add the block's
 * usable size to the calling thread's shard, frees subtract it, and a resize adds the difference.
 * HeapCount sums the shards when asked. Without ZELVARA_HEAP_MIMALLOC nothing is replaced and the
 * count reads -1.
 */
#include "HeapCount.h"

#ifdef ZELVARA_HEAP_MIMALLOC

#include <mimalloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <new>

namespace {

// Counters spread over cache lines, a thread keeping to one: the engine
// allocates on many threads at once, and one shared counter would have them
// wait on each other.
constexpr int kShards = 64;
struct alignas(64) Shard
{
    // May go below zero: a block allocated on one thread and freed on another is added to one
    // shard and subtracted from another. Only the sum over the shards means anything.
    std::atomic<long long> bytes{0};
};
// Constant-initialised too, so allocations made before other static constructors run are already
// counted.
Shard g_shards[kShards];
std::atomic<int> g_nextShard{0};
// Constant-initialised in the executable: reading it allocates nothing.
thread_local int t_shard = -1;

std::atomic<long long> &shard()
{
    int index = t_shard;
    if (index < 0) {
        // The first 64 threads get a shard each; the 65th draws 64, and 64 % 64 puts it on shard 0
        // beside the first. Shards can thus be shared, so the counters stay atomic.
        index = g_nextShard.fetch_add(1, std::memory_order_relaxed) % kShards;
        t_shard = index;
    }
    return g_shards[index].bytes;
}

void *counted(void *p)
{
    // The usable size, not the size asked for: a free has only the pointer to go by, and both ends
    // must measure alike for the count to return to zero. A failed allocation (null) adds nothing.
    if (p)
        shard().fetch_add(static_cast<long long>(mi_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void uncount(void *p)
{
    if (p)
        shard().fetch_sub(static_cast<long long>(mi_usable_size(p)), std::memory_order_relaxed);
}

template <typename Resize>
void *countedRealloc(void *p, Resize resize)
{
    // Read before the resize, which may free p. A block of 64 usable bytes grown to 160 adds 96;
    // one that shrinks adds a negative number.
    const long long before = p ? static_cast<long long>(mi_usable_size(p)) : 0;
    void *q = resize(p);
    // Failed, p is kept as it was.
    if (q)
        shard().fetch_add(static_cast<long long>(mi_usable_size(q)) - before, std::memory_order_relaxed);
    return q;
}

} // namespace

namespace pagefuzz {

bool HeapCount::counts()
{
    return true;
}

qint64 HeapCount::inUseBytes()
{
    long long sum = 0;
    // Not a snapshot: other threads go on allocating while the shards are read one by one, so the
    // sum may be slightly off under load and is exact only when they are quiet.
    for (const Shard &s : g_shards)
        sum += s.bytes.load(std::memory_order_relaxed);
    return sum;
}

} // namespace pagefuzz

// The C library's allocation functions and their glibc aliases, as mimalloc
// serves them (the executable's own come first for every library).
extern "C" {

void *malloc(size_t size)
{
    return counted(mi_malloc(size));
}
void *calloc(size_t count, size_t size)
{
    return counted(mi_calloc(count, size));
}
void *realloc(void *p, size_t size)
{
    return countedRealloc(p, [size](void *old) { return mi_realloc(old, size); });
}
void *reallocarray(void *p, size_t count, size_t size)
{
    return countedRealloc(p, [count, size](void *old) { return mi_reallocarray(old, count, size); });
}
void free(void *p)
{
    // Before the free, since the size is read from the block while it is still live.
    uncount(p);
    mi_free(p);
}
void cfree(void *p)
{
    free(p);
}
void *memalign(size_t alignment, size_t size)
{
    return counted(mi_memalign(alignment, size));
}
void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(mi_aligned_alloc(alignment, size));
}
int posix_memalign(void **p, size_t alignment, size_t size)
{
    const int failed = mi_posix_memalign(p, alignment, size);
    // Failure comes as the return value, and *p is then not to be read.
    if (!failed)
        counted(*p);
    return failed;
}
void *valloc(size_t size)
{
    return counted(mi_valloc(size));
}
void *pvalloc(size_t size)
{
    return counted(mi_pvalloc(size));
}
size_t malloc_usable_size(void *p)
{
    return mi_usable_size(p);
}

void *__libc_malloc(size_t size)
{
    // Through the malloc above, which counts; counting here as well would add the block twice.
    return malloc(size);
}
void *__libc_calloc(size_t count, size_t size)
{
    return calloc(count, size);
}
void *__libc_realloc(void *p, size_t size)
{
    return realloc(p, size);
}
void __libc_free(void *p)
{
    free(p);
}
void __libc_cfree(void *p)
{
    free(p);
}
void *__libc_memalign(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
void *__libc_valloc(size_t size)
{
    return valloc(size);
}
void *__libc_pvalloc(size_t size)
{
    return pvalloc(size);
}
int __posix_memalign(void **p, size_t alignment, size_t size)
{
    return posix_memalign(p, alignment, size);
}

} // extern "C"

// C++'s, likewise.
void *operator new(std::size_t size)
{
    // Throws on failure instead of returning null, as operator new must.
    return counted(mi_new(size));
}
void *operator new[](std::size_t size)
{
    return counted(mi_new(size));
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return counted(mi_new_nothrow(size));
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return counted(mi_new_nothrow(size));
}
void *operator new(std::size_t size, std::align_val_t alignment)
{
    return counted(mi_new_aligned(size, static_cast<size_t>(alignment)));
}
void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return counted(mi_new_aligned(size, static_cast<size_t>(alignment)));
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return counted(mi_new_aligned_nothrow(size, static_cast<size_t>(alignment)));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return counted(mi_new_aligned_nothrow(size, static_cast<size_t>(alignment)));
}
void operator delete(void *p) noexcept
{
    free(p);
}
void operator delete[](void *p) noexcept
{
    free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    // The size passed in is not needed: free measures the block itself, just as it was measured
    // when allocated.
    free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    free(p);
}

#else

namespace pagefuzz {

bool HeapCount::counts()
{
    return false;
}

qint64 HeapCount::inUseBytes()
{
    // No count, told apart from zero, which would read as nothing allocated.
    return -1;
}

} // namespace pagefuzz

#endif
