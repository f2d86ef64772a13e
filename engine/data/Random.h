#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// A small, fast, seedable generator (xoshiro128**); the same seed always gives the same sequence.
/// Instances are not shared between threads; each thread has a Global() of its own.
class Random {
public:
    /// A generator started from the given seed.
    explicit Random(uint64_t seed = 0);

    /// The calling thread's shared generator, seeded from the clock at first use unless Seed() is called.
    [[nodiscard]] static Random& Global();

    /// Restarts the sequence from a seed.
    void Seed(uint64_t seed);
    /// The whole state: a generator set to it goes on exactly as this one does.
    [[nodiscard]] std::array<uint32_t, 4> State() const { return state_; }
    /// Sets the whole state; false (and nothing changed) for the all-zero state, which xoshiro never leaves.
    bool SetState(const std::array<uint32_t, 4>& state);
    /// The next raw 32-bit output.
    [[nodiscard]] uint32_t NextUInt();
    /// An integer in [minInclusive, maxExclusive), without modulo bias; minInclusive when maxExclusive <= minInclusive.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends reachable; swapped bounds are treated as [max, min].
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1], both ends reachable.
    [[nodiscard]] float Value();
    /// The point of [minInclusive, maxInclusive] that Range gives for the draw `t` of Value(), so a draw
    /// taken now can be placed in a range known later.
    [[nodiscard]] static float PointBetween(float minInclusive, float maxInclusive, float t);
    /// A point uniformly distributed in the unit disc.
    [[nodiscard]] Vector2 InsideUnitCircle();
    /// A point uniformly distributed in the unit ball.
    [[nodiscard]] Vector3 InsideUnitSphere();

private:
    std::array<uint32_t, 4> state_{};
};

}  // namespace engine
