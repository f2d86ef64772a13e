/*
 * Runs one level search on a worker thread and hands its result to the owner. Progress and the
 * cancel request cross between the threads as atomics; the result itself is plain data, guarded by
 * the order of writes.
 */
#include "game/editor/LevelVerifier.h"

#include <utility>

namespace game {

LevelVerifier& RegisteredLevelVerifier() {
    thread_local LevelVerifier verifier;  // each thread's game has its own start-up
    return verifier;
}

LevelVerifyJob::LevelVerifyJob(LevelVerifier verifier, const CustomLevelDataItem& level)
    : contentHash_(level.ContentHash()) {
    // The level is captured by value, so the caller may edit or drop its own during the search.
    worker_ = std::thread([this, verifier = std::move(verifier), copy = level] {
        LevelVerifyResult result;
        if (verifier) {
            result = verifier(copy, cancel_, [this](float used) { progress_.store(used, std::memory_order_relaxed); });
        } else {
            result.outcome = LevelVerifyResult::Outcome::Unplayable;
            result.message = "Verifying is not available in this game.";
        }
        result_ = std::move(result);
        // Release pairs with the acquire in Done(): whoever sees true also sees the finished
        // result_.
        done_.store(true, std::memory_order_release);
    });
}

LevelVerifyJob::~LevelVerifyJob() {
    // Cancelling must come before the join, or destruction would wait for the whole search.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

const LevelVerifyResult& LevelVerifyJob::Result() {
    if (worker_.joinable()) worker_.join();
    return result_;
}

}  // namespace game
