#pragma once

#include "engine/core/Template.h"
#include "game/gameplay/ListBlockConfig.h"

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

/// The playable block catalogue: one template per block kind, in id order, each with its look,
/// a collider matching it, its tag and its components.
[[nodiscard]] const ListBlockConfig& PlayableBlocks();

/// One side-wall piece (tag "wall"): its origin on the outer edge of the view, vertically in its
/// middle; a piece built right of the centre mirrors itself to face the field.
[[nodiscard]] const engine::Template& WallPieceTemplate();

/// The killing floor under the view (tag "wall"), one world unit wide at scale 1.
[[nodiscard]] const engine::Template& BottomWallTemplate();

/// The turret bullet kept in the shared bullet pool (tag "wall": it kills in any direction).
[[nodiscard]] const engine::Template& TurretBulletTemplate();

}  // namespace game
