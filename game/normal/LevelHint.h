#pragma once

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace game {

/// A level's hint: shown until the player first steers, then it fades out and switches itself
/// off, so it never hides the top of the level (where the win rope is) for long. Each showing
/// (switching its object on) starts whole again.
class LevelHint : public engine::Component {
public:
    float fadeTime = 0.45f;  ///< seconds of the fade, game time

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    std::vector<std::pair<engine::Ref<engine::Graphic>, float>> authoredAlpha;  // every graphic of the hint
    bool fading = false;
};

}  // namespace game
