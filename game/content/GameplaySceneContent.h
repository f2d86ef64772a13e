#pragma once

namespace engine {
class Engine;
}

namespace game {

/// Builds the gameplay scene: camera rig, walls, background, the mode host, the on-screen
/// controls and the popup layer.
void BuildGameplayScene(engine::Engine& engine);

}  // namespace game
