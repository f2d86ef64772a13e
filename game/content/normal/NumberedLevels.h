#pragma once

#include "game/flow/LevelConfig.h"

namespace game {

/// The numbered levels, built from the level files compiled into the program; each level's
/// file is parsed the first time the level is built.
[[nodiscard]] const LevelConfig& NumberedLevels();

}  // namespace game
