#pragma once

#include <SDL.h>

#include <string>

namespace backends {

/// Writes surfaces as PNG files without ever leaving a partial file behind.
class SdlPngWriter {
public:
    /// Writes a surface to path, creating parent directories; false (and no file) on failure, with the reason
    /// in error when given.
    [[nodiscard]] static bool Save(SDL_Surface* surface, const std::string& path, std::string* error = nullptr);
};

}  // namespace backends
