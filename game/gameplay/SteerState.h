#pragma once

#include <cstdint>

namespace game {

/// What the two steering buttons hold during one tick. The body reads nothing else of the
/// player, so a run is told whole by its seed, its level and one of these per tick: what a
/// replay stores and a solver searches.
enum class SteerState : uint8_t {
    None = 0,   ///< neither button held
    Left = 1,   ///< the left button held
    Right = 2,  ///< the right button held
    Both = 3,   ///< both held, one thumb on each
};

/// Whether the state holds the left button.
[[nodiscard]] constexpr bool HoldsLeft(SteerState s) {
    return (static_cast<uint8_t>(s) & 1u) != 0;
}
/// Whether the state holds the right button.
[[nodiscard]] constexpr bool HoldsRight(SteerState s) {
    return (static_cast<uint8_t>(s) & 2u) != 0;
}
/// The state of the two buttons.
[[nodiscard]] constexpr SteerState SteerOf(bool left, bool right) {
    return static_cast<SteerState>((left ? 1u : 0u) | (right ? 2u : 0u));
}

}  // namespace game
