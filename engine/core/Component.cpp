#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy() && !owner_->constructing_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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
