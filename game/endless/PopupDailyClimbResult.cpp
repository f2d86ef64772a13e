/*
 * Fills the daily result labels and decides which buttons are seen. The board action is stored,
 * and whether it is empty settles the board button's visibility, the watch button's place in the
 * row and whether a click does anything.
 */
#include "game/endless/PopupDailyClimbResult.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/util/MyUtils.h"

namespace game {

namespace {

std::string MetresText(int metres) {
    return "<color=yellow>" + std::to_string(metres) + "</color>M";
}

}  // namespace

void PopupDailyClimbResult::SetData(int dist, int dayBest, int yesterdayBest, bool newBest,
                                    std::function<void()> replay, std::function<void()> home) {
    PopupPlayFail::SetData(std::move(replay), std::move(home));
    if (engine::Text* label = txtDist.Get()) label->text = MetresText(dist);
    if (engine::Text* label = txtDayBest.Get()) label->text = MetresText(dayBest);
    // Zero stands for a day without a climb, so it shows a dash and not 0M.
    if (engine::Text* label = txtYesterday.Get()) label->text = yesterdayBest > 0 ? MetresText(yesterdayBest) : "-";
    if (engine::GameObject* fx = objFxNewBest.Get()) fx->SetActive(newBest);
}

void PopupDailyClimbResult::SetBoard(std::function<void()> open) {
    openBoard = std::move(open);
    if (engine::Button* button = btnBoard.Get()) button->gameObject().SetActive(static_cast<bool>(openBoard));
    // The watch shares its row with the board's button, and has it to itself without one.
    engine::RectTransform* watch = btnWatch ? btnWatch->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (watch == nullptr) return;
    // Remembered once, before the first move: after a call without a board the button sits at 0,
    // and reading it again would lose the template's place.
    if (!watchX) watchX = watch->anchoredPosition.x;
    watch->SetAnchoredPosition({openBoard ? *watchX : 0.0f, watch->anchoredPosition.y});
}

void PopupDailyClimbResult::OnBtnClicked_board() {
    if (openBoard) openBoard();
}

}  // namespace game
