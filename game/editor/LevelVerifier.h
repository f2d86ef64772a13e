#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "game/data/CustomLevelDataItem.h"

namespace game {

/// What a verify of a custom level came to.
struct LevelVerifyResult {
    enum class Outcome {
        Found,       ///< a winning run was found: `proof` holds it
        NotFound,    ///< none within the budget
        Unwinnable,  ///< the search tried every way up the level and none reaches the win rope
        Cancelled,   ///< the player stopped it
        Unplayable,  ///< the level cannot be won as it stands (no win rope, ...): `message` says why
    };
    Outcome outcome = Outcome::NotFound;
    std::string message;  ///< why, for an unplayable level
    std::string proof;    ///< the winning run as a replay's text, when found
};

/// The search behind the editor's Verify. It runs on a worker thread with a copy of the level, stops soon after
/// `cancel` is set and reports the share of its budget used (0 to 1) through `progress`, from the worker.
using LevelVerifier = std::function<LevelVerifyResult(const CustomLevelDataItem& level, const std::atomic<bool>& cancel,
                                                      const std::function<void(float)>& progress)>;

/// The verifier the editor runs, set by the game's start-up (the solver sits above the editor). Empty: Verify
/// says it is not available.
[[nodiscard]] LevelVerifier& RegisteredLevelVerifier();

/// One verify on a worker thread of its own. The main thread starts it, reads its progress and takes its result
/// once done; the worker never touches the caller's level or game. Destroying the job cancels the search and waits
/// for the worker.
class LevelVerifyJob {
public:
    LevelVerifyJob(LevelVerifier verifier, const CustomLevelDataItem& level);
    ~LevelVerifyJob();
    LevelVerifyJob(const LevelVerifyJob&) = delete;
    LevelVerifyJob& operator=(const LevelVerifyJob&) = delete;

    /// Asks the search to stop; Done() follows soon.
    void Cancel() { cancel_ = true; }
    /// 0 to 1: the share of the budget used so far.
    [[nodiscard]] float Progress() const { return progress_.load(std::memory_order_relaxed); }
    /// The worker has finished.
    [[nodiscard]] bool Done() const { return done_.load(std::memory_order_acquire); }
    /// The result, once Done() (the worker is joined first).
    [[nodiscard]] const LevelVerifyResult& Result();
    /// The hash of the blocks that were verified (CustomLevelDataItem::ContentHash).
    [[nodiscard]] uint32_t ContentHash() const { return contentHash_; }

private:
    const uint32_t contentHash_;
    std::atomic<bool> cancel_{false};
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    LevelVerifyResult result_;  // written by the worker before done_, read by the owner after it
    std::thread worker_;
};

}  // namespace game
