#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/data/CustomLevelDataItem.h"

namespace game {

/// The one set of rules of custom levels, which every part of the game and the level-share server takes from
/// here: what a level that comes from outside the game's own store (a file, a share code) must be before the game
/// builds it, what a shared level must be (SharedLevelValidator) and how long a name the player may type.
class CustomLevelRules {
public:
    /// Most blocks a level may have.
    static constexpr std::size_t kMaxBlocks = 2000;
    /// Fewest blocks of a level that may be shared, one of them a win rope.
    static constexpr std::size_t kMinBlocksToShare = 5;
    /// Most characters (Unicode code points) of a shared level's name or author. Levels shared so far hold
    /// names this long, so it stays.
    static constexpr std::size_t kMaxNameChars = 64;
    /// Most bytes of a level's name: kMaxNameChars characters of at most four bytes each.
    static constexpr std::size_t kMaxNameBytes = 4 * kMaxNameChars;
    /// Most characters the name dialog lets the player type (a level's name, the display name): what fits the
    /// cards, well within what a shared level may hold.
    static constexpr int kMaxTypedNameChars = 24;
    static_assert(kMaxTypedNameChars <= static_cast<int>(kMaxNameChars));

    /// Whether blocks make a level that may be shared: at least kMinBlocksToShare of them, one a win rope.
    [[nodiscard]] static bool CanShare(const std::vector<CustomLevelBlockDataItem>& blocks);

    /// Why the level cannot be taken as it stands (too many blocks, a block kind the game does not know,
    /// a position that is not a finite number, an overlong name), or nothing when it is sound.
    [[nodiscard]] static std::optional<std::string> FindFault(const CustomLevelDataItem& level);
};

}  // namespace game
