#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/SequenceHandle.h"
#include "game/gameplay/ShakeObjConfig.h"

namespace game {

/// Shared tween effects.
class MyTween {
public:
    MyTween() = delete;

    /// Shakes `obj`'s local y around its height at the call and brings it back there, one step
    /// per ease of `cfg`, in game time. With no eases nothing moves.
    static engine::SequenceHandle ShakeObjVertical(engine::GameObject& obj, const ShakeObjConfig& cfg);
};

}  // namespace game
