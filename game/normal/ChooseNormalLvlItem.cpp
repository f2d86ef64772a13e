/*
 * Fills one button of the level list from the stored stars and best times, and starts its level
 * when clicked. SetData rewrites the whole look on each call, because a pooled button may have
 * shown another level before. The click handler relies on the level number SetData left behind.
 */
#include "game/normal/ChooseNormalLvlItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LevelBestTimes.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/look/EffectButtonClick.h"
#include "game/normal/NormalModeController.h"
#include "game/ui/PopupManager.h"

namespace game {

// Levels 1 to 4 give 0, 5 to 8 give 1, 9 to 12 give 2, and 13 starts again: (12 / 4) % 3 = 0. Ids
// below 1 fall back to 0.
size_t ChooseNormalLvlItem::SpriteIndexOf(int id) {
    return id >= 1 ? static_cast<size_t>(((id - 1) / 4) % 3) : 0;
}

void ChooseNormalLvlItem::SetData(int id) {
    lvlId = id;
    gameObject().name = "Level" + std::to_string(id);  // pooled buttons take the name of the level they show
    MyStorage* storage = MyStorage::Instance.Get();
    // A negative count means locked, while 0 is an unlocked level with no stars yet. Without a
    // storage the level shows as locked.
    const int stars = storage != nullptr ? storage->NormalLevelData().GetLvlStar(id) : -1;
    const bool unlocked = stars >= 0;

    if (engine::Button* btn = btnItem.Get()) {
        btn->interactable = unlocked;
        if (auto* effect = btn->gameObject().GetComponent<EffectButtonClick>()) effect->SetInteractable(unlocked);
        if (auto* img = btn->gameObject().GetComponent<engine::Image>()) {
            const size_t index = SpriteIndexOf(id);
            // Fewer than three sprites would be an authoring slip; the list is then used in turn as far as it goes.
            if (!listSprBtn.empty()) img->sprite = listSprBtn[index % listSprBtn.size()];
        }
        btn->RefreshTint();
    }
    if (engine::Image* lock = imgLock.Get()) lock->gameObject().SetActive(!unlocked);
    if (engine::Text* txt = txtLvlId.Get()) {
        txt->gameObject().SetActive(unlocked);
        txt->text = std::to_string(id);
    }
    if (engine::Text* time = txtBestTime.Get()) {
        // Zero stands for no recorded time and hides both the label and its backing.
        const int best = unlocked ? LevelBestTimes::Load().Get(id) : 0;
        time->gameObject().SetActive(best > 0);
        if (engine::GameObject* pill = objBestTime.Get()) pill->SetActive(best > 0);
        time->text = best > 0 ? FormatTicks(best) : std::string();
    }
    engine::GameObject* starsObj = objStars.Get();
    if (starsObj == nullptr) return;
    starsObj->SetActive(unlocked);
    if (!unlocked) return;
    const auto& children = starsObj->Children();
    for (size_t k = 0; k < 3 && k < children.size(); ++k) {
        if (auto* star = children[k]->GetComponent<engine::Image>()) {
            // With 2 stars, children 0 and 1 get the active tint and child 2 the empty one.
            star->color = static_cast<int>(k) < stars ? colorStarActive : colorStarEmpty;
        }
    }
}

void ChooseNormalLvlItem::OnBtnClicked() {
    // Must be set before StartGame, as the normal mode reads it to decide which level to build.
    NormalModeController::SelectedLvl = lvlId;
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
}

}  // namespace game
