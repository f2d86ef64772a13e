#pragma once

#include "engine/core/Template.h"

namespace game {

/// The warm burst of sparks and embers left where the player body dies or wins.
[[nodiscard]] const engine::Template& PlayerBurstEffect();

/// The small puff of dust under the body at each bounce.
[[nodiscard]] const engine::Template& BouncePuffEffect();

/// The chips a falling platform sheds as it gives way.
[[nodiscard]] const engine::Template& FallCrumbleEffect();

/// The golden twinkle left where a star was collected.
[[nodiscard]] const engine::Template& StarCollectEffect();

/// The confetti of the win rope snapping.
[[nodiscard]] const engine::Template& RopeSnapEffect();

}  // namespace game
