#include "game/gameplay/UserInput.h"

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

}  // namespace game
