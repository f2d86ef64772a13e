#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

/// The bar shown while a run is watched again: what plays, the speed buttons (1x, 2x, 4x) and the
/// way out. The mode controller that plays the replay shows it and hides it.
class ReplayWatchBar : public engine::Component {
public:
    engine::Ref<engine::GameObject> objBar;                ///< the bar itself, hidden until a replay plays
    engine::Ref<engine::Text> txtTitle;                    ///< what plays
    std::vector<engine::Ref<engine::Button>> btnSpeeds;    ///< one button per ReplayPlayback::kSpeeds entry
    engine::Ref<engine::GameObject> objHideWhileWatching;  ///< hidden while the bar shows (the pause button)

    /// The bar of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<ReplayWatchBar> Instance;

    /// Shows the bar with a title, the speed chosen and what the speed buttons and the way out do.
    void Show(const std::string& title, int speed, std::function<void(int)> onSpeed, std::function<void()> onExit);
    /// Hides the bar and forgets its actions.
    void Hide();
    /// A speed button: the speed of the watch.
    void OnBtnClicked_speed(int speed);
    /// The way out: stops watching.
    void OnBtnClicked_exit();
    /// The speed shown as chosen.
    [[nodiscard]] int Speed() const { return speed_; }

private:
    void Awake() override;
    void ShowSpeed();

    std::function<void(int)> onSpeed_;
    std::function<void()> onExit_;
    int speed_ = 1;
};

}  // namespace game
