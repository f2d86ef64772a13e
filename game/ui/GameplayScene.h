#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Sits on the root of the gameplay scene's on-screen controls (steering and pause buttons).
class GameplayScene : public engine::Component {
public:
    /// The controls of the loaded gameplay scene.
    static inline constinit thread_local engine::Ref<GameplayScene> Instance;

    /// Shows or hides the on-screen controls.
    void SetGameplayUIActive(bool isActive) { gameObject().SetActive(isActive); }
    /// The pause button: opens the pause popup, which stops game time.
    void OnBtnClicked_pause();

private:
    void Awake() override { Instance = this; }
};

}  // namespace game
