/*
 * Counts the busy slots under a mutex; Take blocks until one is free, and Give wakes one waiter
 * after unlocking.
 */
#include "server/ReplaySlots.h"

namespace levelshare {

ReplaySlots& ReplaySlots::Shared() {
    static ReplaySlots slots;
    return slots;
}

void ReplaySlots::Take() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return busy_ < kAtOnce; });
    ++busy_;
}

void ReplaySlots::Give() {
    {
        const std::lock_guard lock(mutex_);
        --busy_;
    }
    freed_.notify_one();
}

}  // namespace levelshare
