#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::db {

/// One worker thread running jobs in the order they were posted. The browser build has no threads: there a job
/// runs at once on the thread that posts it, which keeps the tasks' contract (a task may be complete when it is
/// handed back; a waiting routine still sees it only in a later frame).
class DbWorker {
public:
    /// A job; cancelled is true when the worker stops before the job got its turn.
    using Job = std::function<void(bool cancelled)>;

    /// Starts the thread (none in the browser build).
    DbWorker();
    /// Stops the worker (see Stop).
    ~DbWorker();
    DbWorker(const DbWorker&) = delete;
    DbWorker& operator=(const DbWorker&) = delete;

    /// Queues a job; false (and the job is not kept) once the worker is stopping.
    bool Post(Job job);
    /// Lets the running job finish, runs every queued job with cancelled = true on the worker thread, and joins
    /// it. Safe to call twice; must not be called from a job.
    void Stop();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last, so it starts after the members above exist
};

}  // namespace engine::db
