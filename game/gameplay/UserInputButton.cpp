#include "game/gameplay/UserInputButton.h"

namespace game {

void UserInputButton::OnPointerDown(const engine::PointerEventData& /*data*/) {
    isPressing = true;
}

void UserInputButton::OnPointerUp(const engine::PointerEventData& /*data*/) {
    isPressing = false;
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
}

}  // namespace game
