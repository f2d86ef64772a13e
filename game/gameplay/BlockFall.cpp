/*
 * Drops and spins a block once it is hit, remembering where the fall began so that a reset can put
 * it back.
 */
#include "game/gameplay/BlockFall.h"

namespace game {

void BlockFall::OnHitPlayer() {
    // No test of isFalling: a bounce during the fall restarts it from the fallen position.
    oriPosition = transform().Position();
    isFalling = true;
    fallMoveSpeed = -fallStartSpeed;
    if (crumbleEffectPrefab != nullptr) engine().Instantiate(*crumbleEffectPrefab, oriPosition, 0.0f, nullptr);
}

void BlockFall::Update() {
    if (!isFalling) return;
    const float dt = engine().DeltaTime();
    transform().Translate({0.0f, fallMoveSpeed * dt, 0.0f}, engine::Space::World);
    // Speed changes after the move: start speed 2, acceleration 10 and a 0.1 s frame move it 0.2
    // down, then the speed is -3.
    fallMoveSpeed -= fallAcceleration * dt;
    transform().Rotate(fallRotateSpeed * dt);
}

void BlockFall::ResetBlock(bool isResetPos) {
    // Must precede clearing isFalling; oriPosition is only current during a fall.
    if (isResetPos && isFalling) transform().SetPosition(oriPosition);
    transform().SetRotation(0.0f);
    isFalling = false;
    fallMoveSpeed = 0.0f;
}

engine::Vector3 BlockFall::StaticPos() const {
    return isFalling ? oriPosition : transform().Position();
}

}  // namespace game
