#include "game/gameplay/SteeringKeys.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/UserInput.h"
#include "game/ui/KeyAction.h"

namespace game {

namespace {

using engine::KeyCode;

// The steering keys; the first half steer left, the second right.
constexpr KeyCode kKeyCodes[] = {KeyCode::LeftArrow,  KeyCode::A, KeyCode::GamepadLeft,  KeyCode::GamepadStickLeft,
                                 KeyCode::RightArrow, KeyCode::D, KeyCode::GamepadRight, KeyCode::GamepadStickRight};

int IndexOf(KeyCode key) {
    for (int i = 0; i < static_cast<int>(std::size(kKeyCodes)); ++i) {
        if (kKeyCodes[i] == key) return i;
    }
    return -1;
}

engine::PointerEventData KeyPointer(int index) {
    engine::PointerEventData data;
    data.pointerId = SteeringKeys::kFirstKeyPointer + index;
    return data;
}

}  // namespace

UserInputButton* SteeringKeys::ButtonOf(int index) const {
    const UserInput* input = steering.Get();
    if (input == nullptr) return nullptr;
    return ActionOfKey(kKeyCodes[index]) == KeyAction::SteerLeft ? input->btnLeft.Get() : input->btnRight.Get();
}

void SteeringKeys::Update() {
    if (idle) {
        // No key down, none let go of or holding a button: only a key's event this frame makes work.
        const auto& events = engine().input().FrameEvents();
        if (std::none_of(events.begin(), events.end(), [](const engine::InputEvent& e) {
                return (e.type == engine::InputEvent::Type::KeyDown || e.type == engine::InputEvent::Type::KeyUp) &&
                       IndexOf(e.key) >= 0;
            })) {
            return;
        }
    }
    for (Key& key : keys) {
        if (key.releaseNext) key.held = key.releaseNext = false;
    }
    for (const engine::InputEvent& e : engine().input().FrameEvents()) {
        if (e.type != engine::InputEvent::Type::KeyDown && e.type != engine::InputEvent::Type::KeyUp) continue;
        const int i = IndexOf(e.key);
        if (i < 0) continue;
        if (e.type == engine::InputEvent::Type::KeyDown) {
            keys[i].held = true;
            keys[i].releaseNext = false;
        } else if (keys[i].held && !keys[i].pressing) {
            keys[i].releaseNext = true;  // pressed and let go between two frames: still one frame's press
        } else {
            keys[i].held = false;
        }
    }
    // No key down and none holding a button: nothing to press or lift (most frames of a touch game).
    if (std::none_of(keys.begin(), keys.end(), [](const Key& k) { return k.held || k.pressing; })) {
        idle = std::none_of(keys.begin(), keys.end(), [](const Key& k) { return k.releaseNext; });
        return;
    }
    for (int i = 0; i < kKeys; ++i) {
        Key& key = keys[i];
        UserInputButton* button = ButtonOf(i);
        const bool shown = button != nullptr && button->gameObject().ActiveInHierarchy();
        // A hidden button has let go of every press (its own OnDisable); it is pressed anew when back.
        if (!shown) key.pressing = false;
        if (key.held && !key.pressing && shown && engine().ui().TakesTapAtCenter(button->gameObject())) {
            button->OnPointerDown(KeyPointer(i));
            key.pressing = true;
        } else if (!key.held && key.pressing) {
            button->OnPointerUp(KeyPointer(i));
            key.pressing = false;
        }
    }
    idle = std::none_of(keys.begin(), keys.end(), [](const Key& k) { return k.held || k.pressing || k.releaseNext; });
}

void SteeringKeys::OnDisable() {
    for (int i = 0; i < kKeys; ++i) {
        if (keys[i].pressing) {
            if (UserInputButton* button = ButtonOf(i)) button->OnPointerUp(KeyPointer(i));
        }
    }
    keys = {};
    idle = true;
}

}  // namespace game
