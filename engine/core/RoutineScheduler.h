#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

/// Owns the started routines and resumes each once per frame when its wait is over.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler() { DestroyAll(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes a routine for `owner` and runs it at once up to its first wait; 0 when it is empty.
    RoutineId Start(const Component& owner, Routine routine);
    /// Stops one routine.
    void Stop(RoutineId id);
    /// Stops every routine of a component.
    void StopOf(const Component& owner);
    /// Number of routines still running.
    [[nodiscard]] size_t Count() const;
    /// Resumes the routines whose waits are over in this frame.
    void Run(int64_t frame, float deltaTime, float unscaledDeltaTime);
    /// Frees every routine without resuming it.
    void DestroyAll();

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        RoutineId id;
        bool stopped;
        bool running;
    };

    void End(Entry& e);
    void Compact();

    std::vector<Entry> routines_;
    RoutineId nextId_ = 1;
};

}  // namespace engine
