/*
 * Keeps the callbacks for the popup's buttons, passes them to ClosePopup on a press and composes
 * the line about the climb.
 */
#include "game/ui/PopupPlayFail.h"

#include <algorithm>
#include <cmath>

#include "game/util/MyUtils.h"

namespace game {

void PopupPlayFail::SetData(std::function<void()> replay, std::function<void()> home) {
    actionReplay = std::move(replay);
    actionHome = std::move(home);
}

void PopupPlayFail::SetWatch(std::function<void()> watch) {
    actionWatch = std::move(watch);
    if (engine::Button* btn = btnWatch.Get()) MyUtils::SetBtnActive(*btn, static_cast<bool>(actionWatch));
}

void PopupPlayFail::SetClimb(const std::string& text) {
    if (engine::Text* label = txtClimb.Get()) label->text = text;
    if (engine::GameObject* holder = objClimb.Get()) holder->SetActive(!text.empty());
}

void PopupPlayFail::OnBtnClicked_watch() {
    // Without a callback the press is ignored and the popup stays open.
    if (actionWatch) ClosePopup(actionWatch);
}

std::string PopupPlayFail::ClimbText(int metres, float ropeHeight) {
    metres = std::max(metres, 0);
    std::string text = "You climbed <color=yellow>" + std::to_string(metres) + " m</color>";
    // A height of 0 or less leaves the share out. With 50 m of 80 the quotient 62.5 is floored to
    // 62%, and 100 m of 100 is held at 99%.
    if (ropeHeight > 0.0f) {
        // A fall short of the rope never reads as all the way.
        const int share =
            std::clamp(static_cast<int>(std::floor(100.0f * static_cast<float>(metres) / ropeHeight)), 0, 99);
        text += ":\n<color=yellow>" + std::to_string(share) + "%</color> of the way to the rope";
    }
    return text;
}

}  // namespace game
