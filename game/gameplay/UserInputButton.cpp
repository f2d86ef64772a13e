#include "game/gameplay/UserInputButton.h"

#include <algorithm>

namespace game {

void UserInputButton::OnPointerDown(const engine::PointerEventData& data) {
    if (driver) return;
    if (std::find(pressingPointers.begin(), pressingPointers.end(), data.pointerId) == pressingPointers.end()) {
        pressingPointers.push_back(data.pointerId);
    }
    isPressing = true;
}

void UserInputButton::OnPointerUp(const engine::PointerEventData& data) {
    if (driver) return;
    std::erase(pressingPointers, data.pointerId);
    isPressing = !pressingPointers.empty();
}

void UserInputButton::SetDriver(std::function<bool()> held, bool wasHeld) {
    driver = std::move(held);
    pressingPointers.clear();
    isDown = false;
    if (driver) {
        // As the fingers would have left it: the next update compares with what was held before.
        isPressing = wasHeld;
        prevIsPressing = wasHeld;
    } else {
        // Fingers that were down while the replay played must press again.
        isPressing = false;
        prevIsPressing = false;
    }
}

void UserInputButton::Update() {
    // A replay sets the state where the fingers' events would have: before the press is compared.
    if (driver) isPressing = driver();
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
