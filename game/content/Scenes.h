#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct GameConfig;

/// Registers the loading, menu and gameplay scenes under their numbers.
void RegisterScenes(engine::Engine& engine, const GameConfig& config);

}  // namespace game
