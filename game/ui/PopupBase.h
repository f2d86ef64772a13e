#pragma once

#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace game {

/// How a popup's content panel scales in and out (real time, so it plays while paused).
struct ScaleAnimCfg {
    float startScale = 0.2f;  ///< factor of the rest scale where opening starts and closing ends
    float timeScale = 0.25f;  ///< duration of each animation, real seconds
    engine::Ease scaleUpEase = engine::Ease::OutBack;   ///< opening: overshoots and settles
    engine::Ease scaleDownEase = engine::Ease::InBack;  ///< closing: swells a little, then shrinks
};

/// Base of every dialog. The manager shows and stacks popups; opening and closing scale the
/// content panel.
class PopupBase : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;  ///< the panel the animations scale; empty = no animation
    ScaleAnimCfg scaleAnimCfg;

    /// Run by the manager when the popup is shown: the opening animation.
    virtual void OnShowPopup();
    /// Run by the manager when the popup is removed from the stack.
    virtual void OnClosePopup() {}

    /// Closes with the animation and no done-callback.
    void ClosePopup() { ClosePopup(nullptr); }
    /// Plays the closing animation, then closes the top popup and runs `actionDoneAnim`. A popup
    /// that has begun closing ignores every further close (and its action) until it is shown again.
    void ClosePopup(std::function<void()> actionDoneAnim);
    /// Closes the top popup at once.
    void ClosePopupImmediate();
    /// The closing animation has begun: the popup's buttons no longer act.
    [[nodiscard]] bool IsClosing() const { return isClosing; }

private:
    [[nodiscard]] engine::Vector3 OriContentScale();

    std::optional<engine::Vector3> oriContentScale;
    bool isClosing = false;
    engine::TweenHandle closeTween;
};

}  // namespace game
