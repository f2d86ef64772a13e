#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The death shake: jolts an object's local position randomly for a short game-time span and
/// puts it back where it was when the shake began.
class CameraShake : public engine::Component {
public:
    engine::Ref<engine::GameObject> camTransform;  ///< the object shaken (local position)
    float shakeDuration = 0.0f;                    ///< shake length, seconds of game time
    float shakeAmount = 0.0f;                      ///< largest offset, world units

    /// Starts a shake; the first offset is applied at once, in the frame of the call.
    void Shake();

private:
    engine::Routine ShakeRoutine();
};

}  // namespace game
