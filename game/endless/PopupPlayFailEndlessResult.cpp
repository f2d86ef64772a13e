/*
 * Writes the run's distance and the earlier record as metre labels and passes replay and home to
 * the base popup; the watch action is kept here, and whether it is empty decides both the button's
 * state and whether a click closes the popup.
 */
#include "game/endless/PopupPlayFailEndlessResult.h"

#include <string>

#include "game/util/MyUtils.h"

namespace game {

namespace {

std::string MetresText(int metres) {
    return "<color=yellow>" + std::to_string(metres) + "</color>M";
}

}  // namespace

void PopupPlayFailEndlessResult::SetData(int dist, int maxDist, std::function<void()> replay,
                                         std::function<void()> home) {
    PopupPlayFail::SetData(std::move(replay), std::move(home));
    if (engine::Text* label = txtDist.Get()) label->text = MetresText(dist);
    if (engine::Text* label = txtMaxDist.Get()) label->text = MetresText(maxDist);
    // Strictly greater, so equalling a record of 120 with 120 shows no effect.
    if (engine::GameObject* fx = objFxNewRecord.Get()) fx->SetActive(dist > maxDist);
}

void PopupPlayFailEndlessResult::SetWatch(std::function<void()> watch) {
    actionWatch = std::move(watch);
    if (engine::Button* btn = btnWatch.Get()) MyUtils::SetBtnActive(*btn, static_cast<bool>(actionWatch));
}

void PopupPlayFailEndlessResult::OnBtnClicked_watch() {
    if (actionWatch) ClosePopup(actionWatch);
}

}  // namespace game
