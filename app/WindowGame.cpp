/*
 * Builds a windowed game and connects it to an engine that it does not own. The constructor hands
 * the engine the audio output, the clipboard and callbacks that reach the window; the destructor
 * takes them back before the members they point to are destroyed. The engine must therefore
 * outlive this object.
 */
#include "app/WindowGame.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSetup.h"

namespace app {

std::unique_ptr<WindowGame> WindowGame::Open(const Options& options, engine::Engine& engine,
                                             backends::SdlAudioOutput::Opening audio, std::string& error) {
    std::unique_ptr<backends::SdlWindow> window =
        backends::SdlWindow::Open(error, options.screenWidth, options.screenHeight);
    if (!window) return nullptr;
    return std::unique_ptr<WindowGame>(new WindowGame(engine, std::move(window), audio));
}

WindowGame::WindowGame(engine::Engine& engine, std::unique_ptr<backends::SdlWindow> window,
                       backends::SdlAudioOutput::Opening audio)
    : engine_(&engine), window_(std::move(window)), audio_(audio), loop_(engine, *window_) {
    // The callbacks hold this raw pointer, because the window parameter has been moved from and is
    // empty by now; it stays valid as long as window_ owns the window.
    backends::SdlWindow* shown = window_.get();
    engine.audio().SetOutput(&audio_);
    loop_.SetPace([] { return game::TicksPerFrame(); });
    engine.SetUrlOpener([shown](const std::string& url) { return shown->OpenUrl(url); });
    engine.SetClipboard(&clipboard_);
    engine.ui().SetTextInputHandler([shown](bool active) {
        if (active) {
            shown->StartTextInput();
        } else {
            shown->StopTextInput();
        }
    });
}

WindowGame::~WindowGame() {
    engine_->ui().SetTextInputHandler(nullptr);
    engine_->ui().SetMeasureRenderer(nullptr);
    engine_->SetUrlOpener(nullptr);
    engine_->SetClipboard(nullptr);
    engine_->audio().SetOutput(nullptr);
}

}  // namespace app
