#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "backends/sdl/TextEntryLayout.h"
#include "engine/input/InputEvent.h"

namespace backends {

/// The page's text entry (browser build only): SDL's browser driver has no screen keyboard, so a
/// real <input>, unseen, is put over the focused field and focused. The phone's keyboard, an IME or
/// a paste edit it; each edit reaches the game as typed text, Backspace and Return. While it has the
/// keyboard focus the keys stop there, so SDL never sees them and nothing is typed twice.
class BrowserTextInput {
public:
    /// The focused field as the entry needs it.
    struct Field {
        TextEntryLayout::Box box;  ///< where it is on the page, CSS pixels
        std::string_view text;     ///< what it holds now
        std::string_view label;    ///< what it asks for
        int characterLimit = 0;    ///< most characters; 0 for no limit
    };

    /// Shows the entry over the field and focuses it, or, once shown, follows the field; `fresh`
    /// starts it anew (another field took the keyboard).
    static void Show(const Field& field, bool fresh);
    /// Takes the entry away (and with it the phone's keyboard).
    static void Hide();
    /// Where the canvas is on the page, CSS pixels.
    [[nodiscard]] static TextEntryLayout::Box CanvasBox();
    /// Appends the input the entry made since the last call, and runs the page's answers (the
    /// clipboard's) that came in between.
    static void TakeInput(std::vector<engine::InputEvent>& out);
    /// Runs `answer` at the next TakeInput: the browser answers between frames, the game hears it in one.
    static void RunAtNextInput(std::function<void()> answer);
};

}  // namespace backends
