#pragma once

namespace game {

/// Which controller the gameplay scene creates.
enum class GameMode : int { Normal = 0, Endless = 1, EditLevel = 2, PreviewLevel = 3 };

/// Where the current game was started from: decides where leaving leads and which tab the menu reopens.
enum class NavGameMode : int {
    None = -1,
    Normal = 0,
    Endless = 1,
    CustomLocal = 2,
    CustomOnline = 3,
    PreviewCustom = 4
};

}  // namespace game
