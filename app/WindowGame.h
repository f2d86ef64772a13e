#pragma once

#include <memory>
#include <string>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "backends/sdl/SdlWindow.h"
#ifdef __EMSCRIPTEN__
#include "backends/sdl/BrowserClipboard.h"
#else
#include "backends/sdl/SdlClipboard.h"
#endif

namespace engine {
class Engine;
}  // namespace engine

namespace app {

/// The game shown in a window: the window, its sound and the frame loop, wired into the engine
/// for as long as this lives. Shared by the desktop window and the browser page.
class WindowGame {
public:
    /// Opens the window the options ask for, and its sound device when `audio` says; nullptr with
    /// the reason in error.
    [[nodiscard]] static std::unique_ptr<WindowGame> Open(const Options& options, engine::Engine& engine,
                                                          backends::SdlAudioOutput::Opening audio, std::string& error);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    /// The frame loop to run.
    [[nodiscard]] FrameLoop& Loop() { return loop_; }
    /// The window.
    [[nodiscard]] backends::SdlWindow& Window() { return *window_; }
    /// The sound output.
    [[nodiscard]] backends::SdlAudioOutput& Audio() { return audio_; }

private:
    WindowGame(engine::Engine& engine, std::unique_ptr<backends::SdlWindow> window,
               backends::SdlAudioOutput::Opening audio);

    engine::Engine* engine_;
    std::unique_ptr<backends::SdlWindow> window_;
    backends::SdlAudioOutput audio_;
#ifdef __EMSCRIPTEN__
    backends::BrowserClipboard clipboard_;  // SDL's browser driver keeps a clipboard of its own
#else
    backends::SdlClipboard clipboard_;
#endif
    FrameLoop loop_;
};

}  // namespace app
