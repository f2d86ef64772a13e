#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

namespace engine::db {

/// Makes the 20-character keys of new children: 8 characters of milliseconds since 1970 then 12 random ones,
/// from an alphabet in ASCII order, so keys sort by creation time. Within one millisecond (or if the clock
/// steps back) the random part of the previous key is counted up by one, so keys of one generator always
/// sort in the order they were made and never repeat. Safe to call from any thread.
class PushKeyGenerator {
public:
    /// Milliseconds since 1970.
    using Clock = std::function<int64_t()>;

    /// Length of every key.
    static constexpr std::size_t kKeyLength = 20;
    /// The characters of keys, in ascending ASCII order.
    static constexpr std::string_view kAlphabet = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

    /// Reads the system clock and seeds from the operating system's random source (never from the game's seed,
    /// so two players with the same seed still get different keys).
    PushKeyGenerator();
    /// A generator with its own clock and seed, for tests.
    PushKeyGenerator(Clock clock, uint64_t seed);

    /// A new key.
    [[nodiscard]] std::string Next();

private:
    static constexpr std::size_t kTimeChars = 8;
    static constexpr std::size_t kRandomChars = kKeyLength - kTimeChars;

    void DrawRandomPart();
    /// Counts the random part up by one; false when it was all at the top and wrapped to zero.
    bool IncrementRandomPart();

    std::mutex mutex_;
    Clock clock_;
    std::mt19937_64 random_;
    int64_t lastTime_ = -1;
    std::array<uint8_t, kRandomChars> randomPart_{};
};

}  // namespace engine::db
