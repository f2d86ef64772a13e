#pragma once

#include "engine/input/InputEvent.h"

namespace game {

/// What a key or a gamepad button does: it presses an on-screen button, never acts on its own.
enum class KeyAction {
    None,
    SteerLeft,   ///< holds the left steering button: the left arrow, A, the d-pad's and the stick's left
    SteerRight,  ///< holds the right steering button: the right arrow, D, the d-pad's and the stick's right
    Back,        ///< pauses, closes the top popup or goes back one screen: Escape (the back key), B
    Confirm,     ///< a popup's main button: Enter, Space, A
    Start,       ///< the gamepad's Start: pauses a level in play, or confirms
};

/// The action of a key code.
[[nodiscard]] constexpr KeyAction ActionOfKey(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::LeftArrow:
        case KeyCode::A:
        case KeyCode::GamepadLeft:
        case KeyCode::GamepadStickLeft:
            return KeyAction::SteerLeft;
        case KeyCode::RightArrow:
        case KeyCode::D:
        case KeyCode::GamepadRight:
        case KeyCode::GamepadStickRight:
            return KeyAction::SteerRight;
        case KeyCode::Escape:
        case KeyCode::GamepadB:
            return KeyAction::Back;
        case KeyCode::Return:
        case KeyCode::Space:
        case KeyCode::GamepadA:
            return KeyAction::Confirm;
        case KeyCode::GamepadStart:
            return KeyAction::Start;
        default:
            return KeyAction::None;
    }
}

}  // namespace game
