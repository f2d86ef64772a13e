#pragma once

#include <condition_variable>
#include <mutex>

namespace levelshare {

/// Lets a few replays (proofs, records) play at once on the request threads; the others wait their turn, so a
/// burst of uploads cannot take every core.
class ReplaySlots {
public:
    static constexpr int kAtOnce = 2;  // each plays a whole game

    /// Holds one slot for its lifetime.
    class Hold {
    public:
        explicit Hold(ReplaySlots& slots) : slots_(slots) { slots_.Take(); }
        ~Hold() { slots_.Give(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ReplaySlots& slots_;
    };

    /// The slots every request of the process shares.
    static ReplaySlots& Shared();

private:
    void Take();
    void Give();

    std::mutex mutex_;
    std::condition_variable freed_;
    int busy_ = 0;
};

}  // namespace levelshare
