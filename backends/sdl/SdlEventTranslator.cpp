/*
 * Turns each SDL event into zero or more engine events appended to the caller's vector. Translate
 * sorts by event type and hands over to one method per device. Mouse and touch share one set of
 * finger numbers, so both look at the held mouse button and the touch list before they take a
 * number. Held pointers, stick sides and the sent quit are remembered between calls, which lets a
 * release match its press and lets CancelPointers end what is still down. SetSizes must follow
 * window changes, or positions are scaled by old sizes.
 */
#include "backends/sdl/SdlEventTranslator.h"

#include <algorithm>
#include <cstring>

namespace backends {
namespace {

using engine::InputEvent;
using engine::KeyCode;

InputEvent PointerEvent(InputEvent::Type type, int fingerId, engine::Vector2 position) {
    InputEvent event;
    event.type = type;
    event.fingerId = fingerId;
    event.position = position;
    return event;
}

// None stands for a key the engine does not hear about. The Android back button counts as Escape
// and the keypad's Enter as Return.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        default:
            return KeyCode::None;
    }
}

// The d-pad has key codes apart from the stick's, so holding one and letting go of the other do
// not get mixed up.
KeyCode MapControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadRight;
        default:
            return KeyCode::None;
    }
}

InputEvent KeyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

}  // namespace

// Sizes of zero, as a minimized window may report, are raised to 1 because FromWindow divides by
// the window size.
void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    outputWidth_ = std::max(outputWidth, 1);
    outputHeight_ = std::max(outputHeight, 1);
}

// Scales points to pixels, then flips y. With an 800x600 window on a 1600x1200 output, (100, 50)
// scales to (200, 100) and becomes (200, 1100).
engine::Vector2 SdlEventTranslator::FromWindow(int x, int y) const {
    // The renderer may have more pixels than the window has points (high-DPI screens).
    const float px = static_cast<float>(x) * static_cast<float>(outputWidth_) / static_cast<float>(windowWidth_);
    const float py = static_cast<float>(y) * static_cast<float>(outputHeight_) / static_cast<float>(windowHeight_);
    return {px, static_cast<float>(outputHeight_) - py};
}

// SDL gives touches as fractions from the top left, so the window size plays no part: (0.25, 0.25)
// on 1600x1200 becomes (400, 900).
engine::Vector2 SdlEventTranslator::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(outputWidth_), (1.0f - y) * static_cast<float>(outputHeight_)};
}

// Returns the lowest number not in use: with fingers 0 and 2 down, the next is 1. The loop ends
// because the touch list is capped at kMaxTouches.
int SdlEventTranslator::FreeTouchId() const {
    // Finger 0 belongs to the mouse while its button is held.
    for (int id = mouseHeld_ ? 1 : 0;; ++id) {
        const bool taken = std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
        if (!taken) return id;
    }
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            TranslateMouse(event, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateTouch(event, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event, out);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event, out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERDEVICEREMOVED:
            TranslateController(event, out);
            break;
        case SDL_TEXTINPUT:
            // The length is bounded by SDL's fixed array, so the read stays inside it even without
            // a NUL.
            AppendText(std::string_view(event.text.text, strnlen(event.text.text, sizeof(event.text.text))), out);
            break;
        case SDL_WINDOWEVENT:
            // The release of a button or finger may go to another window once focus is gone, so
            // held pointers are ended now.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPointers(out);
            if (event.window.event != SDL_WINDOWEVENT_CLOSE) break;
            [[fallthrough]];
        case SDL_QUIT:
            // Closing the last window sends both events; the engine hears it once.
            if (!quitSent_) {
                InputEvent quit;
                quit.type = InputEvent::Type::Quit;
                out.push_back(quit);
                quitSent_ = true;
            }
            break;
        default:
            break;
    }
}

void SdlEventTranslator::TranslateMouse(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Touches arrive as finger events too; their mouse copies would double every press.
    if (event.type == SDL_MOUSEMOTION) {
        // Motion counts only while the left button is held; hovering produces no events.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return;
        // Remembered because a cancel arrives without a position of its own.
        mousePosition_ = FromWindow(event.motion.x, event.motion.y);
        out.push_back(PointerEvent(InputEvent::Type::PointerMove, 0, mousePosition_));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const engine::Vector2 position = FromWindow(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A touch may have taken finger 0 before the mouse was pressed. The press is then ignored,
        // and so is its release, because mouseHeld_ stays false.
        const bool fingerZeroTaken =
            std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.id == 0; });
        if (mouseHeld_ || fingerZeroTaken) return;
        mouseHeld_ = true;
        mousePosition_ = position;
        out.push_back(PointerEvent(InputEvent::Type::PointerDown, 0, position));
    } else if (mouseHeld_) {
        mouseHeld_ = false;
        out.push_back(PointerEvent(InputEvent::Type::PointerUp, 0, position));
    }
}

void SdlEventTranslator::TranslateTouch(const SDL_Event& event, std::vector<InputEvent>& out) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // mouse copies of the mouse events
    const engine::Vector2 position = FromNormalized(finger.x, finger.y);
    // Finger ids are told apart only within one device, so both ids must match.
    const auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.device == finger.touchId && t.finger == finger.fingerId;
    });
    if (event.type == SDL_FINGERDOWN) {
        // A repeated press of a known finger and an eleventh finger are both ignored. Neither is
        // stored, so an ignored finger's later moves and release find no entry.
        if (found != touches_.end() || static_cast<int>(touches_.size()) >= kMaxTouches) return;
        const int id = FreeTouchId();
        touches_.push_back({finger.touchId, finger.fingerId, id, position});
        out.push_back(PointerEvent(InputEvent::Type::PointerDown, id, position));
        return;
    }
    if (found == touches_.end()) return;  // a finger whose press was ignored
    // Kept up to date so that CancelPointers can report where the finger last was.
    found->position = position;
    if (event.type == SDL_FINGERMOTION) {
        out.push_back(PointerEvent(InputEvent::Type::PointerMove, found->id, position));
        return;
    }
    out.push_back(PointerEvent(InputEvent::Type::PointerUp, found->id, position));
    // Erased last, since the event above still reads the id through the iterator. From here the
    // number is free for the next finger.
    touches_.erase(found);
}

void SdlEventTranslator::TranslateKey(const SDL_Event& event, std::vector<InputEvent>& out) const {
    KeyCode key = MapKey(event.key.keysym.sym);
    // The keyboard's paste: Ctrl+V, or Cmd+V on a Mac keyboard.
    if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) key = KeyCode::Paste;
    if (key == KeyCode::None) return;
    // Held backspace keeps deleting; a held back key must not leave several screens at once.
    if (event.key.repeat != 0 && key != KeyCode::Backspace) return;
    InputEvent keyEvent;
    keyEvent.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    keyEvent.key = key;
    out.push_back(keyEvent);
}

void SdlEventTranslator::TranslateWheel(const SDL_Event& event, std::vector<InputEvent>& out) const {
    const SDL_MouseWheelEvent& wheel = event.wheel;
    if (wheel.which == SDL_TOUCH_MOUSEID) return;
    // With natural scrolling SDL negates the values and marks them flipped; multiplying by -1
    // restores the wheel's own direction.
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    InputEvent scroll;
    scroll.type = InputEvent::Type::Scroll;
    scroll.position = FromWindow(wheel.mouseX, wheel.mouseY);
    scroll.scroll = {wheel.preciseX * flip, wheel.preciseY * flip};
    // Purely sideways scrolling is dropped; the x part travels only along with a vertical one.
    if (scroll.scroll.y != 0.0f) out.push_back(scroll);
}

void SdlEventTranslator::TranslateController(const SDL_Event& event, std::vector<InputEvent>& out) {
    // The releases go out without checking what was held, so the receiver has to accept a KeyUp
    // for a key that is not down.
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // What a pad that went away held must not stay held.
        for (const KeyCode key :
             {KeyCode::GamepadLeft, KeyCode::GamepadRight, KeyCode::GamepadStickLeft, KeyCode::GamepadStickRight}) {
            out.push_back(KeyEvent(InputEvent::Type::KeyUp, key));
        }
        // Forgetting the pad lets a later one with the same id start from a centred stick.
        std::erase_if(sticks_, [&](const Stick& s) { return s.pad == event.cdevice.which; });
        return;
    }
    if (event.type != SDL_CONTROLLERAXISMOTION) {
        const KeyCode key = MapControllerButton(event.cbutton.button);
        if (key == KeyCode::None) return;
        out.push_back(KeyEvent(
            event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key));
        return;
    }
    // Only the left stick's horizontal axis steers; other axes are ignored.
    if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
    auto found =
        std::find_if(sticks_.begin(), sticks_.end(), [&](const Stick& s) { return s.pad == event.caxis.which; });
    // A pad gets its entry at its first stick motion, starting with neither side held.
    if (found == sticks_.end()) found = sticks_.insert(sticks_.end(), Stick{event.caxis.which, 0});
    // Pushed past the press line a side holds; it lets go only back inside the release line, so a
    // stick resting near the line does not flicker.
    const int value = event.caxis.value;
    // Between the two lines the old side stays. The values 17000, 12000, 9000 give a press to the
    // right, no change, then a release; 12000 coming from the centre presses nothing.
    int side = found->side;
    if (value <= -kStickPress) {
        side = -1;
    } else if (value >= kStickPress) {
        side = 1;
    } else if (value > -kStickRelease && value < kStickRelease) {
        side = 0;
    }
    if (side == found->side) return;
    // The old side is released before the new one is pressed, so a jump from 17000 to -20000
    // within one event sends right up, then left down, and both sides are not held at once.
    if (found->side != 0) {
        out.push_back(KeyEvent(InputEvent::Type::KeyUp,
                               found->side < 0 ? KeyCode::GamepadStickLeft : KeyCode::GamepadStickRight));
    }
    if (side != 0) {
        out.push_back(
            KeyEvent(InputEvent::Type::KeyDown, side < 0 ? KeyCode::GamepadStickLeft : KeyCode::GamepadStickRight));
    }
    found->side = side;
}

void SdlEventTranslator::AppendText(std::string_view utf8, std::vector<InputEvent>& out) {
    constexpr std::size_t kRoom = std::tuple_size_v<decltype(InputEvent::text)> - 1;  // one byte for the NUL
    while (!utf8.empty()) {
        // CutText returns at least one byte for a non-empty text, so each round makes progress and
        // the loop ends.
        const std::size_t length = CutText(utf8, kRoom).size();
        InputEvent text;
        text.type = InputEvent::Type::TextInput;
        std::memcpy(text.text.data(), utf8.data(), length);
        text.text[length] = '\0';
        out.push_back(text);
        utf8.remove_prefix(length);
    }
}

// Reads the byte just past the limit, which exists because the text is longer than that. For the
// bytes 61 C3 A9 and a limit of 2, that byte is the continuation A9, so the cut moves back to C3
// and only the first byte is returned.
std::string_view SdlEventTranslator::CutText(std::string_view utf8, std::size_t most) {
    if (utf8.size() <= most) return utf8;
    // A cut inside a character moves back to its lead byte.
    std::size_t lead = most;
    while (lead > 0 && (static_cast<unsigned char>(utf8[lead]) & 0xC0) == 0x80) --lead;
    // Reaching 0 means no usable boundary was found, so the text is cut at the limit; an empty
    // result would leave AppendText looping forever.
    return utf8.substr(0, lead > 0 ? lead : most);
}

// The vector stores a copy, so the same object can be changed and appended again as the release.
// No translator state is involved.
void SdlEventTranslator::AppendKeyPress(KeyCode key, std::vector<InputEvent>& out) {
    InputEvent press;
    press.type = InputEvent::Type::KeyDown;
    press.key = key;
    out.push_back(press);
    press.type = InputEvent::Type::KeyUp;
    out.push_back(press);
}

// Uses the last known positions. Afterwards the state is empty, so a late move or release of a
// cancelled pointer yields no event and it is not ended twice.
void SdlEventTranslator::CancelPointers(std::vector<InputEvent>& out) {
    if (mouseHeld_) {
        out.push_back(PointerEvent(InputEvent::Type::PointerCancel, 0, mousePosition_));
        mouseHeld_ = false;
    }
    for (const Touch& touch : touches_)
        out.push_back(PointerEvent(InputEvent::Type::PointerCancel, touch.id, touch.position));
    touches_.clear();
}

}  // namespace backends
