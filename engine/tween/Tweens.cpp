/*
 * Passes each call on to the tween manager of the current engine. The manager is looked up anew
 * per call and nothing is kept here, so a call made with no engine gives back an empty handle or a
 * count of 0 instead of failing.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Callers check for null and do not keep the pointer, since it belongs to the engine that is
// current at this moment.
TweenManager* Manager() {
    Engine* e = Engine::Current();
    return e != nullptr ? &e->tweens() : nullptr;
}

TweenHandle MoveAxes(Ref<GameObject> target, Vector3 to, Axes axes, Space space, float duration) {
    TweenManager* m = Manager();
    return m != nullptr ? m->Move(target, to, axes, space, duration) : TweenHandle{};
}

}  // namespace

TweenHandle Tweens::Move(Ref<GameObject> target, Vector3 world, float duration) {
    return MoveAxes(target, world, Axes::All, Space::World, duration);
}

TweenHandle Tweens::MoveLocal(Ref<GameObject> target, Vector3 local, float duration) {
    return MoveAxes(target, local, Axes::All, Space::Self, duration);
}

TweenHandle Tweens::MoveX(Ref<GameObject> target, float x, float duration, Space space) {
    // The zeros only fill the vector: Axes::X leaves y and z as they are.
    return MoveAxes(target, {x, 0.0f, 0.0f}, Axes::X, space, duration);
}

TweenHandle Tweens::MoveY(Ref<GameObject> target, float y, float duration, Space space) {
    return MoveAxes(target, {0.0f, y, 0.0f}, Axes::Y, space, duration);
}

TweenHandle Tweens::Scale(Ref<GameObject> target, Vector3 scale, float duration) {
    TweenManager* m = Manager();
    return m != nullptr ? m->Scale(target, scale, Axes::All, duration) : TweenHandle{};
}

TweenHandle Tweens::ScaleUniform(Ref<GameObject> target, float scale, float duration) {
    return Scale(target, {scale, scale, scale}, duration);
}

TweenHandle Tweens::Rotate(Ref<GameObject> target, float degrees, float duration) {
    TweenManager* m = Manager();
    return m != nullptr ? m->Rotate(target, degrees, duration) : TweenHandle{};
}

TweenHandle Tweens::Fade(Ref<Component> component, IHasColor* color, float alpha, float duration) {
    TweenManager* m = Manager();
    // The color pointer must be the interface of this same component: the manager stores both but
    // does not check one against the other.
    return m != nullptr ? m->Fade(component, color, alpha, duration) : TweenHandle{};
}

TweenHandle Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    TweenManager* m = Manager();
    // The getter is not called here but when the tween starts, so a value changed during the delay
    // is picked up.
    return m != nullptr ? m->Float(std::move(getter), std::move(setter), to, duration) : TweenHandle{};
}

TweenHandle Tweens::FloatFromTo(float from, float to, std::function<void(float)> setter, float duration) {
    TweenManager* m = Manager();
    return m != nullptr ? m->FloatFromTo(from, to, std::move(setter), duration) : TweenHandle{};
}

SequenceHandle Tweens::CreateSequence() {
    TweenManager* m = Manager();
    // The sequence is already in the manager's update list, so one left empty ends on the next
    // update.
    return m != nullptr ? m->CreateSequence() : SequenceHandle{};
}

TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> action) {
    TweenManager* m = Manager();
    // An empty action is accepted: the tween then only runs out its time.
    return m != nullptr ? m->DelayedCall(seconds, std::move(action)) : TweenHandle{};
}

int Tweens::KillTweensOf(const GameObject& obj) {
    TweenManager* m = Manager();
    return m != nullptr ? m->KillTweensOf(obj) : 0;
}

}  // namespace engine
