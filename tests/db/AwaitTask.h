#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "db/DbTask.h"

namespace test {

/// Polls the task from this thread, as a waiting routine on the main thread would, until it completes (a minute
/// at most, so a hang fails the test instead of stalling it).
template <class T>
const engine::db::DbTask<T>& Await(const engine::db::DbTask<T>& task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsCompleted()) << "the task did not complete within a minute";
    return task;
}

/// Awaits the task and expects success, showing the error otherwise; a copy of the result.
template <class T>
T AwaitResult(const engine::db::DbTask<T>& task) {
    Await(task);
    EXPECT_TRUE(task.IsSucceeded()) << task.Error();
    return task.Result();
}

}  // namespace test
