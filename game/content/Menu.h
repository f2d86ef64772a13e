#pragma once

#include "engine/core/Template.h"

namespace engine {
class Engine;
}

namespace game {

/// Normal-mode stars each tab of the game-modes popup needs before its content opens.
namespace menu {
inline constexpr int kStarsNormalLevels = 0;
inline constexpr int kStarsOwnLevels = 3;
inline constexpr int kStarsOnlineLevels = 9;
inline constexpr int kStarsEndless = 6;
}  // namespace menu

/// The menu scene: the night sky, the title, the rope-circle decoration with a bouncing body,
/// the play, leaderboard, privacy and sound buttons, and the popup layer.
void BuildMenuContent(engine::Engine& engine);

/// The game-modes popup: a card with the tab bar of the four ways to play (normal levels, own
/// levels, online levels, endless) and a close button.
[[nodiscard]] const engine::Template& GameModesPopupTemplate();

}  // namespace game
