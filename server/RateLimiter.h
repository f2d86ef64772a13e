#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace levelshare {

/// Requests per minute for each of many senders (an address, a device), as token buckets: a sender may spend a
/// whole minute's worth at once, then one more each 60/perMinute seconds. Thread-safe.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// perMinute 0: no limit.
    explicit RateLimiter(int perMinute = 0) : perMinute_(perMinute) {}
    RateLimiter(const RateLimiter&) = delete;
    RateLimiter& operator=(const RateLimiter&) = delete;

    /// Takes one request of sender: 0 when it may go on, else the whole seconds to wait before the next one will.
    [[nodiscard]] int Take(const std::string& sender, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    /// Forgets the senders whose buckets are full again (they are as good as new), so the map stays small.
    void Prune(Clock::time_point now);

    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t pruneAt_ = 4096;
};

}  // namespace levelshare
