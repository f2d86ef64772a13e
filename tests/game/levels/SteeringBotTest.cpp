#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/gameplay/SteeringBot.h"
#include "tests/game/gameplay/PlayerTestScene.h"

namespace {

using game::SteeringBot;
using game::TraceEvent;

/// A body with the game's steering (no gravity, so only the sideways motion plays) and a bot on
/// the scene's two buttons.
struct SteeringBotTest : ::testing::Test, playertest::PlayerScene {
    game::MyPlayer* body = nullptr;
    SteeringBot bot;

    SteeringBotTest() {
        settings.hImpulseVel = 2.5f;
        settings.hAccelerate = 12.0f;
        settings.hMaxVel = 4.5f;
        settings.hDecelerate = 12.0f;
        body = &Spawn();
        engine.Tick();  // the body's first frame
        bot.SetButtons(*left, *right);
        bot.SetBody(body);
    }
    [[nodiscard]] float X() const { return body->transform().Position().x; }
    void SteerFor(float target, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.SteerTowards(target);
            engine.Tick();
        }
    }
    [[nodiscard]] int Presses() const {
        int n = 0;
        for (const TraceEvent& e : bot.Trace()) n += e.down ? 1 : 0;
        return n;
    }
};

TEST_F(SteeringBotTest, ReachesATargetAndComesToRestNearItWithoutDithering) {
    // Near targets take a tap, far ones a held press; the shortest tap (held four frames, as a
    // thumb holds one) slides about 0.65, so the body rests within about 0.4 of the target.
    for (const float target : {2.5f, -3.0f, -2.6f, 0.4f, 0.45f, -0.3f}) {
        SCOPED_TRACE(target);
        const float from = X();
        bot.StartTrace();
        SteerFor(target, 150);
        EXPECT_NEAR(X(), target, 0.42f);
        EXPECT_EQ(body->HVel(), 0.0f);
        EXPECT_EQ(bot.HeldDirection(), 0);
        EXPECT_FALSE(left->GetKey() || right->GetKey());
        EXPECT_LE(Presses(), 2) << "from " << from;
        for (size_t i = 1; i < bot.Trace().size(); ++i) {
            const TraceEvent& lift = bot.Trace()[i];
            if (lift.down) continue;
            const TraceEvent& press = bot.Trace()[i - 1];
            EXPECT_GE(lift.frame - press.frame, SteeringBot::kMinHoldFrames) << "a press is held four frames at least";
        }
    }
}

TEST_F(SteeringBotTest, TurnsAroundByLiftingOneButtonAndPressingTheOtherInTheSameFrame) {
    SteerFor(3.0f, 10);
    ASSERT_EQ(bot.HeldDirection(), 1);
    ASSERT_TRUE(right->GetKey());
    const int frame = bot.NextFrame();
    bot.SteerTowards(-3.0f);
    const std::vector<TraceEvent> expected = {{1, "right", true}, {frame, "right", false}, {frame, "left", true}};
    ASSERT_EQ(bot.Trace().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bot.Trace()[i].frame, expected[i].frame);
        EXPECT_EQ(bot.Trace()[i].button, expected[i].button);
        EXPECT_EQ(bot.Trace()[i].down, expected[i].down);
    }
    engine.Tick();  // the two thumbs' lift and press, through the input queue, in one frame
    EXPECT_FALSE(right->GetKey());
    EXPECT_TRUE(left->GetKey());
    EXPECT_EQ(body->HDir().x, -1.0f);  // the press turned the body at once
}

TEST_F(SteeringBotTest, HoldsEveryPressAMomentAndNeverAlternatesFrameByFrame) {
    // Targets on either side in turn, every frame: a thumb would not follow them.
    for (int i = 0; i < 60; ++i) {
        bot.SteerTowards(i % 2 == 0 ? 3.0f : -3.0f);
        engine.Tick();
    }
    const std::vector<TraceEvent>& trace = bot.Trace();
    ASSERT_FALSE(trace.empty());
    std::map<std::string, int> pressedAt;
    std::map<std::string, int> liftedAt;
    for (const TraceEvent& e : trace) {
        if (e.down) {
            if (liftedAt.count(e.button)) {
                EXPECT_GE(e.frame - liftedAt[e.button], SteeringBot::kMinRepressFrames);
            }
            pressedAt[e.button] = e.frame;
        } else {
            ASSERT_TRUE(pressedAt.count(e.button));
            EXPECT_GE(e.frame - pressedAt[e.button], SteeringBot::kMinHoldFrames) << e.button << " at " << e.frame;
            liftedAt[e.button] = e.frame;
        }
    }
}

TEST_F(SteeringBotTest, CountsFramesFromTheStartOfItsTraceAndReleaseLiftsTheHeldButton) {
    engine.Step(7);
    bot.StartTrace();
    EXPECT_EQ(bot.NextFrame(), 1);
    engine.Step(4);
    bot.SteerTowards(-3.0f);  // before the fifth frame of the trace
    engine.Step(2);
    bot.Release();
    bot.Release();  // nothing held any more: nothing recorded
    ASSERT_EQ(bot.Trace().size(), 2u);
    EXPECT_EQ(bot.Trace()[0].frame, 5);
    EXPECT_EQ(bot.Trace()[0].button, "left");
    EXPECT_TRUE(bot.Trace()[0].down);
    EXPECT_EQ(bot.Trace()[1].frame, 7);
    EXPECT_FALSE(bot.Trace()[1].down);
    engine.Tick();
    EXPECT_FALSE(left->GetKey());
}

TEST_F(SteeringBotTest, LetsGoWhenTheBodyIsGone) {
    SteerFor(3.0f, 5);
    ASSERT_TRUE(right->GetKey());
    body->gameObject().SetActive(false);
    bot.SteerTowards(3.0f);
    engine.Tick();
    EXPECT_FALSE(right->GetKey());
    EXPECT_EQ(bot.HeldDirection(), 0);
    ASSERT_FALSE(bot.Trace().empty());
    EXPECT_FALSE(bot.Trace().back().down);
}

}  // namespace
