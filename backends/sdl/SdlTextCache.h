#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace backends {

/// Rendered lines of text kept as textures, least recently used dropped first, so a UI that
/// shows the same strings every frame rasterizes each of them once. Colour is not part of the
/// key: lines are rendered white and tinted when drawn.
class SdlTextCache {
public:
    /// A cached line: its texture (owned by the cache) and pixel size.
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    /// A cache holding at most maxEntries lines and about maxBytes of texture memory.
    explicit SdlTextCache(std::size_t maxEntries = 384, std::size_t maxBytes = 64u * 1024u * 1024u);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// The cached line, marked as most recently used; nullptr when absent.
    [[nodiscard]] const Entry* Find(std::string_view text, int pixelSize, bool bold);
    /// Adopts a texture for a line and evicts old lines past the limits.
    const Entry* Insert(std::string_view text, int pixelSize, bool bold, SDL_Texture* texture, int width, int height);
    /// Destroys every texture (before the renderer that made them goes away, or after a device reset).
    void Clear();
    /// Number of cached lines.
    [[nodiscard]] std::size_t Count() const { return items_.size(); }

private:
    struct KeyView {
        std::string_view text;
        int pixelSize = 0;
        bool bold = false;
        bool operator==(const KeyView&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const KeyView& key) const;
    };
    struct Item {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        Entry entry;
    };

    void EvictOverLimits();

    std::size_t maxEntries_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::list<Item> items_;  // front is the most recently used; nodes never move, so keys may view their text
    std::unordered_map<KeyView, std::list<Item>::iterator, KeyHash> index_;
};

}  // namespace backends
