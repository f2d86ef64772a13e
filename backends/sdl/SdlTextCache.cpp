/*
 * Keeps rendered lines in a list ordered by use, with a hash index pointing into it. A hit moves
 * its node to the front; an insert adds one there, then trims from the back until both limits hold
 * or one line is left. The list, the index and the byte total must change together.
 */
#include "backends/sdl/SdlTextCache.h"

#include <functional>

namespace backends {
namespace {

// An estimate of 4 bytes a pixel, widened before multiplying so the product is not computed in
// int: 200 by 30 counts as 24000.
std::size_t TextureBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

}  // namespace

std::size_t SdlTextCache::KeyHash::operator()(const KeyView& key) const {
    const std::size_t textHash = std::hash<std::string_view>{}(key.text);
    const std::size_t sizeHash = static_cast<std::size_t>(key.pixelSize) * 2u + (key.bold ? 1u : 0u);
    return textHash ^ (sizeHash + 0x9e3779b97f4a7c15ull + (textHash << 6) + (textHash >> 2));
}

SdlTextCache::SdlTextCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries < 1 ? 1 : maxEntries), maxBytes_(maxBytes) {}

SdlTextCache::~SdlTextCache() {
    Clear();
}

const SdlTextCache::Entry* SdlTextCache::Find(std::string_view text, int pixelSize, bool bold) {
    const auto found = index_.find(KeyView{text, pixelSize, bold});
    if (found == index_.end()) return nullptr;
    // Relinks the node without copying it, so the iterator held in the index stays valid.
    items_.splice(items_.begin(), items_, found->second);
    return &found->second->entry;
}

const SdlTextCache::Entry* SdlTextCache::Insert(std::string_view text, int pixelSize, bool bold, SDL_Texture* texture,
                                                int width, int height) {
    const auto existing = index_.find(KeyView{text, pixelSize, bold});
    if (existing != index_.end()) {
        bytes_ -= TextureBytes(existing->second->entry.width, existing->second->entry.height);
        SDL_DestroyTexture(existing->second->entry.texture);
        items_.erase(existing->second);
        index_.erase(existing);
    }
    items_.push_front(Item{std::string(text), pixelSize, bold, Entry{texture, width, height}});
    Item& item = items_.front();
    // The key views the text stored in the node, not the caller's argument, which may be gone
    // after this call.
    index_.emplace(KeyView{item.text, item.pixelSize, item.bold}, items_.begin());
    bytes_ += TextureBytes(width, height);
    EvictOverLimits();
    return &item.entry;
}

void SdlTextCache::EvictOverLimits() {
    // The newest line always stays, even when it alone exceeds the byte budget.
    while (items_.size() > 1 && (items_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Item& oldest = items_.back();
        // Goes before pop_back, since the key views text that dies with the node.
        index_.erase(KeyView{oldest.text, oldest.pixelSize, oldest.bold});
        bytes_ -= TextureBytes(oldest.entry.width, oldest.entry.height);
        SDL_DestroyTexture(oldest.entry.texture);
        items_.pop_back();
    }
}

void SdlTextCache::Clear() {
    for (Item& item : items_) SDL_DestroyTexture(item.entry.texture);
    items_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace backends
