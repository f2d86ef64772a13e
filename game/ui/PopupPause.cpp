/*
 * Stops game time from showing until the manager closes the popup.
 */
#include "game/ui/PopupPause.h"

#include "game/flow/GameModeController.h"

namespace game {

void PopupPause::OnShowPopup() {
    PopupBase::OnShowPopup();
    engine().SetTimeScale(0.0f);
}

void PopupPause::OnClosePopup() {
    engine().SetTimeScale(1.0f);
}

void PopupPause::OnBtnClick_Home() {
    // Passed as the done-callback, so the exit runs after OnClosePopup has restored the time
    // scale.
    ClosePopup([] { GameModeController::ExitGame(); });
}

}  // namespace game
