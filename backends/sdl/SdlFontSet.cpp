/*
 * Finds, loads and opens fonts, and measures and rasterizes text with them. Font files are read
 * into memory at first use, and fonts of various sizes are opened from those bytes, so the bytes
 * must stay unchanged while any font is open. A request goes from FontFor to Face, which picks a
 * weight, and on to Loaded, which starts SDL_ttf and reads the file once. If no face is usable,
 * measuring falls back to an estimate and rendering returns null.
 */
#include "backends/sdl/SdlFontSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace backends {
namespace {

constexpr int kMaxPixelSize = 512;
// A limit on open size and weight pairs; FontFor closes the least recently used one beyond it.
constexpr std::size_t kMaxOpenFonts = 24;
// Also keeps the size, at most 67108864, within the int that SDL_RWFromConstMem takes.
constexpr std::uintmax_t kMaxFontFileBytes = 64u * 1024u * 1024u;
// DejaVu Sans: average advance ~0.55 em, line height ~1.17 em; used when no font can be read.
constexpr float kEstimatedAdvance = 0.55f;
constexpr float kEstimatedLineHeight = 1.17f;

// The error_code overload reports trouble as false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The order of the candidates is their priority.
std::string FirstExisting(std::initializer_list<const char*> candidates) {
    for (const char* path : candidates) {
        if (FileExists(path)) return path;
    }
    return {};
}

// Asks fontconfig for a file; only on systems that have a shell to run it.
std::string AskFontconfig(const char* pattern) {
#if defined(__unix__) || defined(__APPLE__)
    // The pattern lands inside single quotes, so it must contain none itself; the callers pass
    // fixed words.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string result;
    char buffer[512];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.append(buffer, got);
    pclose(pipe);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    // No fontconfig means no output, and the empty path fails this test like a missing file.
    return FileExists(result) ? result : std::string();
#else
    (void)pattern;
    return {};
#endif
}

// The flag is shared by all font sets in the process: the first message is logged, later ones are
// dropped even if they differ.
void WarnOnce(const std::string& message) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    engine::log::Warn("fonts", message, "; text will not be drawn");
}

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte character counts once.
int CountCodePoints(const char* utf8) {
    int count = 0;
    for (const char* c = utf8; *c != '\0'; ++c) {
        if ((static_cast<unsigned char>(*c) & 0xC0u) != 0x80u) ++count;
    }
    return count;
}

}  // namespace

SdlFontSet::SdlFontSet(const FontFiles& files) : files_(files) {}

// Returns the bytes of exactly this weight, or null. Both the library start and each file are
// tried once, so a failure is not repeated on every draw.
const std::vector<unsigned char>* SdlFontSet::Loaded(bool bold) const {
    if (!ttfTried_) {
        ttfTried_ = true;
        ttfReady_ = TTF_Init() == 0;
        if (!ttfReady_) WarnOnce(std::string("font library failed to start (") + TTF_GetError() + ")");
    }
    if (!ttfReady_) return nullptr;
    bool& tried = bold ? boldTried_ : regularTried_;
    std::vector<unsigned char>& data = bold ? boldData_ : regularData_;
    if (!tried) {
        tried = true;
        (void)LoadFile(bold ? files_.bold : files_.regular, data);
    }
    return data.empty() ? nullptr : &data;
}

// Falls back to the other weight, so a single readable file serves both.
const std::vector<unsigned char>* SdlFontSet::Face(bool bold) const {
    if (const auto* own = Loaded(bold)) return own;
    if (const auto* other = Loaded(!bold)) return other;
    // If the library itself failed, Loaded has already warned about that.
    if (ttfReady_) {
        WarnOnce(files_.regular.empty() ? std::string("no font file found")
                                        : "font file '" + files_.regular + "' is missing or unreadable");
    }
    return nullptr;
}

// Fonts are closed while the library still runs and the bytes they read from still exist; members
// are destroyed only after this body.
SdlFontSet::~SdlFontSet() {
    for (const OpenFont& open : fonts_) TTF_CloseFont(open.font);
    if (ttfReady_) TTF_Quit();
}

FontFiles SdlFontSet::LocateSystemFonts() {
    // A static local, so the disk search and the fontconfig calls happen once per process.
    static const FontFiles located = [] {
        FontFiles files;
        files.regular =
            FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf",
                           "/System/Library/Fonts/Supplemental/Arial.ttf", "C:/Windows/Fonts/arial.ttf"});
        files.bold = FirstExisting(
            {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
             "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
             "/usr/local/share/fonts/DejaVuSans-Bold.ttf", "/System/Library/Fonts/Supplemental/Arial Bold.ttf",
             "C:/Windows/Fonts/arialbd.ttf"});
        if (files.regular.empty()) files.regular = AskFontconfig("sans");
        if (files.bold.empty() && !files.regular.empty()) files.bold = AskFontconfig("sans:bold");
        // fc-match answers with the regular face when no bold exists; bold is then synthesized.
        if (files.bold == files.regular) files.bold.clear();
        return files;
    }();
    return located;
}

// Rounds to nearest within 1 to 512: 15.5 becomes 16, and 0 or a negative size becomes 1.
int SdlFontSet::ClampPixelSize(float pixelSize) {
    if (!(pixelSize >= 1.0f)) return 1;  // also catches NaN
    if (pixelSize >= static_cast<float>(kMaxPixelSize)) return kMaxPixelSize;
    return static_cast<int>(pixelSize + 0.5f);
}

// Leaves out empty on every failure, which is how Loaded recognizes an unusable face. SDL_ttf must
// be running already because of the trial opening below.
bool SdlFontSet::LoadFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    std::error_code ec;
    if (!FileExists(path)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxFontFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        out.clear();
        return false;
    }
    // A damaged file is refused here rather than failing on every later draw.
    TTF_Font* probe = TTF_OpenFontRW(SDL_RWFromConstMem(out.data(), static_cast<int>(out.size())), 1, 16);
    if (probe == nullptr) {
        out.clear();
        return false;
    }
    TTF_CloseFont(probe);
    return true;
}

// The set keeps ownership of the font. A later call may close it to make room, so callers use it
// at once and do not store it.
TTF_Font* SdlFontSet::FontFor(int pixelSize, bool bold) {
    const std::vector<unsigned char>* face = Face(bold);
    if (face == nullptr) return nullptr;
    ++useClock_;
    for (OpenFont& open : fonts_) {
        // The key is the weight asked for, not the face found, so a synthesized bold and a regular
        // font of the same size and file stay separate entries.
        if (open.size == pixelSize && open.bold == bold) {
            open.lastUse = useClock_;
            return open.font;
        }
    }
    const std::vector<unsigned char>& data = *face;
    // The font goes on reading from these bytes without a copy; the argument 1 makes it close the
    // SDL_RWops along with itself.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1, pixelSize);
    if (font == nullptr) return nullptr;
    // Comparing addresses tells whether Face fell back to the regular file.
    if (bold && face != &boldData_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // no bold face: synthesized
    if (fonts_.size() >= kMaxOpenFonts) {
        // Animated sizes would otherwise open a font per size forever.
        const auto oldest = std::min_element(
            fonts_.begin(), fonts_.end(), [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        fonts_.erase(oldest);
    }
    fonts_.push_back({pixelSize, bold, font, useClock_});
    return font;
}

engine::Vector2 SdlFontSet::Measure(const char* utf8, int pixelSize, bool bold) {
    const float size = static_cast<float>(pixelSize);
    // At size 20, five characters are estimated as 0.55 * 20 * 5 = 55 wide and 1.17 * 20 = 23.4
    // high.
    const engine::Vector2 estimate{kEstimatedAdvance * size * static_cast<float>(CountCodePoints(utf8)),
                                   kEstimatedLineHeight * size};
    TTF_Font* font = FontFor(pixelSize, bold);
    if (font == nullptr) return estimate;
    // Empty text still has a line's height, so a layout does not collapse when a text becomes
    // empty.
    if (*utf8 == '\0') return {0.0f, static_cast<float>(TTF_FontHeight(font))};
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, utf8, &w, &h) != 0) return estimate;
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The caller owns the surface and must free it. White lets a later colour modulation give any
// tint.
SDL_Surface* SdlFontSet::RenderWhite(const char* utf8, int pixelSize, bool bold) {
    if (*utf8 == '\0') return nullptr;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (font == nullptr) return nullptr;
    return TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255});
}

}  // namespace backends
