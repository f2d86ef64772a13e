#pragma once

#include "game/ui/PopupBase.h"

namespace game {

/// Stops game time while open; resume or go home.
class PopupPause : public PopupBase {
public:
    void OnShowPopup() override;
    void OnClosePopup() override;
    /// Closes the popup.
    void OnBtnClick_Resume() { ClosePopup(); }
    /// Closes the popup, then leaves the game (with game time running again).
    void OnBtnClick_Home();
};

}  // namespace game
