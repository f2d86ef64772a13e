#pragma once

#include <functional>
#include <optional>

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
    engine::Ref<engine::Button> btnBoard;          ///< opens the day's board; shown only where there is one

    /// Fills the popup and stores what retry and home do.
    void SetData(int dist, int dayBest, int yesterdayBest, bool newBest, std::function<void()> replay,
                 std::function<void()> home);
    /// What the board button opens; empty hides the button (no board can be reached).
    void SetBoard(std::function<void()> open);
    /// Bound to the board button.
    void OnBtnClicked_board();

private:
    std::function<void()> openBoard;
    std::optional<float> watchX;  // where the template put the watch, beside the board's button
};

}  // namespace game
