#include "game/gameplay/BlockRope.h"

#include "engine/data/Random.h"
#include "game/util/MyUtils.h"

namespace game {

void BlockRope::Start() {
    if (!movingBlockPrefab) return;
    engine::GameObject& block = engine().Instantiate(*movingBlockPrefab, &transform());
    movingBlock = &block;
    if (const engine::SpriteRenderer* rope = ropeSprite.Get()) ropeLength = rope->DrawnSize().x;
    // Measured over its whole tree: a block's picture may sit on a child of its own.
    const engine::Vector2 size = MyUtils::GetSpriteSizeRecursive(block);
    if (size.x > 0.0f || size.y > 0.0f) blockLength = isVertical ? size.y : size.x;
    const float half = HalfTravel();
    // Every rope starts with its block at its own random point of the travel.
    const float t = startDraw ? *startDraw : engine::Random::Global().Value();
    block.transform().SetLocalPosition({engine::Random::PointBetween(-half, half, t), 0.0f, 0.0f});
}

void BlockRope::OnSpawnedFromPool() {
    const float t = engine::Random::Global().Value();
    moveDir = 1.0f;
    engine::GameObject* block = movingBlock.Get();
    if (!block) {
        startDraw = t;  // not started yet: the first frame builds the block there
        return;
    }
    const float half = HalfTravel();
    block->transform().SetLocalPosition({engine::Random::PointBetween(-half, half, t), 0.0f, 0.0f});
}

void BlockRope::Update() {
    engine::GameObject* block = movingBlock.Get();
    if (!block) return;
    const float d = moveDir * movingSpeed * engine().DeltaTime();
    block->transform().Translate(isVertical ? engine::Vector3{0.0f, d, 0.0f} : engine::Vector3{d, 0.0f, 0.0f},
                                 engine::Space::World);
    // A step past an end is not clipped: the block turns back from where it is.
    const float x = block->transform().LocalPosition().x;
    const float half = HalfTravel();
    if (moveDir > 0.0f && x >= half) {
        moveDir = -1.0f;
    } else if (moveDir < 0.0f && x <= -half) {
        moveDir = 1.0f;
    }
}

}  // namespace game
