/*
 * Runs posted jobs one by one on a single thread, passed over through a queue under one mutex.
 * Stopping raises a flag and wakes the loop, which empties the queue before it returns.
 */
#include "db/DbWorker.h"

namespace engine::db {

#ifdef __EMSCRIPTEN__
DbWorker::DbWorker() = default;
#else
DbWorker::DbWorker() : thread_([this] { Run(); }) {}
#endif

DbWorker::~DbWorker() {
    Stop();
}

bool DbWorker::Post(Job job) {
#ifdef __EMSCRIPTEN__
    if (stopping_) return false;
    job(false);
#else
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
#endif
    return true;
}

void DbWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void DbWorker::Run() {
    for (;;) {
        Job job;
        bool cancelled = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to cancel
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Read under the lock that took the job, so the two agree. The job itself runs
            // unlocked, so posting stays possible meanwhile.
            cancelled = stopping_;
        }
        job(cancelled);
    }
}

}  // namespace engine::db
