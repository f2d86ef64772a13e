#pragma once

#include "engine/core/Template.h"

namespace game {

/// The player body: the round friendly face with its contact-reporting collider and the tuned
/// bounce and steering of MyPlayer.
[[nodiscard]] const engine::Template& PlayerTemplate();

}  // namespace game
