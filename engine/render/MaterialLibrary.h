#pragma once

#include <string_view>

#include "engine/render/Material.h"

namespace engine {

/// The game's shared materials by name. Entries live for the whole program and keep their
/// address when re-registered, so a Find() result stays valid; components copy what they change.
class MaterialLibrary {
public:
    /// Adds a material under its name, or replaces the one of that name in place; returns the stored one.
    static const Material& Register(Material material);
    /// The material of that name, or null.
    [[nodiscard]] static const Material* Find(std::string_view name);
    /// Number of registered materials.
    [[nodiscard]] static size_t Count();
};

}  // namespace engine
