#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "game/flow/SceneIdEnum.h"

namespace engine {
class Image;
}

namespace game {

/// The scene loader and screen cover: every scene switch covers the screen, loads, and fades
/// the cover out. Lives on a persistent object, since its fade outlasts the load.
class UILocker : public engine::Component {
public:
    engine::Ref<engine::Image> imgLock;  ///< full-screen cover above all other UI
    float fadeTime = 0.35f;              ///< seconds (game time) the cover takes to fade out

    /// The single scene loader.
    static inline constinit thread_local engine::Ref<UILocker> Instance;

    /// Covers the screen, loads the scene (at the end of this frame) and starts the fade.
    void LoadScene(SceneIdEnum sceneId);
    /// Shows the cover at once.
    void Lock();
    /// Fades the cover out, then hides it.
    void Unlock();
    /// Whether the cover is shown (fully or fading).
    [[nodiscard]] bool IsLocked() const;

private:
    void Awake() override { Instance = this; }

    engine::TweenHandle fade;
};

}  // namespace game
