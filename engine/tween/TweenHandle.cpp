#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

TweenSlot* TweenHandle::Resolve() const {
    // The manager's registry handle tells a live manager from a destroyed one before touching it.
    if (manager_ == nullptr || !HandleRegistry::IsAlive(managerHandle_)) return nullptr;
    return manager_->Find(id_);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenSlot* s = Resolve()) s->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    TweenSlot* s = Resolve();
    if (s == nullptr || s->started) return *this;
    const float d = seconds > 0.0f ? seconds : 0.0f;
    s->delayLeft += d - s->delay;
    s->delay = d;
    return *this;
}

TweenHandle TweenHandle::SetRealtime(bool realtime) const {
    if (TweenSlot* s = Resolve()) s->realtime = realtime;
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenSlot* s = Resolve()) s->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetLink(Ref<GameObject> object) const {
    if (TweenSlot* s = Resolve()) {
        // A null reference clears the link; a dead one ends the tween at its next step.
        s->hasLink = object.Id() != HandleId{};
        s->link = object;
    }
    return *this;
}

void TweenHandle::Kill() const {
    if (Resolve() != nullptr) manager_->Kill(id_);
}

bool TweenHandle::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenSlot* s = Resolve();
    return s != nullptr && s->started;
}

}  // namespace engine
