/*
 * Answers key queries from two on-screen buttons, and can put both under one scripted source that
 * each button then asks for its own side.
 */
#include "game/gameplay/UserInput.h"

#include <memory>

namespace game {

const UserInputButton* UserInput::ButtonFor(int keyCode) const {
    if (keyCode == KEY_RIGHT) return btnRight.Get();
    if (keyCode == KEY_LEFT) return btnLeft.Get();
    return nullptr;
}

bool UserInput::GetKeyDown(int keyCode) const {
    const UserInputButton* button = ButtonFor(keyCode);
    return button != nullptr && button->GetKeyDown();
}

bool UserInput::GetKey(int keyCode) const {
    const UserInputButton* button = ButtonFor(keyCode);
    return button != nullptr && button->GetKey();
}

SteerState UserInput::Held() const {
    return SteerOf(GetKey(KEY_LEFT), GetKey(KEY_RIGHT));
}

void UserInput::Drive(std::function<SteerState()> source, SteerState start) {
    // An empty source would throw once a button called it, since the lambdas wrapping it are not
    // empty themselves; it counts as a stop instead.
    if (!source) {
        StopDriving();
        return;
    }
    // Both lambdas share one copy, so any state in the source is common; it runs once per button
    // update and must not advance on each call.
    auto shared = std::make_shared<std::function<SteerState()>>(std::move(source));
    if (UserInputButton* left = btnLeft.Get())
        left->SetDriver([shared] { return HoldsLeft((*shared)()); }, HoldsLeft(start));
    if (UserInputButton* right = btnRight.Get()) {
        right->SetDriver([shared] { return HoldsRight((*shared)()); }, HoldsRight(start));
    }
}

void UserInput::StopDriving() {
    if (UserInputButton* left = btnLeft.Get()) left->SetDriver(nullptr, false);
    if (UserInputButton* right = btnRight.Get()) right->SetDriver(nullptr, false);
}

}  // namespace game
