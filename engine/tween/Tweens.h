#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/IHasColor.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

/// Short calls for game code, working on the current engine's tween manager. Each returns a
/// handle that is already playing; set its ease, delay, clock and callback on the same line.
/// With no engine, or a target that is already gone, the handle is empty and does nothing.
class Tweens {
public:
    Tweens() = delete;

    /// Moves to a world position.
    static TweenHandle Move(Ref<GameObject> target, Vector3 world, float duration);
    /// Moves to a position relative to the parent.
    static TweenHandle MoveLocal(Ref<GameObject> target, Vector3 local, float duration);
    /// Moves only x, in world (Space::World) or local (Space::Self) coordinates.
    static TweenHandle MoveX(Ref<GameObject> target, float x, float duration, Space space = Space::World);
    /// Moves only y, in world (Space::World) or local (Space::Self) coordinates.
    static TweenHandle MoveY(Ref<GameObject> target, float y, float duration, Space space = Space::World);
    /// Tweens the local scale.
    static TweenHandle Scale(Ref<GameObject> target, Vector3 scale, float duration);
    /// Tweens the local scale to the same value on every axis.
    static TweenHandle ScaleUniform(Ref<GameObject> target, float scale, float duration);
    /// Turns the local rotation to `degrees` about z, the shortest way.
    static TweenHandle Rotate(Ref<GameObject> target, float degrees, float duration);
    /// Fades the alpha of a component through its colour interface.
    static TweenHandle Fade(Ref<Component> component, IHasColor* color, float alpha, float duration);
    /// Fades the alpha of a component that has a colour.
    template <class T>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<IHasColor, T>
    static TweenHandle Fade(T& component, float alpha, float duration) {
        return Fade(Ref<Component>(&component), static_cast<IHasColor*>(&component), alpha, duration);
    }
    /// Tweens any value: read by `getter` when the tween starts, written through `setter`.
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                             float duration);
    /// Tweens any value from a given start through `setter`.
    static TweenHandle FloatFromTo(float from, float to, std::function<void(float)> setter, float duration);
    /// An empty sequence, already playing; fill it before the next frame's tweens run.
    static SequenceHandle CreateSequence();
    /// Calls `action` after `seconds` of game time (SetRealtime for real time, SetLink to drop it
    /// when an object is gone).
    static TweenHandle DelayedCall(float seconds, std::function<void()> action);
    /// Kills, without callbacks, every tween of `obj` or linked to it; returns how many.
    static int KillTweensOf(const GameObject& obj);
};

}  // namespace engine
