/*
 * Opens the pause popup through the current PopupManager; without one, the click does nothing.
 */
#include "game/ui/GameplayScene.h"

#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"

namespace game {

void GameplayScene::OnBtnClicked_pause() {
    if (PopupManager* manager = PopupManager::Instance.Get()) manager->ShowPopup<PopupPause>();
}

}  // namespace game
