#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Backend.h"
#include "app/Options.h"
#include "app/Runners.h"
#include "app/StartupTimings.h"
#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/data/SqliteSettingsStore.h"
#include "engine/render/DebugDraw.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = app::ParseOptions(args, error);
    app::StartupTimings::Start(options && options->timings);
    if (!options) {
        std::cerr << "upbounce: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(options->dataDir, ec);
    engine::SqliteSettingsStore settings(std::filesystem::path(options->dataDir) / "settings.db");
    if (settings.Recovered()) {
        std::cerr << "upbounce: the settings file was damaged; it was kept as " << settings.DamagedCopyPath()
                  << " and a fresh one started\n";
    }
    app::StartupTimings::Mark("settings");
    if (options->seed) engine::Random::Global().Seed(*options->seed);
    engine::DebugDraw::SetEnabled(options->gizmos);

    engine::EngineConfig config;
    config.screenWidth = options->screenWidth;
    config.screenHeight = options->screenHeight;
    engine::Engine engine(config);
    engine.SetSettings(&settings);

    game::GameConfig gameConfig;
    gameConfig.adsOffline = options->adsOffline;
    gameConfig.signInRefused = options->signInRefused;
    game::SetUpGame(engine, gameConfig);
    app::StartupTimings::Mark("game");

    if (options->headless && !options->driver) return app::RunHeadless(*options, engine);
    const app::Backend* backend = app::LoadBackend(error);
    if (backend == nullptr) {
        std::cerr << "upbounce: " << (options->driver ? "the driver" : "the window")
                  << " needs the SDL module: " << error << "\n";
        return 2;
    }
    if (options->driver) return backend->runDriver(*options, engine, settings);
    return backend->runWindow(*options, engine);
}
