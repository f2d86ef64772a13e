#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

uint32_t NextComponentClassIndex() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component() {
    // Normally the owner's destruction has unlisted it already; this covers one freed without that.
    if (inUpdateList_ && owner_ != nullptr) owner_->engine().updates_.Remove(*this);
}

void Component::Update() {
    // Only a class without an Update of its own gets here: the engine stops calling its kind, and
    // this one leaves the list now, so the frame's loop need not ask after every call.
    if (class_ != nullptr) class_->updateIsEmpty.store(true, std::memory_order_relaxed);
    if (inUpdateList_ && owner_ != nullptr) owner_->engine().updates_.Remove(*this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->engine().RefreshUpdateListing(*this);
    if (owner_->constructing_ || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        owner_->engine().EnableComponent(*this);
    } else {
        owner_->engine().DisableComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return owner_->engine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    owner_->engine().StopRoutine(id);
}

void Component::StopAllRoutines() {
    owner_->engine().StopRoutinesOf(*this);
}

}  // namespace engine
