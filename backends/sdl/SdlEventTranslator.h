#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace backends {

/// Turns SDL events into engine input events: the left mouse button is finger 0, touches get
/// small finger numbers of their own, and positions become renderer pixels with y up. Keys, the mouse
/// wheel and game controllers (d-pad, left stick, A, B, Start) become key and scroll events.
class SdlEventTranslator {
public:
    /// Most touches followed at once; further fingers are ignored.
    static constexpr int kMaxTouches = 10;
    /// How far the left stick (of 32767) is pushed to hold a side, and within how far it lets go.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 10000;

    /// Sizes for mapping window coordinates (mouse) and normalized ones (touch) to output pixels.
    void SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    /// Appends the engine events one SDL event stands for (often none).
    void Translate(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    /// Ends every held pointer with PointerCancel, e.g. when the window loses focus.
    void CancelPointers(std::vector<engine::InputEvent>& out);
    /// Appends typed UTF-8 text of any length as TextInput events, each cut at a character boundary.
    static void AppendText(std::string_view utf8, std::vector<engine::InputEvent>& out);
    /// The longest start of a UTF-8 text within `most` bytes that does not cut a character in two
    /// (a run of stray continuation bytes is cut anyway, so a text of any bytes gets somewhere).
    [[nodiscard]] static std::string_view CutText(std::string_view utf8, std::size_t most);
    /// Appends a key's press and release.
    static void AppendKeyPress(engine::KeyCode key, std::vector<engine::InputEvent>& out);

private:
    struct Touch {
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        int id = 0;
        engine::Vector2 position;
    };

    void TranslateMouse(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    void TranslateTouch(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    void TranslateKey(const SDL_Event& event, std::vector<engine::InputEvent>& out) const;
    void TranslateWheel(const SDL_Event& event, std::vector<engine::InputEvent>& out) const;
    void TranslateController(const SDL_Event& event, std::vector<engine::InputEvent>& out);
    [[nodiscard]] engine::Vector2 FromWindow(int x, int y) const;
    [[nodiscard]] engine::Vector2 FromNormalized(float x, float y) const;
    [[nodiscard]] int FreeTouchId() const;

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int outputWidth_ = 1;
    int outputHeight_ = 1;
    bool mouseHeld_ = false;
    bool quitSent_ = false;
    engine::Vector2 mousePosition_;
    std::vector<Touch> touches_;
    struct Stick {
        SDL_JoystickID pad = 0;
        int side = 0;  // -1 left, 1 right, 0 neither
    };
    std::vector<Stick> sticks_;
};

}  // namespace backends
