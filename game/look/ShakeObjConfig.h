#pragma once

#include <vector>

#include "engine/tween/Ease.h"

namespace game {

/// Settings of a vertical shake: one step per ease, each swinging `amount` around the rest height.
struct ShakeObjConfig {
    float time = 0.0f;                   ///< base step duration, seconds (the inner steps take twice as long)
    float amount = 0.0f;                 ///< offset of each swing, world units
    std::vector<engine::Ease> listEase;  ///< one ease per step; its length is the number of steps
};

}  // namespace game
