#include "platform/sys/LibCrypto.h"

#include <QLoggingCategory>

#include <dlfcn.h>

#include <optional>

Q_LOGGING_CATEGORY(lcLibCrypto, "zelvara.crypto", QtInfoMsg)

namespace sys {

namespace {

// The name the build linked against before (OpenSSL 3 keeps it for its
// whole major version).
constexpr char kLibrary[] = "libcrypto.so.3";

std::optional<LibCrypto::Functions> open()
{
    // Kept for the program's life: its functions are called until the end.
    void *handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcLibCrypto).noquote() << "cannot open" << kLibrary << dlerror();
        return std::nullopt;
    }
    LibCrypto::Functions functions;
    bool complete = true;
#define ZELVARA_LIBCRYPTO_FIND(name)                                                                                   \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, #name));                                 \
    if (!functions.name) {                                                                                             \
        qCWarning(lcLibCrypto) << kLibrary << "lacks" << #name;                                                        \
        complete = false;                                                                                              \
    }
    ZELVARA_LIBCRYPTO_FUNCTIONS(ZELVARA_LIBCRYPTO_FIND)
#undef ZELVARA_LIBCRYPTO_FIND
    if (!complete)
        return std::nullopt;
    return functions;
}

} // namespace

const LibCrypto::Functions *LibCrypto::functions()
{
    static const std::optional<Functions> opened = open();
    return opened ? &*opened : nullptr;
}

} // namespace sys
