#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

/// The full-screen advertisement of the local ad network, on its own canvas: an opaque backdrop
/// that swallows every press beneath it, an "Advertisement" card and a close button that works
/// at once. A rewarded advertisement counts down in real time ("Reward in 3") and earns its
/// reward when the countdown reaches 0; closing earlier earns nothing. Built closed, when added.
class LocalAdOverlay final : public engine::Component {
public:
    /// Opens the overlay; false (nothing changes) while it is open. `onRewardEarned` runs once
    /// when a rewarded countdown ends, `onClosed` once when the overlay closes; either may be empty.
    bool Open(bool rewarded, float rewardSeconds, std::function<void()> onRewardEarned, std::function<void()> onClosed);
    /// Closes the overlay as its close button does (nothing when it is closed).
    void Close();

    /// Whether it covers the screen.
    [[nodiscard]] bool IsOpen() const { return open_; }
    /// Whether the open rewarded advertisement has earned its reward.
    [[nodiscard]] bool RewardEarned() const { return rewardEarned_; }
    /// The line under the card's text: the countdown, or what the player may do.
    [[nodiscard]] const std::string& Caption() const;
    /// The close button.
    [[nodiscard]] engine::Button* CloseButton() const { return btnClose_.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void RefreshCaption();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::Text> txtCaption_;
    engine::Ref<engine::Button> btnClose_;
    std::function<void()> onRewardEarned_;
    std::function<void()> onClosed_;
    bool open_ = false;
    bool rewarded_ = false;
    bool rewardEarned_ = false;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;  // the whole second the caption shows, so it is rewritten only when it changes
};

}  // namespace game
