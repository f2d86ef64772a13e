#include "engine/core/Object.h"

namespace engine {

HandleId HandleRegistry::Acquire() {
    if (!freeSlots_.empty()) {
        const uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return {slot, generations_[slot]};
    }
    generations_.push_back(1);
    return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void HandleRegistry::Release(HandleId id) {
    if (!IsAlive(id)) return;
    ++generations_[id.slot];
    freeSlots_.push_back(id.slot);
}

}  // namespace engine
