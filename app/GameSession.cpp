#include "app/GameSession.h"

#include <filesystem>
#include <system_error>

#include "app/StartupTimings.h"
#include "engine/data/Random.h"
#include "engine/render/DebugDraw.h"
#include "game/GameSetup.h"
#include "game/data/Clock.h"
#include "game/online/SharedLevelsDatabase.h"

namespace app {

namespace {

/// The path of a file in the data folder, which is made first if it is missing.
std::filesystem::path FileIn(const std::string& dataDir, const char* name) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    return std::filesystem::path(dataDir) / name;
}

// The player's saves are synced to the device on a worker, off the frame. The browser build has no threads; its
// file system lives in memory until the page flushes it, so syncing there costs a frame nothing.
#ifdef __EMSCRIPTEN__
constexpr auto kSaveThread = engine::SqliteSettingsStore::SaveThread::Caller;
#else
constexpr auto kSaveThread = engine::SqliteSettingsStore::SaveThread::Worker;
#endif

}  // namespace

game::GameConfig MakeGameConfig(const Options& options) {
    game::GameConfig config;
    config.adsOffline = options.adsOffline;
    config.signInRefused = options.signInRefused;
    config.dbUrl = options.dbUrl;
    config.sharedLevelsFile = (std::filesystem::path(options.dataDir) / game::SharedLevelsDatabase::kFileName).string();
#ifdef __EMSCRIPTEN__
    config.sharingNeedsServer = true;
#endif
    config.loadingShownSeconds = options.loadingShownSeconds;
    if (!options.now.empty()) config.clockStart = game::Clock::ParseLocal(options.now);
    return config;
}

GameSession::GameSession(const Options& options, std::function<void()> afterWrite)
    : file_(FileIn(options.dataDir, "settings.db"), {}, kSaveThread),
      settings_(file_, std::move(afterWrite)),
      scores_(FileIn(options.dataDir, "leaderboard.db"), {}, kSaveThread) {
    // The store logs why it cannot save (and any damaged file it set aside); the game runs on either way.
    StartupTimings::Mark("settings");
    if (options.seed) engine::Random::Global().Seed(*options.seed);
    engine::DebugDraw::SetEnabled(options.gizmos);

    engine::EngineConfig config;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetSettings(&settings_);

    game::GameConfig gameConfig = MakeGameConfig(options);
    gameConfig.scoreStore = &scores_;
    game::SetUpGame(*engine_, gameConfig);
    StartupTimings::Mark("game");
}

}  // namespace app
