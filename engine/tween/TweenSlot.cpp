/*
 * Does the work of a single tween, with each step chosen by its kind. The manager asks TargetsGone
 * before every step, calls CaptureStart once when the delay is over, then Apply for each new
 * value, and Reset when the slot is recycled. CaptureStart and Apply use the object and colour
 * unchecked, so they depend on TargetsGone having just returned false.
 */
#include "engine/tween/TweenSlot.h"

namespace engine {

namespace {

// An object marked for destruction (itself or an ancestor) counts as gone: it disappears at the
// end of this frame, so a tween finishing now must not run its callback.
bool IsGone(const Ref<GameObject>& ref) {
    for (const GameObject* o = ref.Get(); o != nullptr; o = o->ParentObject()) {
        if (o->IsDestroyPending()) return true;
    }
    // A null reference skips the loop and counts as gone here.
    return ref.Get() == nullptr;
}

// The final step returns `to` itself, since the formula can round to a value next to it. `k` is
// not clamped, so one above 1 overshoots.
float Blend(float from, float to, float k, bool final) {
    return final ? to : from + (to - from) * k;
}

// Axes not selected keep their current value, read anew each step, so another tween can drive them
// meanwhile. A mask of 3 blends x and y and leaves z.
Vector3 BlendAxes(Vector3 current, Vector3 from, Vector3 to, uint8_t axes, float k, bool final) {
    if (axes & 1u) current.x = Blend(from.x, to.x, k, final);
    if (axes & 2u) current.y = Blend(from.y, to.y, k, final);
    if (axes & 4u) current.z = Blend(from.z, to.z, k, final);
    return current;
}

}  // namespace

bool TweenSlot::TargetsGone() const {
    if (hasLink && IsGone(link)) return true;
    switch (kind) {
        case TweenKind::MoveWorld:
        case TweenKind::MoveLocal:
        case TweenKind::ScaleLocal:
        case TweenKind::RotateLocal:
            return IsGone(object);
        case TweenKind::Fade:
            // The component can go while its object stays, so both are checked.
            return IsGone(object) || component.Get() == nullptr;
        case TweenKind::Float:
        case TweenKind::Call:
        case TweenKind::Sequence:
            return false;
    }
    return false;
}

void TweenSlot::CaptureStart() {
    switch (kind) {
        case TweenKind::MoveWorld:
            fromVector = object->transform().Position();
            break;
        case TweenKind::MoveLocal:
            fromVector = object->transform().LocalPosition();
            break;
        case TweenKind::ScaleLocal:
            fromVector = object->transform().LocalScale();
            break;
        case TweenKind::RotateLocal:
            fromValue = object->transform().LocalRotation();
            // From 350 to 10 degrees the span is +20, so the turn passes through 360 instead of
            // running back.
            span = DeltaAngle(fromValue, toValue);
            break;
        case TweenKind::Fade:
            fromValue = color->GetColor().a;
            break;
        case TweenKind::Float:
            if (!hasFrom) fromValue = getter ? getter() : toValue;
            break;
        case TweenKind::Call:
        case TweenKind::Sequence:
            break;
    }
}

void TweenSlot::Apply(float k, bool final) {
    switch (kind) {
        case TweenKind::MoveWorld: {
            Transform& t = object->transform();
            t.SetPosition(BlendAxes(t.Position(), fromVector, toVector, axes, k, final));
            break;
        }
        case TweenKind::MoveLocal: {
            Transform& t = object->transform();
            t.SetLocalPosition(BlendAxes(t.LocalPosition(), fromVector, toVector, axes, k, final));
            break;
        }
        case TweenKind::ScaleLocal: {
            Transform& t = object->transform();
            t.SetLocalScale(BlendAxes(t.LocalScale(), fromVector, toVector, axes, k, final));
            break;
        }
        case TweenKind::RotateLocal:
            // The last step writes the requested angle, 10 in that case, where the sum would give
            // 370.
            object->transform().SetLocalRotation(final ? toValue : fromValue + span * k);
            break;
        case TweenKind::Fade: {
            // Read anew each step so that changes made to the other channels during the fade
            // survive.
            Color c = color->GetColor();
            c.a = Blend(fromValue, toValue, k, final);
            color->SetColor(c);
            break;
        }
        case TweenKind::Float:
            if (setter) setter(Blend(fromValue, toValue, k, final));
            break;
        case TweenKind::Call:
        case TweenKind::Sequence:
            break;
    }
}

// Leaves `generation` alone: setting it back to 1 could make old handles match a new tween.
void TweenSlot::Reset() {
    state = SlotState::Free;
    kind = TweenKind::Call;
    ease = Ease::OutQuad;
    axes = 7;
    realtime = started = owned = hasFrom = hasLink = false;
    duration = delay = delayLeft = elapsed = 0.0f;
    fromVector = toVector = Vector3{};
    fromValue = toValue = span = 0.0f;
    object.Reset();
    component.Reset();
    color = nullptr;
    link.Reset();
    getter = nullptr;
    setter = nullptr;
    action = nullptr;
    onComplete = nullptr;
    entries.clear();
    placedEntries = 0;
    sequenceEnd = lastAppendStart = 0.0f;
}

}  // namespace engine
