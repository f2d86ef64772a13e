#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"

namespace game {

/// A gun that plays its shooting animation at a fixed interval; the animation calls Shoot() at
/// its firing moment.
class Turret : public engine::Component {
public:
    engine::Ref<engine::GameObject> muzzlePos;  ///< where bullets start; its right axis is the firing direction
    float shootingRate = 1.0f;                  ///< seconds between shots
    engine::Ref<engine::Animator> animator;     ///< plays the shooting animation (trigger "shoot")

    /// Fires one bullet from the shared bullet pool along the muzzle's right axis.
    void Shoot();

private:
    void Update() override;

    float timeShoot = 0.0f;  // seconds since the last shot
};

}  // namespace game
