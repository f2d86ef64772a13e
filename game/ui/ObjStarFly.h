#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace game {

/// The pooled star of the level-pass popup: placed on its slot, it flies in from below while it
/// grows and turns upright, then lands with a sound and a small burst.
class ObjStarFly : public engine::Component {
public:
    engine::Ref<engine::GameObject> objStar;          ///< the star picture that moves, scales and turns
    engine::Ref<engine::GameObject> objFxExplode;     ///< the burst, switched on when the star lands
    float fxDuration = 0.5f;                          ///< flight duration, seconds
    engine::Ease easeMove = engine::Ease::OutQuad;    ///< ease of the flight
    engine::Ease easeScale = engine::Ease::OutBack;   ///< ease of the growth to full size
    engine::Ease easeRotate = engine::Ease::OutQuad;  ///< ease of the turn upright
    engine::Vector2 startPosition{0.0f, 0.0f};  ///< horizontal step and vertical drop of the launch point, local units
    float startScale = 1.0f;                    ///< uniform scale at launch
    float startRotation = 0.0f;                 ///< rotation at launch, degrees

    /// Starts the flight of star `starIdx` (0, 1 or 2) into the slot the star stands on: the first
    /// comes from the lower left, the second from below, the third from the lower right.
    void PlayFx(int starIdx);

private:
    void Land(int starIdx);
};

}  // namespace game
