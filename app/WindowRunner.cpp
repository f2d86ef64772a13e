/*
 * Opens the game's window and runs its frame loop until the engine asks to quit, the loop ends or
 * the requested ticks have run. A window that cannot open gives code 2, a failed screenshot code
 * 1.
 */
#include <chrono>
#include <thread>

#include "app/Runners.h"
#include "app/StartupTimings.h"
#include "app/WindowGame.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace app {

int RunWindow(const Options& options, engine::Engine& engine) {
    std::string error;
    // The sound device opens while the first frames are drawn; the first sound waits for it.
    std::unique_ptr<WindowGame> game =
        WindowGame::Open(options, engine, backends::SdlAudioOutput::Opening::InBackground, error);
    if (!game) {
        engine::log::Error("window", "cannot open a window (", error,
                           "); to play without a display run: upbounce --headless --frames 240 --screenshot out.png");
        return 2;
    }
    StartupTimings::Mark("window");
    FrameLoop& loop = game->Loop();
    bool drawnOnce = false;
    while (!engine.QuitRequested() && loop.RunFrame()) {
        if (!drawnOnce) {
            drawnOnce = true;
            StartupTimings::Mark("first-frame");
        }
        if (game->Window().SoftwareRendering()) std::this_thread::sleep_for(std::chrono::milliseconds(8));
        // Tested after the frame, so a value of 0 still runs one frame; a negative value sets no
        // limit.
        if (options.frames >= 0 && loop.TicksRun() >= options.frames) break;  // --frames closes the window
    }
    int code = 0;
    // Saved while `game` still holds the window and its renderer; both go when this returns.
    if (!options.screenshot.empty() && !game->Window().Renderer().SavePng(options.screenshot)) {
        engine::log::Error("screenshot", "could not write the screenshot '", options.screenshot, "'");
        code = 1;
    }
    return code;
}

}  // namespace app
