#pragma once

#include "engine/core/Engine.h"
#include "game/gameplay/IHitPlayer.h"
#include "game/gameplay/IResetBlock.h"

namespace game {

/// A block that starts to fall, spinning, when the player body bounces on it.
class BlockFall : public engine::Component, public IHitPlayer, public IResetBlock {
public:
    float fallStartSpeed = 0.0f;    ///< downward speed at the start of the fall, world units per second
    float fallRotateSpeed = 0.0f;   ///< spin while falling, degrees per second
    float fallAcceleration = 0.0f;  ///< downward acceleration, world units per second squared
    const engine::Template* crumbleEffectPrefab = nullptr;  ///< chips shed where it gives way; may be none

    /// Starts (or restarts, from where it is) the fall.
    void OnHitPlayer() override;
    /// Stops the fall and straightens the block; with `isResetPos` a falling block goes back to
    /// where its current fall began.
    void ResetBlock(bool isResetPos) override;
    /// The resting place: where the current fall began, or the position now when not falling.
    [[nodiscard]] engine::Vector3 StaticPos() const;
    /// Whether the block is falling.
    [[nodiscard]] bool IsFalling() const { return isFalling; }

private:
    void Update() override;

    bool isFalling = false;
    float fallMoveSpeed = 0.0f;  // negative downward
    engine::Vector3 oriPosition;
};

}  // namespace game
