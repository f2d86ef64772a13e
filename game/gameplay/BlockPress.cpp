/*
 * Answers a hit by squashing the picture down and springing it back, as one tween sequence linked
 * to the picture. Each Join runs beside the Append before it, so dip and squash share a time, as
 * do rise and stretch.
 */
#include "game/gameplay/BlockPress.h"

#include "engine/tween/Tweens.h"

namespace game {

void BlockPress::OnHitPlayer() {
    engine::GameObject* look = objLook.Get();
    if (look == nullptr) return;
    const engine::Ref<engine::GameObject> target(look);
    // Height is set to 1 instead of read, since a hit during a dip finds the picture still
    // squashed.
    engine::Tweens::KillTweensOf(*look);
    const engine::Vector3 scale = look->transform().LocalScale();
    const engine::Vector3 rest{scale.x, 1.0f, scale.z};
    engine::Tweens::CreateSequence()
        .SetLink(target)
        .Append(
            engine::Tweens::MoveY(target, -pressDepth, pressTime, engine::Space::Self).SetEase(engine::Ease::OutQuad))
        .Join(engine::Tweens::Scale(target, {rest.x, pressSquash, rest.z}, pressTime).SetEase(engine::Ease::OutQuad))
        .Append(engine::Tweens::MoveY(target, 0.0f, releaseTime, engine::Space::Self).SetEase(engine::Ease::OutBack))
        .Join(engine::Tweens::Scale(target, rest, releaseTime).SetEase(engine::Ease::OutBack));
}

}  // namespace game
