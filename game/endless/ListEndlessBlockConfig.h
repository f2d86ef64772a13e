#pragma once

#include <string>
#include <vector>

#include "game/endless/EndlessBlockItemConfig.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

/// The endless catalogue: which block kinds take part in the generated course and in which roles.
/// The templates themselves come from a block catalogue (ListBlockConfig).
class ListEndlessBlockConfig {
public:
    std::vector<EndlessBlockItemConfig> listBlocks;  ///< the entries, in authoring order

    /// A random kind among the entries flagged isBaseBlock (a kind listed twice is twice as likely).
    [[nodiscard]] BuildingBlockId RandomABaseBlock();
    /// A random kind among the entries flagged isStartingBlock.
    [[nodiscard]] BuildingBlockId RandomAStartingBlock();
    /// A random kind among the entries flagged isObstacleBlock.
    [[nodiscard]] BuildingBlockId RandomAnObstacleBlock();
    /// isCenterBlock of the first entry of kind `id` (false when the kind is not listed).
    [[nodiscard]] bool IsCenterBlock(BuildingBlockId id) const;
    /// isDownDestroyBlock of the first entry of kind `id` (false when the kind is not listed).
    [[nodiscard]] bool IsDownDestroyBlock(BuildingBlockId id) const;

    /// Checks what the random picks and the course need: at least one starting, one base and one
    /// obstacle entry, and a template in `inGameBlocks` for every kind named and for
    /// BounceBlockAzure. Returns an empty string when the catalogue is usable, else what is wrong.
    [[nodiscard]] std::string Validate(const ListBlockConfig& inGameBlocks) const;

private:
    /// Member pointer to one of the role flags.
    using RoleFlag = bool EndlessBlockItemConfig::*;
    /// The pick shared by the three roles. A role with no entry (a catalogue that failed
    /// Validate) yields BounceBlockAzure rather than reading past the end.
    [[nodiscard]] BuildingBlockId RandomABlock(RoleFlag flag);

    std::vector<EndlessBlockItemConfig> tempListBlocks;  // scratch list reused by every pick
};

}  // namespace game
