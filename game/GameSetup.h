#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace game {

/// How the platform services behave in this run (command-line switches).
struct GameConfig {
    bool adsOffline = false;     ///< every advertisement load fails
    bool signInRefused = false;  ///< the game-services sign-in is refused
};

/// Registers the game's scenes and content with the engine and loads the loading scene.
void SetUpGame(engine::Engine& engine, const GameConfig& config);

/// The game's side of the automation driver's "state": scene, modes and the popup stack.
[[nodiscard]] nlohmann::ordered_json DescribeGameState();

}  // namespace game
