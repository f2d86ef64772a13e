#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct GameConfig;

/// Registers the loading, menu and gameplay scenes under their numbers.
void RegisterScenes(engine::Engine& engine, const GameConfig& config);

/// The popup layer every scene with popups has: a canvas holding the popup manager.
engine::GameObject& BuildPopupLayer(engine::Engine& engine);

}  // namespace game
