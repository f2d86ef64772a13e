#pragma once

#include "engine/core/Template.h"

namespace game {

/// The daily climb's board: the day's first places and the player's rank.
[[nodiscard]] const engine::Template& PopupDailyBoardTemplate();

}  // namespace game
