/*
 * Keeps parameters in a flat list, overwriting a known name in place and appending a new one, so
 * each name occurs once.
 */
#include "engine/render/Material.h"

namespace engine {

// The pointer leads into the list, so appending a parameter may invalidate it.
const std::pair<Name, float>* Material::Find(Name param) const {
    for (const auto& entry : floats_) {
        if (entry.first == param) return &entry;
    }
    return nullptr;
}

void Material::SetFloat(Name param, float value) {
    for (auto& entry : floats_) {
        if (entry.first == param) {
            entry.second = value;
            return;
        }
    }
    floats_.emplace_back(param, value);
}

float Material::GetFloat(Name param, float fallback) const {
    const auto* found = Find(param);
    return found ? found->second : fallback;
}

}  // namespace engine
