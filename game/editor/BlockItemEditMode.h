#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/BuildingBlockId.h"

namespace game {

/// One block the editor has placed: its kind, its scene object (whose position is the block's
/// position) and its guide marker, for the kinds the body bounces on.
struct BlockItemEditMode {
    BuildingBlockId id = BuildingBlockId::BounceBlockAzure;
    engine::Ref<engine::GameObject> block;
    engine::Ref<engine::GameObject> guideline;  ///< a child of the block; empty for kinds without a guide
};

}  // namespace game
