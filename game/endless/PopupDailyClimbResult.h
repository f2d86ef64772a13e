#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupPlayFail.h"

namespace game {

/// Ends a run of the daily climb: this run's distance, the day's best and yesterday's, a badge when the
/// run set the day's best, and the watch, retry and home buttons.
class PopupDailyClimbResult : public PopupPlayFail {
public:
    engine::Ref<engine::Text> txtDist;             ///< this run's distance
    engine::Ref<engine::Text> txtDayBest;          ///< the day's best, this run counted
    engine::Ref<engine::Text> txtYesterday;        ///< yesterday's best, or a dash when it was not climbed
    engine::Ref<engine::GameObject> objFxNewBest;  ///< shown only when the run set the day's best
    engine::Ref<engine::Button> btnWatch;          ///< plays the run back ("Replay")

    /// Fills the popup and stores what retry and home do.
    void SetData(int dist, int dayBest, int yesterdayBest, bool newBest, std::function<void()> replay,
                 std::function<void()> home);
    /// What the watch button does; greyed out when nothing.
    void SetWatch(std::function<void()> watch);
    /// Closes with the animation, then plays the run back; nothing while there is no run to watch.
    void OnBtnClicked_watch();

private:
    std::function<void()> actionWatch;
};

}  // namespace game
