#pragma once

namespace game {

/// Normal-mode stars each tab of the game-modes popup needs before its content opens.
namespace menu {
inline constexpr int kStarsNormalLevels = 0;
inline constexpr int kStarsOwnLevels = 3;
inline constexpr int kStarsOnlineLevels = 9;
inline constexpr int kStarsEndless = 6;
}  // namespace menu

}  // namespace game
