#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupPlayFail.h"

namespace game {

/// Ends an endless run: this run's distance, the record as it stood before the run, a new-record
/// effect when the run beat it, and the replay and home buttons of the fail popup.
class PopupPlayFailEndlessResult : public PopupPlayFail {
public:
    engine::Ref<engine::Text> txtDist;               ///< this run's distance
    engine::Ref<engine::Text> txtMaxDist;            ///< the record before this run
    engine::Ref<engine::GameObject> objFxNewRecord;  ///< shown only when the run beat the record
    engine::Ref<engine::Button> btnWatch;            ///< plays the run back ("Replay")

    /// Fills the popup and stores what replay and home do.
    void SetData(int dist, int maxDist, std::function<void()> replay, std::function<void()> home);
    /// What the watch button does; greyed out when nothing.
    void SetWatch(std::function<void()> watch);
    /// Closes with the animation, then plays the run back; nothing while there is no run to watch.
    void OnBtnClicked_watch();

private:
    std::function<void()> actionWatch;
};

}  // namespace game
