#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/BuildingBlockId.h"

namespace game {

/// A block the editor has placed: its kind and the scene object whose world position is the block's position.
/// The object is held weakly because the editor may destroy it while the list is still around.
struct PlacedBlock {
    BuildingBlockId id = BuildingBlockId::BounceBlockAzure;
    engine::Ref<engine::GameObject> obj;
};

}  // namespace game
