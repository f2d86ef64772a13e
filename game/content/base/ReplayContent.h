#pragma once

#include "engine/core/Template.h"

namespace game {

/// The ghost of a kept run: the body's picture in a pale blue, translucent, without a collider.
[[nodiscard]] const engine::Template& GhostTemplate();

/// The bar of a watched replay on the gameplay controls' canvas, below the top row: what plays, 1x,
/// 2x and 4x, and the way out. `hideWhileWatching` (the pause button) goes while it shows.
void BuildReplayWatchBar(engine::GameObject& canvas, engine::GameObject* hideWhileWatching);

}  // namespace game
