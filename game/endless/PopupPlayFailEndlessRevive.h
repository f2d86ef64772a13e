#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Offers the one revive of an endless run for a rewarded advertisement. The revive button stays
/// greyed out until an advertisement has loaded; the popup has no time limit.
class PopupPlayFailEndlessRevive : public PopupBase {
public:
    engine::Ref<engine::Button> btnRevive;  ///< asks for the rewarded advertisement
    engine::Ref<engine::Text> txtRevive;    ///< its label: "Revive", or why there is no video to watch

    static constexpr const char* kReviveText = "Revive";
    static constexpr const char* kNoVideoText = "No video available";

    /// Stores what the reward and the refusal do, and starts waiting for an advertisement.
    void SetData(std::function<void()> revive, std::function<void()> cancel);
    /// Shows the advertisement: the reward closes the popup and then revives; closing the
    /// advertisement early waits for the next one.
    void OnBtnClick_revive();
    /// Closes the popup, then runs the refusal.
    void OnBtnClick_cancel();

private:
    /// Greys the revive button out until a rewarded advertisement is ready (checked every frame).
    engine::Routine CheckAdsAvailable();
    /// Starts CheckAdsAvailable anew (a no-op once the popup has closed).
    void RestartCheckAdsAvailable();

    std::function<void()> actionRevive;
    std::function<void()> actionCancel;
    engine::RoutineId checkRoutine = 0;
};

}  // namespace game
