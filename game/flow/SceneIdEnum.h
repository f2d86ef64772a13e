#pragma once

namespace game {

/// The scenes by their number in the game's list of scenes.
enum class SceneIdEnum : int { LOADING = 0, MENU = 1, GAMEPLAY = 2 };

}  // namespace game
