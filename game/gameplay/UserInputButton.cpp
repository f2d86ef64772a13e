#include "game/gameplay/UserInputButton.h"

#include <algorithm>

namespace game {

void UserInputButton::OnPointerDown(const engine::PointerEventData& data) {
    if (std::find(pressingPointers.begin(), pressingPointers.end(), data.pointerId) == pressingPointers.end()) {
        pressingPointers.push_back(data.pointerId);
    }
    isPressing = true;
}

void UserInputButton::OnPointerUp(const engine::PointerEventData& data) {
    std::erase(pressingPointers, data.pointerId);
    isPressing = !pressingPointers.empty();
}

void UserInputButton::Update() {
    isDown = isPressing && !prevIsPressing;
    prevIsPressing = isPressing;
}

void UserInputButton::OnDisable() {
    // The controls are hidden while a death is reported; a release arriving meanwhile is not
    // seen by Update, and a stale "was pressing" would swallow the first press after they return.
    isPressing = false;
    isDown = false;
    prevIsPressing = false;
    pressingPointers.clear();
}

}  // namespace game
