#include "engine/render/Material.h"

namespace engine {

const std::pair<std::string, float>* Material::Find(std::string_view param) const {
    for (const auto& entry : floats_) {
        if (entry.first == param) return &entry;
    }
    return nullptr;
}

void Material::SetFloat(std::string_view param, float value) {
    for (auto& entry : floats_) {
        if (entry.first == param) {
            entry.second = value;
            return;
        }
    }
    floats_.emplace_back(std::string(param), value);
}

float Material::GetFloat(std::string_view param, float fallback) const {
    const auto* found = Find(param);
    return found ? found->second : fallback;
}

}  // namespace engine
