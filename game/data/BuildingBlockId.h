#pragma once

#include <cstdint>

namespace game {

/// The block kinds a level is built from; the values are stored in level records.
enum class BuildingBlockId : int32_t {
    BounceBlockAzure = 0,
    BounceBlockGreen = 1,
    DestroyBlockRect = 2,
    DestroyBlockCircle = 3,
    FallBlock = 4,
    RopeLineBounce = 5,
    RopeLineDestroyH = 6,
    RopeLineDestroyV = 7,
    RopeCircleBounce_1 = 8,
    RopeCircleBounce_2 = 9,
    RopeCircleFall = 10,
    RopeCircleNoCenter = 11,
    Turret = 12,
    Star = 13,
    RopeWin = 14,
};

}  // namespace game
