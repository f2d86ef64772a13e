#pragma once

#include <memory>
#include <string>

#include "game/data/CustomLevelDataItem.h"

namespace game::solver {

/// The level a solver or a replay plays: one of the numbered levels, or a custom level given by
/// its record (the player's own, a downloaded one, or one read from a file or a share code).
struct LevelSource {
    int numbered = 0;                                   ///< the level's number from 1, or 0 for a custom level
    std::shared_ptr<const CustomLevelDataItem> custom;  ///< the custom level when numbered is 0
    /// The screen to play on, pixels (the view's height follows its shape); 0: the headless default, 540 x 960.
    int screenWidth = 0;
    int screenHeight = 0;

    /// Numbered level n.
    [[nodiscard]] static LevelSource Numbered(int n);
    /// A custom level; the record is copied, so the caller's level is never touched by a play.
    [[nodiscard]] static LevelSource Custom(const CustomLevelDataItem& level);
    /// "level 12" or "custom level \"name\"", for messages.
    [[nodiscard]] std::string Describe() const;
};

}  // namespace game::solver
