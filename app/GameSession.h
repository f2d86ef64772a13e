#pragma once

#include <functional>
#include <memory>

#include "app/NotifyingSettingsStore.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/data/SqliteSettingsStore.h"
#include "game/flow/GameConfig.h"

namespace app {

/// The game's configuration as the command line asks: the switches of the services, the level-share server or
/// the embedded database in the data folder, and the clock.
[[nodiscard]] game::GameConfig MakeGameConfig(const Options& options);

/// The player's settings and the engine with the game set up on them, as the command line asks.
/// Every runner plays one of these.
class GameSession {
public:
    /// Opens the settings in the options' data folder, seeds
    /// the random generator and sets up the game. afterWrite, if set, runs after every settings write.
    explicit GameSession(const Options& options, std::function<void()> afterWrite = {});
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// The engine running the game.
    [[nodiscard]] engine::Engine& engine() { return *engine_; }
    /// The settings the game reads and writes.
    [[nodiscard]] engine::SettingsStore& settings() { return settings_; }

private:
    engine::SqliteSettingsStore file_;
    NotifyingSettingsStore settings_;
    // The local leaderboard's scores are the stand-in platform's, not the player's saved data.
    engine::SqliteSettingsStore scores_;
    std::unique_ptr<engine::Engine> engine_;  // last, so it goes first: the game may write settings as it ends
};

}  // namespace app
