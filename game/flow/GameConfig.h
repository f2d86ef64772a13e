#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace engine::db {
class Database;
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
    /// Base address of a level-share server (--db). Empty: the setting SETTING_DB_URL, and without it
    /// the embedded database in sharedLevelsFile.
    std::string dbUrl;
    /// The embedded shared-levels database's file; empty keeps it in memory for the run.
    std::string sharedLevelsFile;
    /// Whether the game has its level-sharing service at all: a game that only plays a level (the solver's)
    /// opens no database and seeds none.
    bool levelSharing = true;
    /// Whether sharing needs a level-share server: without one there is no sharing (the online tab and the share
    /// popup say so), rather than a database of this device that claims shares no one else can see. The browser
    /// build sets it: its page would keep such levels for the visit only.
    bool sharingNeedsServer = false;
    /// Seconds the platform already showed a loading screen of its own before the game ran: the web page's
    /// download cover. The loading scene's wait counts them, so the player does not watch two in a row.
    float loadingShownSeconds = 0.0f;
    /// Makes the shared-levels database instead of the choice above (tests).
    std::function<std::unique_ptr<engine::db::Database>()> makeDatabase;
    /// What the game's clock reads when the game starts (--now); it runs on from there. Empty: the
    /// system clock.
    std::optional<std::chrono::system_clock::time_point> clockStart;
};

}  // namespace game
