#pragma once

#include <nlohmann/json.hpp>

#include "game/flow/GameConfig.h"

namespace engine {
class Engine;
}

namespace game {

/// Registers the game's scenes and content with the engine and loads the loading scene.
void SetUpGame(engine::Engine& engine, const GameConfig& config);

/// Puts back everything the game keeps across scenes in static state (the current and
/// navigation modes, the selected level, the menu music flag, the clock, the mode table), as a
/// fresh start of the program has it. Each test that starts a game begins with it.
void ResetStaticState();

/// Ticks the window and the driver run for every frame they show: 1, more while a replay is watched
/// at 2x or 4x (or runs through a stretch where the game stood still).
[[nodiscard]] int TicksPerFrame();

/// The game's side of the automation driver's "state": scene, modes and the popup stack.
[[nodiscard]] nlohmann::ordered_json DescribeGameState();

}  // namespace game
