#pragma once

#include "engine/core/Template.h"

namespace game {

/// The game-modes popup: a card with the tab bar of the four ways to play (normal levels, own
/// levels, online levels, endless) and a close button.
[[nodiscard]] const engine::Template& GameModesPopupTemplate();

}  // namespace game
