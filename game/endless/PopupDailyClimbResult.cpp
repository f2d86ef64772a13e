#include "game/endless/PopupDailyClimbResult.h"

#include <string>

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
    if (engine::Text* label = txtYesterday.Get()) label->text = yesterdayBest > 0 ? MetresText(yesterdayBest) : "-";
    if (engine::GameObject* fx = objFxNewBest.Get()) fx->SetActive(newBest);
}

void PopupDailyClimbResult::SetWatch(std::function<void()> watch) {
    actionWatch = std::move(watch);
    if (engine::Button* btn = btnWatch.Get()) MyUtils::SetBtnActive(*btn, static_cast<bool>(actionWatch));
}

void PopupDailyClimbResult::OnBtnClicked_watch() {
    if (actionWatch) ClosePopup(actionWatch);
}

}  // namespace game
