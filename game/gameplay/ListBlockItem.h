#pragma once

#include "engine/core/Template.h"
#include "game/data/BuildingBlockId.h"

namespace game {

/// One catalogue entry: a block kind and the template of its block.
struct ListBlockItem {
    BuildingBlockId id = BuildingBlockId::BounceBlockAzure;  ///< the block kind
    const engine::Template* block = nullptr;                 ///< the scene object to create for that kind
};

}  // namespace game
