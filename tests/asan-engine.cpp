// What AddressSanitizer and LeakSanitizer are told about the browser engine,
// in one place. Compiled into every test and benchmark executable of the
// sanitized build (tests/CMakeLists.txt, ZELVARA_SANITIZE only).
//
// The engine's library (libQt6WebEngineCore: Debian's build of Chromium,
// not instrumented) runs inside our test processes, so ASan's allocator
// serves its heap and LeakSanitizer scans it. Two things it does are
// reported although none of our code takes part; everything else it does,
// and everything our code does with it, is checked as before.
//
// 1. new-delete-type-mismatch. Each web view whose page has shown anything
//    deletes, as its engine page goes (~WebContentsAdapter), an 88-byte
//    object through a 24-byte type, with the sized operator delete the
//    engine was compiled to call. glibc's free ignores the size, so nothing
//    goes wrong, but ASan stops the test. It is not an exit-time report that
//    a different way of quitting could avoid: every view that is deleted
//    makes it. ASan's suppressions cannot name a library for this report
//    (interceptor_via_lib covers the interceptors' own checks, not operator
//    delete; tried), and ASAN_OPTIONS=new_delete_type_mismatch=0 would stop
//    the check for our code too, in every process that opens a web page.
//    So the sized operator delete is replaced here: when the size given is
//    not the size allocated and the call comes from inside the engine's
//    library, the object is freed without the size (as glibc does); every
//    other call goes on to ASan's own sized delete, checked as before. The
//    engine's library is looked for only then, by the calling address, so
//    it may be loaded at any time (the web module opens it on first use).
//
// 2. Leaks (only when leak detection is on: tests/CMakeLists.txt keeps it
//    off in ctest; ASAN_OPTIONS=detect_leaks=1 turns it on by hand). The
//    engine keeps its process-wide state (the profile's and the browser
//    context's objects, caches) until the process ends; LeakSanitizer
//    reports them as lost. They are matched by the engine's library in the
//    stack that allocated them, so a leak of ours is matched only when the
//    engine allocated it.

#if defined(__SANITIZE_ADDRESS__)

#include <cstddef>
#include <cstring>
#include <new>

#include <dlfcn.h>

// ASan's allocator, as <sanitizer/allocator_interface.h> gives it (GCC ships
// the functions, not the header).
extern "C" int __sanitizer_get_ownership(const volatile void *pointer);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void *pointer);

namespace {

using SizedDelete = void (*)(void *, std::size_t);

// ASan's own sized operator delete, the next one after this executable's.
SizedDelete asanSizedDelete()
{
    static const auto next = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    return next;
}

bool isEngineCode(const void *address)
{
    Dl_info info;
    return dladdr(address, &info) && info.dli_fname && std::strstr(info.dli_fname, "/libQt6WebEngineCore.so");
}

} // namespace

// Only the sized form is replaced: the plain operator delete stays ASan's.
#pragma GCC diagnostic ignored "-Wsized-deallocation"
void operator delete(void *pointer, std::size_t size) noexcept
{
    // A pointer ASan does not own (freed twice, never allocated) goes on to
    // ASan as it is, which reports it.
    if (pointer && __sanitizer_get_ownership(pointer) && __sanitizer_get_allocated_size(pointer) != size
        && isEngineCode(__builtin_return_address(0))) {
        ::operator delete(pointer);
        return;
    }
    asanSizedDelete()(pointer, size);
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n";
}

#endif
