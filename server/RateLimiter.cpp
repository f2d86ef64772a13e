/*
 * Limits each sender with a token bucket that is refilled only when looked at, from the time
 * passed since its last request. Take does the refill and the spending under one mutex, and calls
 * Prune when the map reaches a threshold.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace levelshare {

namespace {

// A caller reads the clock before it gets the mutex, so elapsed can be negative; that counts as
// zero.
double Refilled(double tokens, double perSecond, double capacity, std::chrono::duration<double> elapsed) {
    return std::min(capacity, tokens + std::max(0.0, elapsed.count()) * perSecond);
}

}  // namespace

int RateLimiter::Take(const std::string& sender, Clock::time_point now) {
    if (perMinute_ <= 0) return 0;
    const double capacity = perMinute_;
    const double perSecond = perMinute_ / 60.0;
    const std::lock_guard lock(mutex_);
    if (buckets_.size() >= pruneAt_) Prune(now);
    auto [it, added] = buckets_.try_emplace(sender, Bucket{capacity, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket.tokens, perSecond, capacity, now - bucket.updated);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // With 6 a minute and 0.25 tokens left, 0.75 / 0.1 is 7.5 seconds, answered as 8.
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
}

void RateLimiter::Prune(Clock::time_point now) {
    const double capacity = perMinute_;
    const double perSecond = perMinute_ / 60.0;
    std::erase_if(buckets_, [&](const auto& entry) {
        return Refilled(entry.second.tokens, perSecond, capacity, now - entry.second.updated) >= capacity;
    });
    // Many senders all busy at once: look again only when the map has doubled, so each request stays cheap.
    pruneAt_ = std::max<std::size_t>(4096, buckets_.size() * 2);
}

}  // namespace levelshare
