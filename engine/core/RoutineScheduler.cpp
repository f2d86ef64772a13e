#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

RoutineId RoutineScheduler::Start(const Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = nextId_++;
    const size_t index = routines_.size();
    routines_.push_back({h, &owner, id, false, true});
    h.resume();
    routines_[index].running = false;
    if (h.done()) routines_[index].stopped = true;
    return id;
}

// A stopped routine's frame is freed at once (unless it is the one running), so its locals are
// destroyed while the component they belong to still exists; compaction drops the entry later.
void RoutineScheduler::End(Entry& e) {
    e.stopped = true;
    if (e.running || !e.handle) return;
    Routine::Handle h = std::exchange(e.handle, {});  // not const: older libraries have no const destroy()
    h.destroy();  // may run destructors that start routines, so callers index, not iterate
}

void RoutineScheduler::Stop(RoutineId id) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id == id) End(routines_[i]);
    }
}

void RoutineScheduler::StopOf(const Component& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].owner == &owner) End(routines_[i]);
    }
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Run(int64_t frame, float deltaTime, float unscaledDeltaTime) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped) continue;
        Routine::promise_type& p = routines_[i].handle.promise();
        if (frame <= p.startFrame) continue;
        bool ready = false;
        routines_[i].running = true;  // a predicate that stops its own routine must not free its frame
        switch (p.kind) {
            case Routine::WaitKind::None:
                ready = true;
                break;
            case Routine::WaitKind::Frames:
                ready = frame >= p.targetFrame;
                break;
            case Routine::WaitKind::Seconds:
                p.remaining -= deltaTime;
                ready = p.remaining <= 1e-5f;  // tolerate float drift from summing 1/60 steps
                break;
            case Routine::WaitKind::Realtime:
                p.remaining -= unscaledDeltaTime;
                ready = p.remaining <= 1e-5f;
                break;
            case Routine::WaitKind::Until:
                ready = !p.predicate || p.predicate();
                break;
        }
        routines_[i].running = false;
        if (!ready || routines_[i].stopped) continue;
        Routine::Handle h = routines_[i].handle;
        routines_[i].running = true;
        h.resume();
        routines_[i].running = false;
        if (h.done()) routines_[i].stopped = true;
    }
    Compact();
}

void RoutineScheduler::Compact() {
    for (size_t i = 0; i < routines_.size(); ++i) {
        Entry& e = routines_[i];
        if (e.stopped && !e.running && e.handle) std::exchange(e.handle, {}).destroy();
    }
    std::erase_if(routines_, [](const Entry& e) { return !e.handle; });
}

void RoutineScheduler::DestroyAll() {
    std::vector<Entry> doomed;
    doomed.swap(routines_);
    for (Entry& e : doomed) {
        if (e.handle) e.handle.destroy();
    }
}

}  // namespace engine
