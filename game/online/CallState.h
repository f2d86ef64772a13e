#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "db/DbTask.h"
#include "engine/core/Routine.h"

namespace game {

/// What one database call came to, for a routine of the main thread to wait on (see Watch and Done). The worker thread
/// that completes the task writes it once and then sets isTaskDone; the main thread reads it only after it has seen
/// isTaskDone.
template <class T>
struct CallState {
    std::atomic<bool> isTaskDone{false};
    bool isTaskSuccess = false;
    std::string error;
    std::optional<T> result;
};

/// A fresh per-call state that the task's completion fills in.
template <class T>
std::shared_ptr<CallState<T>> Watch(const engine::db::DbTask<T>& task) {
    auto state = std::make_shared<CallState<T>>();
    if (!task.IsValid()) {
        state->error = "no database task";
        state->isTaskDone.store(true, std::memory_order_release);
        return state;
    }
    task.ContinueWith([state](const engine::db::DbTask<T>& done) {
        // A worker thread: record the outcome, nothing else.
        state->isTaskSuccess = done.IsSucceeded();
        if (state->isTaskSuccess) {
            state->result = done.Result();
        } else {
            state->error = done.Error();
        }
        state->isTaskDone.store(true, std::memory_order_release);
    });
    return state;
}

/// A wait, checked once per frame, for the call's completion.
template <class T>
engine::WaitUntil Done(const std::shared_ptr<CallState<T>>& state) {
    return engine::WaitUntil{[state] { return state->isTaskDone.load(std::memory_order_acquire); }};
}

}  // namespace game
