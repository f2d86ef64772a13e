/*
 * Runs the automation driver on stdin and stdout without a window, lending the engine a headless
 * audio output and the driver a headless renderer until input ends or a quit command arrives.
 */
#include <iostream>

#include "app/Driver.h"
#include "app/Runners.h"
#include "backends/headless/HeadlessAudioOutput.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"

namespace app {

int RunDriver(const Options& options, engine::Engine& engine, engine::SettingsStore& settings) {
    backends::HeadlessAudioOutput audio;
    engine.audio().SetOutput(&audio);
    backends::HeadlessRenderer renderer(options.screenWidth, options.screenHeight);
    Driver driver(engine, renderer, settings, [] { return game::DescribeGameState(); });
    driver.SetPace([] { return game::TicksPerFrame(); });
    const int code = driver.Run(std::cin, std::cout);
    // Both backends are locals, so the engine must let go of them before return.
    engine.ui().SetMeasureRenderer(nullptr);
    engine.audio().SetOutput(nullptr);
    return code;
}

}  // namespace app
