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

int RunHeadless(const Options& options, engine::Engine& engine) {
    backends::HeadlessAudioOutput audio;
    engine.audio().SetOutput(&audio);
    const int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Tick();
    int code = 0;
    if (!options.screenshot.empty()) {
        backends::HeadlessRenderer renderer(options.screenWidth, options.screenHeight);
        engine.Render(renderer);
        if (!renderer.SavePng(options.screenshot)) {
            std::cerr << "upbounce: could not write the screenshot '" << options.screenshot << "'\n";
            code = 1;
        }
        engine.ui().SetMeasureRenderer(nullptr);  // the renderer goes before the engine
    }
    engine.audio().SetOutput(nullptr);
    return code;
}

int RunDriver(const Options& options, engine::Engine& engine, engine::SettingsStore& settings) {
    backends::HeadlessAudioOutput audio;
    engine.audio().SetOutput(&audio);
    backends::HeadlessRenderer renderer(options.screenWidth, options.screenHeight);
    Driver driver(engine, renderer, settings, [] { return game::DescribeGameState(); });
    const int code = driver.Run(std::cin, std::cout);
    engine.ui().SetMeasureRenderer(nullptr);
    engine.audio().SetOutput(nullptr);
    return code;
}

}  // namespace app
