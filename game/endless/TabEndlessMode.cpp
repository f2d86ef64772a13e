/*
 * Fills the endless tab's record and daily lines from saved data, and starts either kind of
 * endless run. Both buttons set the shared DailyClimb flag before StartGame, so a value left by an
 * earlier run cannot carry into the new one.
 */
#include "game/endless/TabEndlessMode.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DailyClimbData.h"
#include "game/data/MyStorage.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/ui/PopupManager.h"

namespace game {

void TabEndlessMode::InitContent() {
    const MyStorage* storage = MyStorage::Instance.Get();
    const int record = storage ? storage->GetEndlessRecord() : 0;
    if (engine::Text* label = txtRecord.Get()) {
        label->text = FormatLabel("Record: <color=yellow>{0}</color>m", std::to_string(record));
    }
    if (engine::Text* label = txtDaily.Get()) {
        const DailyClimbDay today = DailyClimbData::Load().Of(TodayText());
        label->text = today.attempts == 0
                          ? std::string("A new course every day")
                          : "Today: <color=yellow>" + std::to_string(today.best) + "</color>m, " +
                                std::to_string(today.attempts) + (today.attempts == 1 ? " try" : " tries");
    }
    // Calling an empty std::function throws, so its presence is tested first; with none set, the
    // button stays hidden and the text keeps its full width.
    const bool board = boardAvailable && boardAvailable();
    if (engine::GameObject* button = objBoard.Get()) button->SetActive(board);
    if (engine::RectTransform* text = rectDailyText.Get()) {
        // Centred on the line, or left of the board's trophy.
        text->SetAnchoredPosition({board ? -kBoardRoom / 2.0f : 0.0f, text->anchoredPosition.y});
        // The width shrinks by twice the shift above. With the board shown, the centre moves 32
        // left and the size delta goes from -40 to -104, so with a centred pivot the left edge
        // stays put and the right one gives up 64.
        text->SetSizeDelta({-kDailyTextInset - (board ? kBoardRoom : 0.0f), text->sizeDelta.y});
    }
}

void TabEndlessMode::OnBtnClicked_play() {
    EndlessModeController::DailyClimb = false;
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
}

void TabEndlessMode::OnBtnClicked_daily() {
    EndlessModeController::DailyClimb = true;
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->ClosePopup();
    GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
}

}  // namespace game
