#pragma once

namespace game {

/// How the local platform services behave in this run, set from the command line before the
/// scenes are registered (the loading scene builds the services from these).
struct ServiceSwitches {
    static inline bool adsOffline = false;     ///< every advertisement load fails
    static inline bool signInRefused = false;  ///< the player declines the game-services sign-in
};

}  // namespace game
