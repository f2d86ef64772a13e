#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/SequenceHandle.h"
#include "game/look/ShakeObjConfig.h"

namespace game {

/// Shared tween effects. A namespace rather than a class so that the effects that need a
/// screen's pieces (the progress-bar flight in ui/) can join it from their own layer.
namespace MyTween {

/// Shakes `obj`'s local y around its height at the call and brings it back there, one step
/// per ease of `cfg`, in game time. With no eases nothing moves.
engine::SequenceHandle ShakeObjVertical(engine::GameObject& obj, const ShakeObjConfig& cfg);

}  // namespace MyTween

}  // namespace game
