#pragma once

#include <functional>

#include "game/ui/PopupBase.h"

namespace game {

/// The end-of-game popup with replay and home; base of the result popups.
class PopupPlayFail : public PopupBase {
public:
    /// Stores what replay and home do.
    void SetData(std::function<void()> replay, std::function<void()> home) {
        actionReplay = std::move(replay);
        actionHome = std::move(home);
    }
    /// Closes with the animation, then replays.
    void OnBtnClick_replay() { ClosePopup(actionReplay); }
    /// Closes with the animation, then goes home.
    void OnBtnClick_home() { ClosePopup(actionHome); }

protected:
    std::function<void()> actionReplay;
    std::function<void()> actionHome;
};

}  // namespace game
