#include "backends/sdl/SdlPngWriter.h"

#include <SDL_image.h>

#include <filesystem>
#include <system_error>

namespace backends {

bool SdlPngWriter::Save(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr || path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return false;
    }
    // Written beside the target and renamed, so a full disk leaves no truncated PNG under the real name.
    const std::string temporary = path + ".part";
    if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace backends
