#pragma once

namespace game {

/// Drawing layers of the world, low to high. Danger and pickups draw above the platforms so a
/// hazard is never hidden behind something harmless.
namespace drawing {
inline constexpr int kBackground = -100;
inline constexpr int kRopes = 0;
inline constexpr int kPlatforms = 2;
inline constexpr int kHazards = 3;
inline constexpr int kPickups = 4;
inline constexpr int kBullets = 5;
inline constexpr int kWalls = 6;
inline constexpr int kPlayer = 10;
inline constexpr int kEffects = 20;
}  // namespace drawing

}  // namespace game
