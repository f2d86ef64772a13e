#include "app/Backend.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

/// Defined where the SDL code is linked in (the tests, the benchmarks, the module); the program
/// itself has none and loads the module instead.
extern "C" const app::Backend* UpbounceBackend() __attribute__((weak));
#endif

namespace app {

#ifdef __EMSCRIPTEN__

// The browser build has no modules: its SDL code is linked in.
const Backend* LoadBackend(std::string& /*error*/) {
    return &LinkedBackend();
}

#else

namespace {

constexpr const char* kModuleName = "libupbounce-sdl.so";

// The module lies next to the program, wherever the program was started from.
std::filesystem::path ModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(kModuleName) : self.parent_path() / kModuleName;
}

}  // namespace

const Backend* LoadBackend(std::string& error) {
    if (UpbounceBackend != nullptr) return UpbounceBackend();
    static const Backend* loaded = nullptr;
    static std::string loadError;
    if (loaded == nullptr && loadError.empty()) {
        const std::filesystem::path path = ModulePath();
        // RTLD_GLOBAL: the module's code shares the program's engine and game (the program exports them).
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (module == nullptr) {
            const char* why = dlerror();
            loadError = "cannot load " + path.string() + " (" + (why != nullptr ? why : "unknown reason") + ")";
        } else if (auto* entry = reinterpret_cast<const Backend* (*)()>(dlsym(module, "UpbounceBackend"))) {
            loaded = entry();
        } else {
            loadError = path.string() + " has no entry point";
        }
    }
    if (loaded == nullptr) error = loadError;
    return loaded;
}

#endif

}  // namespace app
