#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "game/gameplay/SteerState.h"
#include "game/gameplay/UserInputButton.h"

namespace game {

/// The two steering buttons, asked for by the arrow key codes that name them (no keyboard key
/// is read).
class UserInput : public engine::Component {
public:
    /// The code naming the right steering button.
    static constexpr int KEY_RIGHT = static_cast<int>(engine::KeyCode::RightArrow);
    /// The code naming the left steering button.
    static constexpr int KEY_LEFT = static_cast<int>(engine::KeyCode::LeftArrow);

    engine::Ref<UserInputButton> btnLeft;   ///< the left steering button
    engine::Ref<UserInputButton> btnRight;  ///< the right steering button

    /// The steering service of the loaded scene.
    static inline constinit thread_local engine::Ref<UserInput> Instance;

    /// The named button was pressed this frame (275 right, 276 left, anything else false).
    [[nodiscard]] bool GetKeyDown(int keyCode) const;
    /// The named button is held (275 right, 276 left, anything else false).
    [[nodiscard]] bool GetKey(int keyCode) const;

    /// What the two buttons hold now.
    [[nodiscard]] SteerState Held() const;
    /// While set, both buttons hold what `source` answers at each of their updates and ignore the
    /// fingers (a replay plays through them); `start` is what they held at the update before.
    void Drive(std::function<SteerState()> source, SteerState start);
    /// Hands the buttons back to the fingers, released.
    void StopDriving();

private:
    void Awake() override { Instance = this; }
    [[nodiscard]] const UserInputButton* ButtonFor(int keyCode) const;
};

}  // namespace game
