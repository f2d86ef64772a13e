#pragma once

#include "game/services/ListAudioConfig.h"

namespace game {

/// The game's audio catalogue: one clip for every sound key (all but NONE), each synthesised the
/// first time an audio output reads it. The background music is a seamless loop meant for a
/// repeating music source.
[[nodiscard]] ListAudioConfig BuildAudioCatalogue();

}  // namespace game
