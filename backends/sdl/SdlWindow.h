#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/SdlCanvasRenderer.h"
#include "backends/sdl/SdlEventTranslator.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/render/IRenderer.h"

namespace backends {

/// The game's resizable portrait window: a vsynced renderer behind an IRenderer, and input.
class SdlWindow {
public:
    /// The default window size, a phone-like portrait.
    static constexpr int kDefaultWidth = 540;
    /// The default window size, a phone-like portrait.
    static constexpr int kDefaultHeight = 960;

    /// Opens a window of the given size (non-positive sides take the defaults); nullptr with the reason in error.
    [[nodiscard]] static std::unique_ptr<SdlWindow> Open(std::string& error, int width = kDefaultWidth,
                                                         int height = kDefaultHeight);
    /// Whether a URL is one OpenUrl passes on: http or https, with no spaces or control characters.
    [[nodiscard]] static bool IsWebUrl(std::string_view url);

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Draws into the window; EndFrame presents.
    [[nodiscard]] engine::IRenderer& Renderer() { return *canvas_; }
    /// Appends the input since the last call (y up, renderer pixels); false once the window was closed.
    bool PollEvents(std::vector<engine::InputEvent>& out);
    /// The focused text field as the platform's text entry needs it.
    struct TextField {
        engine::Rect screen;     ///< renderer pixels, origin at the bottom left
        std::string_view text;   ///< what it holds
        std::string_view label;  ///< what it asks for
        int characterLimit = 0;  ///< most characters; 0 for no limit
    };

    /// Starts delivering TextInput events (and shows an on-screen keyboard where there is one). In
    /// the browser the page's text entry takes the typing, from the next PlaceTextInput on.
    void StartTextInput();
    /// Stops delivering TextInput events (and takes the page's text entry away).
    void StopTextInput();
    /// Where the focused field is, each frame while text input runs: a desktop IME shows its
    /// candidates by it, the page puts its text entry over it.
    void PlaceTextInput(const TextField& field);
    /// Opens an http(s) URL in the browser; anything else is refused. False when refused or failed.
    bool OpenUrl(const std::string& url);
    /// The screen size in renderer pixels, following resizes.
    [[nodiscard]] engine::Vector2 Size() const;
    /// Whether the accelerated renderer failed and drawing runs in software (without vsync).
    [[nodiscard]] bool SoftwareRendering() const { return software_; }

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool software);
    void UpdateSizes();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool software_;
    bool open_ = true;
    std::unique_ptr<SdlCanvasRenderer> canvas_;
    SdlEventTranslator translator_;
    bool textInput_ = false;       // between StartTextInput and StopTextInput
    bool textFieldFresh_ = false;  // a field took the keyboard since the last placement
#ifndef __EMSCRIPTEN__
    SDL_Rect imeRect_{};  // the last rect handed to SDL, window points
#endif
};

}  // namespace backends
