#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

/// The engine's key codes; only the back key is read by the game, the arrows name the steering buttons.
/// Paste is the keyboard's paste (Ctrl+V): the focused text field takes the clipboard's text.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Return = 13,
    Paste = 22,
    Escape = 27,
    RightArrow = 275,
    LeftArrow = 276
};

/// One raw input event from a backend; positions are screen pixels with the origin at the bottom left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, TextInput, Quit };
    Type type = Type::PointerMove;
    int fingerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::array<char, 32> text{};  ///< UTF-8, NUL-terminated, for TextInput
};

}  // namespace engine
