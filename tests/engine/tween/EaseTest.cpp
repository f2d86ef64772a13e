/*
 * Pins down the easing curves and their names. The parameterized suite casts the integers from 0
 * up to kEaseCount, exclusive, to Ease and puts each through the same checks: exact ends, no
 * jumps, and a name that leads back to the value. The plain tests then look at single curves, with
 * overshoot and hand-computed points, and at name lookup with odd input. No state is shared
 * between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;

class EveryEase : public ::testing::TestWithParam<int> {
protected:
    [[nodiscard]] Ease Current() const { return static_cast<Ease>(GetParam()); }
};

TEST_P(EveryEase, EndsAreExact) {
    EXPECT_EQ(engine::Evaluate(Current(), 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(Current(), 1.0f), 1.0f);
    // Out-of-range time is clamped to the ends.
    EXPECT_EQ(engine::Evaluate(Current(), -0.5f), 0.0f);
    EXPECT_EQ(engine::Evaluate(Current(), 2.0f), 1.0f);
}

TEST_P(EveryEase, CurveHasNoJumps) {
    // A wrong piece of a piecewise curve (bounce, the halves of in/out) shows up as a jump.
    float previous = engine::Evaluate(Current(), 0.0f);
    // Steps of 0.001 with a limit of 0.05 allow a slope of just under 50, so steep but continuous
    // stretches pass.
    for (int i = 1; i <= 1000; ++i) {
        const float value = engine::Evaluate(Current(), static_cast<float>(i) / 1000.0f);
        EXPECT_LT(std::fabs(value - previous), 0.05f) << engine::EaseName(Current()) << " at " << i;
        previous = value;
    }
}

TEST_P(EveryEase, NameRoundTrips) {
    const std::string_view name = engine::EaseName(Current());
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(engine::EaseFromName(name), Current());
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::Range(0, engine::kEaseCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest builds the test name from this, so an ease name must be
                             // unique and hold just letters, digits or underscores.
                             return std::string(engine::EaseName(static_cast<Ease>(info.param)));
                         });

TEST(Ease, BackOvershootsAndDips) {
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        highest = std::fmax(highest, engine::Evaluate(Ease::OutBack, t));
        lowest = std::fmin(lowest, engine::Evaluate(Ease::InBack, t));
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(lowest, -0.05f);
}

TEST(Ease, KnownMidpoints) {
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    // The first half is 4 * t^3, here 4 * 0.015625.
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InOutSine, 0.5f), 0.5f);
    // The first arc is 7.5625 * t^2, and 2.75^2 = 7.5625, so it touches 1 here.
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
}

TEST(Ease, NamesIgnoreCaseAndRejectUnknown) {
    EXPECT_EQ(engine::EaseFromName("outquad"), Ease::OutQuad);
    EXPECT_EQ(engine::EaseFromName("INOUTBOUNCE"), Ease::InOutBounce);
    EXPECT_FALSE(engine::EaseFromName("OutQuadratic").has_value());
    EXPECT_FALSE(engine::EaseFromName("").has_value());
    EXPECT_TRUE(engine::EaseName(static_cast<Ease>(200)).empty());
}

}  // namespace
