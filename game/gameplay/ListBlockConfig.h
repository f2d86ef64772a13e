#pragma once

#include <vector>

#include "game/gameplay/ListBlockItem.h"

namespace game {

/// A block catalogue: the template of each block kind, in authoring order.
struct ListBlockConfig {
    std::vector<ListBlockItem> listBlocks;  ///< the entries; the first one of a kind wins

    /// The template of the first entry of kind `id`, or null when the kind is missing.
    [[nodiscard]] const engine::Template* GetBlock(BuildingBlockId id) const;
};

}  // namespace game
