#pragma once

#include "engine/core/Template.h"
#include "game/content/base/DrawingLayers.h"
#include "game/gameplay/ListBlockConfig.h"

namespace game {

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
