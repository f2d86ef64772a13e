/*
 * Opening the popup sets the time scale to 0 and closing sets it back to 1, while both buttons
 * pass their follow-up to ClosePopup as a callback.
 */
#include "game/ui/PopupPause.h"

#include "game/flow/GameModeController.h"

namespace game {

namespace {

IGameMode* CurrentMode() {
    const GameModeController* host = GameModeController::Instance.Get();
    return host != nullptr ? host->CurrentModeController() : nullptr;
}

}  // namespace

void PopupPause::OnShowPopup() {
    PopupBase::OnShowPopup();
    const IGameMode* mode = CurrentMode();
    if (engine::GameObject* retry = objRetry.Get()) retry->SetActive(mode != nullptr && mode->CanRetry());
    engine().SetTimeScale(0.0f);
}

void PopupPause::OnClosePopup() {
    engine().SetTimeScale(1.0f);
}

void PopupPause::OnBtnClick_Retry() {
    ClosePopup([] {
        // The mode is looked up and asked again here, since its answer when the popup opened may
        // be out of date.
        if (IGameMode* mode = CurrentMode(); mode != nullptr && mode->CanRetry()) mode->OnRetry();
    });
}

void PopupPause::OnBtnClick_Home() {
    ClosePopup([] { GameModeController::ExitGame(); });
}

}  // namespace game
