#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Template.h"

namespace game {

/// The catalogue of numbered levels: level n is the entry at position n - 1.
class LevelConfig {
public:
    std::vector<const engine::Template*> listLevelPrefab;
    /// The hash of a level's content, by its number (a replay names the version of the level it was
    /// made on); asked only when needed, so the levels need not all be read up front. Null: none known.
    std::function<uint32_t(int lvlId)> contentHashOf;

    /// Number of levels.
    [[nodiscard]] int NLevels() const { return static_cast<int>(listLevelPrefab.size()); }
    /// The template of level `lvlId` (counting from 1), or null outside 1..NLevels.
    [[nodiscard]] const engine::Template* GetLvlPrefab(int lvlId) const {
        if (lvlId < 1 || lvlId > NLevels()) return nullptr;
        return listLevelPrefab[static_cast<size_t>(lvlId - 1)];
    }
    /// The content hash of level `lvlId` (counting from 1), or 0 when none is known.
    [[nodiscard]] uint32_t ContentHash(int lvlId) const {
        if (lvlId < 1 || lvlId > NLevels() || !contentHashOf) return 0;
        return contentHashOf(lvlId);
    }
};

}  // namespace game
