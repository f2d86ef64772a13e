#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "game/gameplay/IPooledBlock.h"

namespace game {

/// A gun that plays its shooting animation at a fixed interval; the animation calls Shoot() at
/// its firing moment.
class Turret : public engine::Component, public IPooledBlock {
public:
    engine::Ref<engine::GameObject> muzzlePos;  ///< where bullets start; its right axis is the firing direction
    float shootingRate = 1.0f;                  ///< seconds between shots
    engine::Ref<engine::Animator> animator;     ///< plays the shooting animation (trigger "shoot")
    std::string restState = "idle";             ///< the animator's state between shots

    /// Fires one bullet from the shared bullet pool along the muzzle's right axis.
    void Shoot();
    /// A new interval starts, the animation at rest.
    void OnSpawnedFromPool() override;

private:
    void Update() override;

    float timeShoot = 0.0f;  // seconds since the last shot
};

}  // namespace game
