/*
 * Decides whether a level's blocks are enough to share it and whether a level from outside can be
 * built, reporting the first fault found as text.
 */
#include "game/data/CustomLevelRules.h"

#include <algorithm>
#include <cmath>

namespace game {

bool CustomLevelRules::CanShare(const std::vector<CustomLevelBlockDataItem>& blocks) {
    return blocks.size() >= kMinBlocksToShare &&
           std::any_of(blocks.begin(), blocks.end(),
                       [](const CustomLevelBlockDataItem& b) { return b.id == BuildingBlockId::RopeWin; });
}

std::optional<std::string> CustomLevelRules::FindFault(const CustomLevelDataItem& level) {
    // Exactly 2000 blocks pass and 2001 fail; checking the count first also bounds the loop below.
    if (level.listBlocks.size() > kMaxBlocks) {
        return "more than " + std::to_string(kMaxBlocks) + " blocks (" + std::to_string(level.listBlocks.size()) + ")";
    }
    if (level.name.size() > kMaxNameBytes) return "a name longer than " + std::to_string(kMaxNameBytes) + " bytes";
    for (size_t i = 0; i < level.listBlocks.size(); ++i) {
        const CustomLevelBlockDataItem& b = level.listBlocks[i];
        // Compared as integers, so BounceBlockAzure must stay the lowest kind and RopeWin the
        // highest: a kind added after RopeWin would be refused here.
        const auto id = static_cast<int32_t>(b.id);
        if (id < static_cast<int32_t>(BuildingBlockId::BounceBlockAzure) ||
            id > static_cast<int32_t>(BuildingBlockId::RopeWin)) {
            return "block " + std::to_string(i) + " is of an unknown kind (" + std::to_string(id) + ")";
        }
        if (!std::isfinite(b.pos.x) || !std::isfinite(b.pos.y)) {
            return "block " + std::to_string(i) + " has a position that is not a finite number";
        }
    }
    return std::nullopt;
}

}  // namespace game
