#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

/// The engine's key codes. The arrows also name the steering buttons; a game maps keys and the
/// gamepad's buttons (each a code of its own, so two of them held at once are two presses) to what
/// they press. Paste is the keyboard's paste (Ctrl+V): the focused text field takes the clipboard's text.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Return = 13,
    Paste = 22,
    Escape = 27,  ///< also the device's back key
    Space = 32,
    A = 97,
    D = 100,
    RightArrow = 275,
    LeftArrow = 276,
    GamepadA = 1000,  ///< the gamepad's bottom face button
    GamepadB = 1001,  ///< the gamepad's right face button
    GamepadStart = 1002,
    GamepadLeft = 1003,  ///< the d-pad's left
    GamepadRight = 1004,
    GamepadStickLeft = 1005,  ///< the left stick pushed left past its dead zone
    GamepadStickRight = 1006
};

/// One raw input event from a backend; positions are screen pixels with the origin at the bottom left.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, TextInput, Scroll, Quit };
    Type type = Type::PointerMove;
    int fingerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    Vector2 scroll;  ///< for Scroll (a mouse wheel): notches, y > 0 turned away from the user, at `position`
    std::array<char, 32> text{};  ///< UTF-8, NUL-terminated, for TextInput
};

}  // namespace engine
