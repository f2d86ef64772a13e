#include "game/endless/TabEndlessMode.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/ui/PopupManager.h"

namespace game {

void TabEndlessMode::InitContent() {
    const MyStorage* storage = MyStorage::Instance.Get();
    const int record = storage ? storage->GetEndlessRecord() : 0;
    if (engine::Text* label = txtRecord.Get()) {
        label->text = FormatLabel("Record: <color=yellow>{0}</color>m", std::to_string(record));
    }
}

void TabEndlessMode::OnBtnClicked_play() {
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
}

}  // namespace game
