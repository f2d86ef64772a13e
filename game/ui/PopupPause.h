#pragma once

#include "game/ui/PopupBase.h"

namespace game {

/// Stops game time while open; resume, retry or go home.
class PopupPause : public PopupBase {
public:
    engine::Ref<engine::GameObject> objRetry;  ///< the retry button, shown while the mode can start over

    void OnShowPopup() override;
    void OnClosePopup() override;
    /// Closes the popup.
    void OnBtnClick_Resume() { ClosePopup(); }
    /// Closes the popup, then leaves the game (with game time running again).
    void OnBtnClick_Home();
    /// Closes the popup, then starts the course again at once (with game time running again).
    void OnBtnClick_Retry();
};

}  // namespace game
