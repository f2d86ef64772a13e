#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "app/Runners.h"
#include "app/StartupTimings.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// A hitch slows the game down instead of letting a fast body skip through a block.
constexpr int kMaxTicksPerFrame = 4;

}  // namespace

int RunWindow(const Options& options, engine::Engine& engine) {
    std::string error;
    std::unique_ptr<backends::SdlWindow> window =
        backends::SdlWindow::Open(error, options.screenWidth, options.screenHeight);
    if (!window) {
        std::cerr << "upbounce: cannot open a window (" << error
                  << "); to play without a display run: upbounce --headless --frames 240 --screenshot out.png\n";
        return 2;
    }
    StartupTimings::Mark("window");
    // The device opens while the first frames are drawn; the first sound waits for it.
    backends::SdlAudioOutput audio(backends::SdlAudioOutput::Opening::InBackground);
    engine.audio().SetOutput(&audio);
    engine.SetUrlOpener([&window](const std::string& url) { return window->OpenUrl(url); });
    engine.ui().SetTextInputHandler([&window](bool active) {
        if (active) {
            window->StartTextInput();
        } else {
            window->StopTextInput();
        }
    });

    using Clock = std::chrono::steady_clock;
    const double tick = engine.FixedDelta();
    double pending = 0.0;
    auto last = Clock::now();
    std::vector<engine::InputEvent> events;
    bool open = true;
    bool drawnOnce = false;
    int ticksRun = 0;  // with --frames, the window closes after that many ticks
    while (open && !engine.QuitRequested()) {
        events.clear();
        open = window->PollEvents(events);
        for (const auto& e : events) engine.input().Push(e);
        const engine::Vector2 size = window->Size();
        if (static_cast<int>(size.x) != engine.ScreenWidth() || static_cast<int>(size.y) != engine.ScreenHeight()) {
            engine.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        }
        const auto now = Clock::now();
        pending += std::chrono::duration<double>(now - last).count();
        last = now;
        int ticks = 0;
        while (pending >= tick && ticks < kMaxTicksPerFrame) {
            engine.Tick();
            pending -= tick;
            ++ticks;
            ++ticksRun;
        }
        if (ticks == kMaxTicksPerFrame) pending = 0.0;
        engine.Render(window->Renderer());
        if (!drawnOnce) {
            drawnOnce = true;
            StartupTimings::Mark("first-frame");
        }
        if (window->SoftwareRendering()) std::this_thread::sleep_for(std::chrono::milliseconds(8));
        if (options.frames >= 0 && ticksRun >= options.frames) break;
    }
    int code = 0;
    if (!options.screenshot.empty() && !window->Renderer().SavePng(options.screenshot)) {
        std::cerr << "upbounce: could not write the screenshot '" << options.screenshot << "'\n";
        code = 1;
    }
    engine.ui().SetTextInputHandler(nullptr);
    engine.ui().SetMeasureRenderer(nullptr);
    engine.audio().SetOutput(nullptr);
    return code;
}

}  // namespace app
