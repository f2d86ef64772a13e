#pragma once

#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/IPooledBlock.h"

namespace game {

/// Carries one block back and forth along a straight rope. The block's travel is the span of its
/// local x in which its ends stay within the rope's ends. A vertical rope moves the block along
/// world y but tests the ends on local x, so its object must be turned a quarter turn
/// counter-clockwise (local x pointing up).
class BlockRope : public engine::Component, public IPooledBlock {
public:
    float movingSpeed = 0.0f;                             ///< speed of the carried block, world units per second
    engine::Ref<engine::SpriteRenderer> ropeSprite;       ///< the rope picture; its drawn width is the rope length
    const engine::Template* movingBlockPrefab = nullptr;  ///< the carried block
    bool isVertical = false;                              ///< moves along world y instead of world x

    /// The carried block (null before the first frame).
    [[nodiscard]] engine::GameObject* MovingBlock() const { return movingBlock.Get(); }
    /// Half the travel: the carried block's local x stays within [-HalfTravel(), HalfTravel()].
    [[nodiscard]] float HalfTravel() const { return (ropeLength - blockLength) / 2.0f; }
    /// +1 or -1, the current direction along the rope.
    [[nodiscard]] float MoveDir() const { return moveDir; }
    /// Draws the carried block's random start point now (as a new rope does at its first frame) and
    /// puts it there, moving the way a new one moves; a rope not yet started takes that point then.
    void OnSpawnedFromPool() override;

private:
    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> movingBlock;
    float ropeLength = 0.0f;
    float blockLength = 0.0f;
    float moveDir = 1.0f;
    std::optional<float> startDraw;  // a start point drawn before the first frame, as a fraction of the travel
};

}  // namespace game
