#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/data/CustomLevelDataItem.h"

namespace game {

/// What a custom level that comes from outside the game's own store (a file, a share code) must be
/// before the game builds it: the limits of shared levels (SharedLevelValidator), on the record itself.
class CustomLevelRules {
public:
    /// Most blocks a level may have.
    static constexpr std::size_t kMaxBlocks = 2000;
    /// Most bytes of a level's name.
    static constexpr std::size_t kMaxNameBytes = 256;

    /// Why the level cannot be taken as it stands (too many blocks, a block kind the game does not know,
    /// a position that is not a finite number, an overlong name), or nothing when it is sound.
    [[nodiscard]] static std::optional<std::string> FindFault(const CustomLevelDataItem& level);
};

}  // namespace game
