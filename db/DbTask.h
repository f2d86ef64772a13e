#pragma once

// Tasks of the database clients.
//
// Concurrency contract:
// - A task is completed exactly once, by a worker thread of the client (or at once, on the calling thread, when
//   the call is refused before any work starts, e.g. an invalid path). Its result and error text are written
//   before it is marked complete and never change afterwards.
// - IsCompleted() may be polled from any thread; once it has returned true, Status(), Error() and Result() may be
//   read from that thread. A waiting routine on the main thread does exactly this (see TaskDone below).
// - Handlers given to ContinueWith run on the thread that completes the task, a worker thread, so they must only
//   record the outcome (set an atomic flag, keep a copy of the result, log) and never touch game state; a handler
//   given to a task that is already complete runs at once on the calling thread.
// - Tasks still queued when a client is destroyed complete as Cancelled (their handlers run then).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine::db {

/// Where a task stands.
enum class TaskStatus { Pending, Succeeded, Failed, Cancelled };

/// The result of a task that has nothing to deliver but its success.
struct DbUnit {};

namespace task_detail {

template <class T>
struct TaskState {
    std::atomic<TaskStatus> status{TaskStatus::Pending};
    std::mutex mutex;  // guards handlers and the one-time completion
    std::vector<std::function<void()>> handlers;
    T result{};
    std::string error;
};

}  // namespace task_detail

/// A handle to an asynchronous database operation; copies share the same operation.
template <class T>
class DbTask {
public:
    /// A task that is not attached to any operation (IsValid false).
    DbTask() = default;

    /// Whether the handle refers to an operation.
    [[nodiscard]] bool IsValid() const { return state_ != nullptr; }
    /// Whether the operation has finished, with success, failure or cancellation (acquire: after true, the
    /// result and error may be read).
    [[nodiscard]] bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    /// The current status.
    [[nodiscard]] TaskStatus Status() const {
        return state_ ? state_->status.load(std::memory_order_acquire) : TaskStatus::Pending;
    }
    /// Whether it finished with success.
    [[nodiscard]] bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    /// Whether it failed (the error text says why).
    [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Failed; }
    /// Whether it was cancelled (the client was closed first).
    [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }
    /// Why it failed or was cancelled; empty while pending or after success.
    [[nodiscard]] const std::string& Error() const { return IsCompleted() ? state_->error : Empty<std::string>(); }
    /// What it delivered; a default value unless it succeeded.
    [[nodiscard]] const T& Result() const { return IsSucceeded() ? state_->result : Empty<T>(); }

    /// Runs handler(task) once the task completes, on the completing (worker) thread; at once if already complete.
    void ContinueWith(std::function<void(const DbTask&)> handler) const {
        if (!state_ || !handler) return;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status.load(std::memory_order_relaxed) == TaskStatus::Pending) {
                state_->handlers.push_back([self = *this, handler = std::move(handler)] { handler(self); });
                return;
            }
        }
        handler(*this);
    }

private:
    template <class U>
    friend class DbTaskSource;

    template <class U>
    static const U& Empty() {
        static const U empty{};
        return empty;
    }

    std::shared_ptr<task_detail::TaskState<T>> state_;
};

/// The completing side of a task, held by the client that does the work.
template <class T>
class DbTaskSource {
public:
    DbTaskSource() { task_.state_ = std::make_shared<task_detail::TaskState<T>>(); }

    /// The task handed to the caller.
    [[nodiscard]] const DbTask<T>& Task() const { return task_; }

    /// Completes with a result; later completions are ignored.
    void Succeed(T result) { Complete(TaskStatus::Succeeded, std::move(result), {}); }
    /// Completes with a failure and its reason.
    void Fail(std::string error) { Complete(TaskStatus::Failed, T{}, std::move(error)); }
    /// Completes as cancelled.
    void Cancel(std::string why = "cancelled: the database client was closed") {
        Complete(TaskStatus::Cancelled, T{}, std::move(why));
    }

    /// A task that has already failed (for calls refused before any work starts).
    [[nodiscard]] static DbTask<T> Failed(std::string error) {
        DbTaskSource source;
        source.Fail(std::move(error));
        return source.Task();
    }

private:
    void Complete(TaskStatus status, T result, std::string error) {
        auto& state = *task_.state_;
        std::vector<std::function<void()>> handlers;
        {
            std::lock_guard lock(state.mutex);
            if (state.status.load(std::memory_order_relaxed) != TaskStatus::Pending) return;
            state.result = std::move(result);
            state.error = std::move(error);
            state.status.store(status, std::memory_order_release);
            handlers.swap(state.handlers);
        }
        for (auto& handler : handlers) handler();
    }

    DbTask<T> task_;
};

/// A wait for a routine: co_await TaskDone(task) resumes on the main thread in the first frame after it completed.
template <class T>
[[nodiscard]] WaitUntil TaskDone(DbTask<T> task) {
    return WaitUntil{[task = std::move(task)] { return task.IsCompleted(); }};
}

}  // namespace engine::db
