#include "backends/sdl/AlsaErrorSilencer.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>
#endif

namespace backends {

#ifndef __EMSCRIPTEN__
namespace {

// libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler handler);

extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace
#endif

void AlsaErrorSilencer::Install() {
#ifndef __EMSCRIPTEN__
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept loaded for good: SDL's own dlopen gets this same copy, with the handler set.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return;
        const auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set != nullptr) set(&DropAlsaError);
    });
#endif
}

}  // namespace backends
