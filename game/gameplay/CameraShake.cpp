/*
 * Runs a shake as a routine that sets a fresh random offset from the starting position once a
 * frame, then restores that position when the time is spent.
 */
#include "game/gameplay/CameraShake.h"

#include "engine/data/Random.h"

namespace game {

void CameraShake::Shake() {
    StartRoutine(ShakeRoutine());
}

engine::Routine CameraShake::ShakeRoutine() {
    engine::GameObject* target = camTransform.Get();
    if (!target) co_return;
    // A shake started during another one rests at the already shaken position.
    const engine::Vector3 pos = target->transform().LocalPosition();
    float dur = shakeDuration;
    while (dur > 0.0f) {
        // Fetched again after each wait, because the object can be destroyed between frames.
        target = camTransform.Get();
        if (!target) co_return;
        target->transform().SetLocalPosition(pos + engine::Random::Global().InsideUnitSphere() * shakeAmount);
        dur -= engine().DeltaTime();
        co_await engine::WaitFrames{1};
    }
    target = camTransform.Get();
    if (target) target->transform().SetLocalPosition(pos);
}

}  // namespace game
