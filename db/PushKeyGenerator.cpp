/*
 * Builds each key under one lock from two pieces of remembered state, the last time used and the
 * last random digits. A later clock reading draws fresh digits; otherwise the old ones are counted
 * up, so the remembered time never goes down.
 */
#include "db/PushKeyGenerator.h"

#include <algorithm>
#include <chrono>

namespace engine::db {

namespace {

int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

uint64_t OsSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

PushKeyGenerator::PushKeyGenerator() : PushKeyGenerator(SystemMilliseconds, OsSeed()) {}

PushKeyGenerator::PushKeyGenerator(Clock clock, uint64_t seed) : clock_(std::move(clock)), random_(seed) {}

void PushKeyGenerator::DrawRandomPart() {
    std::uniform_int_distribution<int> digit(0, static_cast<int>(kAlphabet.size()) - 1);
    for (uint8_t& d : randomPart_) d = static_cast<uint8_t>(digit(random_));
}

bool PushKeyGenerator::IncrementRandomPart() {
    for (std::size_t i = kRandomChars; i-- > 0;) {
        // The last digit counts fastest and 63 is the top: digits ending 5, 63 become 6, 0.
        if (randomPart_[i] + 1u < kAlphabet.size()) {
            ++randomPart_[i];
            return true;
        }
        randomPart_[i] = 0;
    }
    return false;
}

std::string PushKeyGenerator::Next() {
    std::lock_guard lock(mutex_);
    int64_t now = std::max<int64_t>(clock_(), 0);
    if (now > lastTime_) {
        DrawRandomPart();
    } else {
        // Same millisecond, or the clock went back: stay after the previous key.
        now = lastTime_;
        if (!IncrementRandomPart()) {
            // Every digit was at the top, so the key borrows the next millisecond, and later calls
            // count on from it until the clock passes it.
            ++now;
            DrawRandomPart();
        }
    }
    lastTime_ = now;

    std::string key(kKeyLength, '-');
    int64_t time = now;
    // Filled from the right, lowest digit first: a time of 65 gives "------00".
    for (std::size_t i = kTimeChars; i-- > 0;) {
        key[i] = kAlphabet[static_cast<std::size_t>(time % 64)];
        time /= 64;
    }
    for (std::size_t i = 0; i < kRandomChars; ++i) key[kTimeChars + i] = kAlphabet[randomPart_[i]];
    return key;
}

}  // namespace engine::db
