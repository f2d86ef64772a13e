#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace backends {

/// Where the regular and bold typefaces live; an empty path means that face is missing.
struct FontFiles {
    std::string regular;
    std::string bold;
};

/// Typefaces opened at integer pixel sizes from font files held in memory. Each file is read the
/// first time text in its face is measured or drawn, not before. Without a usable font it still
/// measures (by estimate) and rasterizes nothing, so text is skipped, not fatal.
class SdlFontSet {
public:
    /// Uses the given files when text first needs them; missing or damaged ones are reported once
    /// and then ignored.
    explicit SdlFontSet(const FontFiles& files);
    ~SdlFontSet();
    SdlFontSet(const SdlFontSet&) = delete;
    SdlFontSet& operator=(const SdlFontSet&) = delete;

    /// Finds the system's sans fonts: known paths first, then fc-match (looked up once per process).
    [[nodiscard]] static FontFiles LocateSystemFonts();
    /// The integer pixel size text of a float size is drawn at, kept within what TTF can raster.
    [[nodiscard]] static int ClampPixelSize(float pixelSize);
    /// Whether any typeface can be used (reads the regular face, or the bold one without it).
    [[nodiscard]] bool HasFont() const { return Face(false) != nullptr; }
    /// Width and height of a NUL-terminated UTF-8 line; an estimate of 0.55 size per character without a font.
    [[nodiscard]] engine::Vector2 Measure(const char* utf8, int pixelSize, bool bold);
    /// Rasterizes a line in white with alpha (the caller frees it); nullptr when nothing can be drawn.
    [[nodiscard]] SDL_Surface* RenderWhite(const char* utf8, int pixelSize, bool bold);

private:
    struct OpenFont {
        int size = 0;
        bool bold = false;
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };

    [[nodiscard]] TTF_Font* FontFor(int pixelSize, bool bold);
    /// The face's file data, read on first use; the other face stands in for a missing one; null without either.
    [[nodiscard]] const std::vector<unsigned char>* Face(bool bold) const;
    /// Reads one face's file once.
    [[nodiscard]] const std::vector<unsigned char>* Loaded(bool bold) const;
    [[nodiscard]] static bool LoadFile(const std::string& path, std::vector<unsigned char>& out);

    FontFiles files_;
    mutable bool ttfTried_ = false;
    mutable bool ttfReady_ = false;
    mutable bool regularTried_ = false;
    mutable bool boldTried_ = false;
    mutable std::vector<unsigned char> regularData_;
    mutable std::vector<unsigned char> boldData_;
    std::vector<OpenFont> fonts_;
    uint64_t useClock_ = 0;
};

}  // namespace backends
