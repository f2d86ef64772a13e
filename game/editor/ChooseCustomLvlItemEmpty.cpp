/*
 * Turns a tap into a new level by way of the name popup, whose confirm callback creates the level,
 * closes the popup and starts edit mode.
 */
#include "game/editor/ChooseCustomLvlItemEmpty.h"

#include "game/data/MyStorage.h"
#include "game/editor/EditModeController.h"
#include "game/editor/PopupChangeName.h"
#include "game/flow/GameModeController.h"
#include "game/ui/PopupManager.h"

namespace game {

void ChooseCustomLvlItemEmpty::OnBtnClicked_add() {
    PopupManager* popups = PopupManager::Instance.Get();
    auto* popup = popups != nullptr ? popups->ShowPopup<PopupChangeName>() : nullptr;
    if (popup == nullptr) return;
    popup->SetData(
        "Create new level with name:", "Create", "Enter level name...", "",
        [](const std::string& name) {
            MyStorage* storage = MyStorage::Instance.Get();
            if (storage == nullptr) return;
            // LevelData has to be set before StartGame, because the editor's Start builds its
            // blocks and its undo history from it.
            EditModeController::LevelData = storage->CustomLevelData().AddALevel(name);
            if (PopupManager* manager = PopupManager::Instance.Get()) manager->ClosePopup();
            GameModeController::StartGame(GameMode::EditLevel, NavGameMode::CustomLocal);
        },
        false);
}

}  // namespace game
