/*
 * Forwards timeline edits to the tween manager through the handle of the tween that stands for the
 * whole sequence. Appending and joining share Add, while delay, link and completion settings go
 * straight to that tween's handle. Each chaining call returns a copy of the handle, which names
 * the same sequence.
 */
#include "engine/tween/SequenceHandle.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void SequenceHandle::Add(TweenHandle tween, bool join) const {
    // Both must belong to the same live manager; anything else is ignored.
    if (self_.Resolve() == nullptr || tween.manager_ != self_.manager_) return;
    self_.manager_->AddToSequence(self_.id_, tween.id_, join);
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    Add(tween, false);
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    Add(tween, true);
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (self_.Resolve() != nullptr) self_.manager_->AddIntervalToSequence(self_.id_, seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    // Checked before the delayed call is created: Add would ignore it for a stale sequence,
    // leaving a callback tween that belongs to no sequence.
    if (self_.Resolve() == nullptr) return *this;
    // A callback is a zero-length tween, so it takes its place in the timeline like any other
    // step.
    const TweenHandle call = self_.manager_->DelayedCall(0.0f, std::move(callback));
    Add(call, false);
    return *this;
}

SequenceHandle SequenceHandle::SetDelay(float seconds) const {
    self_.SetDelay(seconds);
    return *this;
}

SequenceHandle SequenceHandle::SetRealtime(bool realtime) const {
    self_.SetRealtime(realtime);
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(std::function<void()> callback) const {
    self_.OnComplete(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::SetLink(Ref<GameObject> object) const {
    self_.SetLink(object);
    return *this;
}

}  // namespace engine
