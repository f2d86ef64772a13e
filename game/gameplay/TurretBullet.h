#pragma once

#include "engine/core/Engine.h"
#include "game/gameplay/IHitPlayer.h"

namespace game {

/// A turret bullet from the shared pool: flies straight and goes back to the pool when it
/// leaves the view or touches the player body.
class TurretBullet : public engine::Component, public IHitPlayer {
public:
    float movingSpeed = 0.0f;  ///< flight speed, world units per second

    /// Places the bullet at a world position and gives it its flight direction (unit length).
    void Init(engine::Vector3 pos, engine::Vector3 direction);
    /// Goes back to the pool.
    void OnHitPlayer() override { Despawn(); }
    /// The flight direction in world axes.
    [[nodiscard]] engine::Vector3 Dir() const { return dir; }

private:
    void Update() override;
    void Despawn();

    engine::Vector3 dir;
};

}  // namespace game
