#pragma once

namespace engine {
class SettingsStore;
}

namespace game {

/// How the platform services behave in this run (command-line switches). It reaches the code
/// that builds the services through the scene registration, and nowhere else.
struct GameConfig {
    bool adsOffline = false;     ///< every advertisement load fails
    bool signInRefused = false;  ///< the game-services sign-in is refused
    /// Where the local game services keep their scores, apart from the player's saved data (the
    /// program opens leaderboard.db in the data folder); kept in memory when none is given.
    engine::SettingsStore* scoreStore = nullptr;
};

}  // namespace game
