#include "engine/data/Random.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

namespace {

// splitmix64 spreads any seed, including 0 and small integers, over the whole 128-bit state.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

Random& Random::Global() {
    thread_local Random global(ClockSeed());
    return global;
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state; splitmix makes it practically impossible, this makes it certain.
    if (state_ == std::array<uint32_t, 4>{}) state_[0] = 1;
}

bool Random::SetState(const std::array<uint32_t, 4>& state) {
    if (state == std::array<uint32_t, 4>{}) return false;
    state_ = state;
    return true;
}

uint32_t Random::NextUInt() {
    const uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased, and almost never loops.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // 2^24 evenly spaced steps match float precision just below 1; dividing in double lands exactly on 0 and 1.
    constexpr uint32_t kSteps = (1u << 24) - 1u;
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return PointBetween(minInclusive, maxInclusive, Value());
}

float Random::PointBetween(float minInclusive, float maxInclusive, float t) {
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    if (t >= 1.0f) return maxInclusive;
    // Double keeps the span finite even for the widest float bounds; the clamp absorbs the final rounding.
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}

Vector2 Random::InsideUnitCircle() {
    // Rejection from the enclosing square is exactly uniform and needs about 1.27 tries.
    while (true) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrLength() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    // About 1.9 tries on average from the enclosing cube.
    while (true) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
