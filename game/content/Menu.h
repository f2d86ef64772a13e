#pragma once

namespace engine {
class Engine;
}

namespace game {

/// The menu scene: the night sky, the title, the rope-circle decoration with a bouncing body,
/// the play, leaderboard, privacy and sound buttons, and the popup layer.
void BuildMenuContent(engine::Engine& engine);

}  // namespace game
