#pragma once

#include "game/services/ListAudioConfig.h"

namespace game {

/// The game's audio catalogue, synthesised at start-up: one clip for every sound key (all but
/// NONE). The background music is a seamless loop meant for a repeating music source.
[[nodiscard]] ListAudioConfig BuildAudioCatalogue();

}  // namespace game
