#pragma once

#include <vector>

#include "game/data/CustomLevelDataItem_Online.h"

namespace game {

/// The levels a database of this device starts with, by "Upbounce": each has at least five blocks and the win
/// rope, and is won by bouncing straight up; steering collects the stars beside the way.
[[nodiscard]] std::vector<CustomLevelDataItem_Online> SampleSharedLevels();

}  // namespace game
