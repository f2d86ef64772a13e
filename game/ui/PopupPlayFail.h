#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The end-of-game popup with replay, home and a watch of the run just ended; base of the result
/// popups. The fail popup itself also says how far the climb got.
class PopupPlayFail : public PopupBase {
public:
    engine::Ref<engine::Button> btnWatch;      ///< plays the run back ("Replay"); greyed while there is none
    engine::Ref<engine::Text> txtClimb;        ///< how far the climb got; may be empty
    engine::Ref<engine::GameObject> objClimb;  ///< what holds that line; hidden while it says nothing

    /// Stores what replay and home do.
    void SetData(std::function<void()> replay, std::function<void()> home);
    /// What the watch button does; greyed out when nothing.
    void SetWatch(std::function<void()> watch);
    /// The line saying how far the climb got (markup: the game's own numbers).
    void SetClimb(const std::string& text);
    /// Closes with the animation, then replays.
    void OnBtnClick_replay() { ClosePopup(actionReplay); }
    /// Closes with the animation, then goes home.
    void OnBtnClick_home() { ClosePopup(actionHome); }
    /// Closes with the animation, then plays the run back; nothing while there is no run to watch.
    void OnBtnClicked_watch();

    /// "You climbed N m", and for a course with a known height to the rope, the share of it.
    [[nodiscard]] static std::string ClimbText(int metres, float ropeHeight);

protected:
    std::function<void()> actionReplay;
    std::function<void()> actionHome;
    std::function<void()> actionWatch;
};

}  // namespace game
