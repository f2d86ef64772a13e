#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace game {

/// The catalogue of numbered levels: level n is the entry at position n - 1.
class LevelConfig {
public:
    std::vector<const engine::Template*> listLevelPrefab;

    /// Number of levels.
    [[nodiscard]] int NLevels() const { return static_cast<int>(listLevelPrefab.size()); }
    /// The template of level `lvlId` (counting from 1), or null outside 1..NLevels.
    [[nodiscard]] const engine::Template* GetLvlPrefab(int lvlId) const {
        if (lvlId < 1 || lvlId > NLevels()) return nullptr;
        return listLevelPrefab[static_cast<size_t>(lvlId - 1)];
    }
};

}  // namespace game
