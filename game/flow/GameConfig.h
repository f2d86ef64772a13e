#pragma once

namespace game {

/// How the platform services behave in this run (command-line switches). It reaches the code
/// that builds the services through the scene registration, and nowhere else.
struct GameConfig {
    bool adsOffline = false;     ///< every advertisement load fails
    bool signInRefused = false;  ///< the game-services sign-in is refused
};

}  // namespace game
