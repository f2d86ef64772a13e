#pragma once

#include "game/data/BuildingBlockId.h"

namespace game {

/// One entry of the endless catalogue: a block kind and the roles it may take in the course.
/// An entry may carry several role flags.
struct EndlessBlockItemConfig {
    BuildingBlockId id = BuildingBlockId::BounceBlockAzure;  ///< the block kind
    bool isBaseBlock = false;                                ///< may be drawn as the base block of layers 2 and above
    bool isStartingBlock = false;                            ///< may be drawn as the base block of layers 0 and 1
    bool isCenterBlock = false;                              ///< always placed with its centre at x = 0
    bool isDownDestroyBlock = false;  ///< its centre keeps out of a band above the block below it
    bool isObstacleBlock = false;     ///< may be drawn as a layer's obstacle
};

}  // namespace game
