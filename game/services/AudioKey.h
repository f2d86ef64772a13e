#pragma once

#include <cstdint>

namespace game {

/// The names of the game's sounds. The three star sounds are consecutive, so callers can add
/// a star's index to COLLECT_STAR_1 or draw a random key in [COLLECT_STAR_1, STAR_FLY).
enum class AudioKey : int32_t {
    NONE = -1,
    BACKGROUND_MUSIC = 0,
    BTN_CLICK = 1,
    PLAYER_JUMP = 2,
    PLAYER_DIE = 3,
    PLAYER_PASS = 4,
    COLLECT_STAR_1 = 5,
    COLLECT_STAR_2 = 6,
    COLLECT_STAR_3 = 7,
    STAR_FLY = 8,
};

}  // namespace game
