/*
 * Checks engine::Random for repeatable sequences, exact limits and even distribution. The
 * generators start from fixed seeds, so the statistical checks give the same result on each run
 * instead of failing now and then. Limits are asserted on individual draws inside the loops, while
 * distribution is judged afterwards from counts or sums. The int Range excludes its upper bound,
 * whereas the float Range may return both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Random.h"

namespace {

// The generator comes by reference, so the draws advance the caller's object and a second call
// continues the sequence.
std::vector<uint32_t> Draw(engine::Random& random, int count) {
    std::vector<uint32_t> values(static_cast<size_t>(count));
    for (auto& value : values) value = random.NextUInt();
    return values;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    engine::Random a(42);
    engine::Random b(42);
    const std::vector<uint32_t> first = Draw(a, 1000);
    EXPECT_EQ(first, Draw(b, 1000));

    engine::Random other(43);
    EXPECT_NE(first, Draw(other, 1000));

    // By now a has moved on by 1000 draws, so Seed has to reset the whole state to repeat the
    // sequence from its start.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 1000));

    // Both calls of Global must reach the same generator, or the seed set here would not affect
    // the draws.
    engine::Random::Global().Seed(42);
    EXPECT_EQ(first, Draw(engine::Random::Global(), 1000));
}

TEST(Random, RawBitsAreBalanced) {
    // A wrong shift or rotation in the generator leaves some output bits stuck or skewed.
    engine::Random random(7);
    constexpr int kSamples = 200000;
    std::array<int, 32> ones{};
    for (int i = 0; i < kSamples; ++i) {
        const uint32_t value = random.NextUInt();
        for (int bit = 0; bit < 32; ++bit) ones[static_cast<size_t>(bit)] += static_cast<int>((value >> bit) & 1u);
    }
    for (int bit = 0; bit < 32; ++bit) {
        // About 100000 ones are expected per bit, with 2000 allowed either way. The standard
        // deviation is about 224, so a balanced generator stays far inside.
        EXPECT_NEAR(ones[static_cast<size_t>(bit)], kSamples / 2, kSamples / 100) << "bit " << bit;
    }
}

TEST(Random, IntRangeExcludesTheUpperBoundAndCoversEveryValue) {
    engine::Random random(1);
    constexpr int kSamples = 70000;
    // Range(-3, 4) has the seven results -3 to 3, and adding 3 turns them into the indexes 0 to 6.
    std::array<int, 7> counts{};
    for (int i = 0; i < kSamples; ++i) {
        const int value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        ++counts[static_cast<size_t>(value + 3)];
    }
    // Each value should come up about 10000 times, give or take 1000; a value that was left out
    // would have a count of 0.
    for (const int count : counts) EXPECT_NEAR(count, kSamples / 7, kSamples / 70);

    for (int i = 0; i < 200000; ++i) {
        // The highest possible result is 999998, so each code has six digits without padding.
        const int code = random.Range(100000, 999999);
        ASSERT_GE(code, 100000);
        ASSERT_LT(code, 999999);
        ASSERT_EQ(std::to_string(code).size(), 6u);
    }

    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which does not fit an int. Both signs must turn
        // up, which would fail if the width collapsed.
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(wide, INT_MAX);
        sawNegative |= wide < 0;
        sawPositive |= wide > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, EmptyOrReversedIntRangeReturnsTheMinimum) {
    engine::Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // With the upper bound excluded, a range of width one has the minimum as its single result.
    EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(Random, FloatRangeReachesBothEndsAndStaysInside) {
    engine::Random random(11);
    constexpr int kSamples = 400000;
    // The last pair is reversed on purpose: the float version draws between the two ends in either
    // order, while the int version returns its first argument.
    const std::vector<std::pair<float, float>> ranges = {{0.0f, 1.0f}, {-2.5f, 7.25f}, {0.1f, 0.3f}, {9.0f, 3.0f}};
    for (const auto& [first, second] : ranges) {
        const float lo = std::min(first, second);
        const float hi = std::max(first, second);
        // The two start at the opposite ends, so the first draw replaces them.
        float smallest = hi;
        float largest = lo;
        // Summing 400000 values in a float would lose low digits, so the total is a double.
        double sum = 0.0;
        for (int i = 0; i < kSamples; ++i) {
            const float value = random.Range(first, second);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
            sum += value;
        }
        const float span = hi - lo;
        // For 0 to 1 the tolerance is 0.0001, while 400000 even draws typically come within about
        // 0.0000025 of an end.
        EXPECT_LT(smallest - lo, span * 1e-4f) << lo << ".." << hi;
        EXPECT_LT(hi - largest, span * 1e-4f) << lo << ".." << hi;
        EXPECT_NEAR(sum / kSamples, (lo + hi) / 2.0, span * 0.01) << lo << ".." << hi;
    }
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);

    // The distance between these ends is twice the largest float and would overflow to infinity if
    // computed as a float.
    const float extreme = random.Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isfinite(extreme));
}

TEST(Random, ValueStaysInTheUnitInterval) {
    engine::Random random(5);
    for (int i = 0; i < 200000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, PointsFillTheUnitDiscAndBallUniformly) {
    engine::Random random(9);
    constexpr int kSamples = 100000;
    int discInner = 0;
    int ballInner = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < kSamples; ++i) {
        const engine::Vector2 p = random.InsideUnitCircle();
        ASSERT_LE(p.Length(), 1.0f);
        discInner += p.Length() <= 0.5f ? 1 : 0;
        // A negative x adds 1 and a negative y adds 2, so a point with both negative is counted in
        // quadrant 3.
        ++quadrants[static_cast<size_t>((p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0))];

        const engine::Vector3 q = random.InsideUnitSphere();
        ASSERT_LE(q.Length(), 1.0f);
        ballInner += q.Length() <= 0.5f ? 1 : 0;
    }
    // Uniform in area/volume: a quarter of the disc and an eighth of the ball lie within half the radius.
    EXPECT_NEAR(discInner, kSamples / 4, kSamples / 100);
    // The expected counts are 25000 for the disc and 12500 for the ball. Drawing the radius evenly
    // would put about 50000 points in each inner half.
    EXPECT_NEAR(ballInner, kSamples / 8, kSamples / 100);
    for (const int count : quadrants) EXPECT_NEAR(count, kSamples / 4, kSamples / 100);
}

}  // namespace
