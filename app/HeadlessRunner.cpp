#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Backend.h"
#include "app/Runners.h"
#include "backends/headless/HeadlessAudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"
#include "game/endless/EndlessBot.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/standins/ads/LocalAdNetwork.h"

namespace app {

namespace {

/// Lets the built-in bot play endless mode from the menu for the given frames, then prints one
/// JSON line with what happened and the average cost of a frame (the bot's steering included).
void RunEndlessBot(engine::Engine& engine, int frames) {
    game::EndlessBot bot;
    bot.closeFullScreenAds = game::LocalAdNetwork::CloseShownFullScreen;
    bool started = false;
    int ran = 0;
    // The loop is timed whole: a clock read around every tick cost as much as the bot's steering it left out.
    const auto t0 = std::chrono::steady_clock::now();
    for (; ran < frames && !engine.QuitRequested(); ++ran) {
        if (!started && engine.ActiveScene() == static_cast<int>(game::SceneIdEnum::MENU)) {
            game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
            started = true;
        }
        bot.Step();
        engine.Tick();
    }
    const std::chrono::steady_clock::duration ticking = std::chrono::steady_clock::now() - t0;
    const game::EndlessModeController* controller = game::EndlessBot::FindController();
    const game::ObjectPool* pool = controller ? controller->poolBlocks.Get() : nullptr;
    const double us = std::chrono::duration<double, std::micro>(ticking).count();
    nlohmann::ordered_json line;
    line["frames"] = ran;
    line["bestDistance"] = bot.GetStats().bestDistance;
    line["bounces"] = bot.GetStats().bounces;
    line["runs"] = bot.GetStats().runs;
    line["liveBlocks"] = controller ? controller->ListBlocks().size() : 0;
    line["pooledInstances"] = pool ? pool->InstanceCount() : 0;
    line["usPerFrame"] = ran > 0 ? std::round(us / ran * 10.0) / 10.0 : 0.0;
    std::cout << line.dump() << std::endl;
}

}  // namespace

int RunHeadless(const Options& options, engine::Engine& engine) {
    backends::HeadlessAudioOutput audio;
    engine.audio().SetOutput(&audio);
    const int frames = options.frames < 0 ? 600 : options.frames;
    if (options.endless && options.bot) {
        RunEndlessBot(engine, frames);
    } else {
        for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Tick();
    }
    int code = 0;
    if (!options.screenshot.empty()) {
        std::string error;
        if (const Backend* backend = LoadBackend(error)) {
            code = backend->saveScreenshot(options, engine);
        } else {
            engine::log::Error("screenshot", "no screenshot: ", error);
            code = 1;
        }
    }
    engine.audio().SetOutput(nullptr);
    return code;
}

}  // namespace app
