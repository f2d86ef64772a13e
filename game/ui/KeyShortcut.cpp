/*
 * Keeps the shared list of enabled shortcuts that KeyButtons searches.
 */
#include "game/ui/KeyShortcut.h"

#include <algorithm>

namespace game {

void KeyShortcut::OnEnable() {
    // Dead references are dropped first, so they cannot pile up.
    std::erase_if(enabled, [](const engine::Ref<KeyShortcut>& s) { return !s; });
    enabled.emplace_back(this);
}

void KeyShortcut::OnDisable() {
    std::erase_if(enabled, [this](const engine::Ref<KeyShortcut>& s) { return !s || s.Get() == this; });
}

}  // namespace game
