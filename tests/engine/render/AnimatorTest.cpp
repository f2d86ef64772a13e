/*
 * Drives a small state machine of animation clips through whole engine frames and checks what
 * comes out: the current state, the event counts and the poses written to child objects. The
 * fixture builds an idle and shoot graph, and the tests set triggers, step the engine and read the
 * results back. Triggers and clip time take effect during a tick, so each expectation follows one.
 * Step counts assume sixty ticks to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

/// A turret: an idle loop, and a "shoot" trigger playing a barrel punch that shoots at 0.1 s.
class TurretAnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* barrel = nullptr;
    Animator* animator = nullptr;
    // Raised by the clip event at 0.1 s, so it counts how often the playhead crossed that time.
    int shots = 0;
    int clipEnds = 0;

    // Registers both states before linking them, because a default state, transition or next state
    // that names an unknown state is refused. The ASSERTs stop a test whose graph is incomplete.
    void SetUp() override {
        GameObject& turret = engine.CreateObject("Turret");
        barrel = &engine.CreateObject("Barrel", &turret.transform());
        animator = &turret.AddComponent<Animator>();

        AnimationClip idle("idle", 1.0f, true);
        // Holds the barrel at normal scale while idling, so a leftover punch would show up as a
        // wrong scale.
        idle.AnimateScale("Barrel", {{0.0f, {1, 1, 1}}, {1.0f, {1, 1, 1}}});
        AnimationClip shoot("shoot", 0.3f, false);
        shoot.AnimateScale("Barrel",
                           {{0.0f, {1, 1, 1}}, {0.1f, {1.4f, 0.7f, 1}, engine::Ease::OutQuad}, {0.3f, {1, 1, 1}}});
        shoot.AddEvent(0.1f, [this] { ++shots; });
        shoot.AddEvent(0.3f, [this] { ++clipEnds; });

        ASSERT_TRUE(animator->AddState("idle", std::move(idle)));
        ASSERT_TRUE(animator->AddState("shoot", std::move(shoot)));
        ASSERT_TRUE(animator->SetDefaultState("idle"));
        // The arguments are the source state, the trigger and the target state.
        ASSERT_TRUE(animator->AddTransition("idle", "shoot", "shoot"));
        // The clip does not loop, so this link is what brings the animator back to idle when it
        // ends.
        ASSERT_TRUE(animator->SetNextState("shoot", "idle"));
    }

    /// Ticks until the animator is back in idle (or a limit), returning the widest barrel seen.
    float RunUntilIdle(int limit = 60) {
        // Stays 0 if the animator is already idle on entry, since the loop then never ticks.
        float widest = 0.0f;
        // The default limit of 60 ticks is one second, over three times the 0.3 s clip, so a stuck
        // animator ends the loop and fails the caller's checks instead of hanging.
        for (int i = 0; i < limit && animator->CurrentState() != "idle"; ++i) {
            engine.Tick();
            widest = std::max(widest, barrel->transform().LocalScale().x);
        }
        return widest;
    }
};

TEST_F(TurretAnimatorTest, TriggerPlaysTheClipFiresItsEventOnceAndReturnsToIdle) {
    engine.Step(5);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_EQ(shots, 0);

    animator->SetTrigger("shoot");
    engine.Tick();
    EXPECT_EQ(animator->CurrentState(), "shoot");
    // Taking the transition uses the trigger up; if it stayed set, the turret would shoot again on
    // returning to idle.
    EXPECT_FALSE(animator->IsTriggerSet("shoot"));
    EXPECT_EQ(shots, 0);
    const float widest = RunUntilIdle();
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(clipEnds, 1);  // an event at the very end fires on the frame the clip ends
    // The punch peaks at 1.4 at 0.1 s. The lower bound leaves room for frames that do not land
    // exactly on that key.
    EXPECT_GT(widest, 1.3f);
    EXPECT_EQ(barrel->transform().LocalScale(), (Vector3{1, 1, 1}));

    // Half a second is longer than the shoot clip, so an unwanted replay would have raised the
    // count by now.
    engine.Step(30);
    EXPECT_EQ(shots, 1);
}

TEST_F(TurretAnimatorTest, TriggerWithoutATransitionWaitsUntilOneUsesIt) {
    animator->SetTrigger("shoot");
    engine.Tick();
    animator->SetTrigger("shoot");  // no transition out of "shoot" uses it
    engine.Step(3);
    // Four ticks in, about 0.07 s, the clip is still playing and the second trigger is held rather
    // than dropped.
    EXPECT_TRUE(animator->IsTriggerSet("shoot"));
    RunUntilIdle();
    engine.Tick();  // idle takes the waiting trigger
    EXPECT_EQ(animator->CurrentState(), "shoot");
    RunUntilIdle();
    EXPECT_EQ(shots, 2);

    // A trigger reset before the next tick leaves no trace, while a name that no transition uses
    // is simply remembered.
    animator->SetTrigger("shoot");
    animator->ResetTrigger("shoot");
    animator->SetTrigger("unknown");
    engine.Step(30);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_EQ(shots, 2);
    EXPECT_TRUE(animator->IsTriggerSet("unknown"));
}

TEST_F(TurretAnimatorTest, DisabledAnimatorNeitherAdvancesNorFires) {
    animator->SetTrigger("shoot");
    // Three ticks are about 0.05 s, which is inside the clip but before the event at 0.1 s.
    engine.Step(3);
    const float time = animator->StateTime();
    animator->SetEnabled(false);
    engine.Step(60);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(animator->CurrentState(), "shoot");
    EXPECT_FLOAT_EQ(animator->StateTime(), time);

    // Swaps one reason for not updating for the other: the component is enabled again, but its
    // object is inactive, so the clip must still stand still.
    animator->gameObject().SetActive(false);
    animator->SetEnabled(true);
    engine.Step(60);
    EXPECT_EQ(shots, 0);

    animator->gameObject().SetActive(true);  // resumes where it stopped
    RunUntilIdle();
    EXPECT_EQ(shots, 1);
}

TEST_F(TurretAnimatorTest, BadNamesAreRefused) {
    // A duplicate state name is refused as well, and after all these failed calls the animator is
    // still in its original state.
    EXPECT_FALSE(animator->AddState("idle", AnimationClip("again", 1.0f)));
    EXPECT_FALSE(animator->SetDefaultState("missing"));
    EXPECT_FALSE(animator->AddTransition("idle", "x", "missing"));
    EXPECT_FALSE(animator->SetNextState("missing", "idle"));
    EXPECT_FALSE(animator->Play("missing"));
    EXPECT_EQ(animator->CurrentState(), "idle");
}

TEST(Animator, LoopingEventsFireOncePerPassEvenWhenAFrameWrapsSeveralTimes) {
    Engine engine;
    GameObject& obj = engine.CreateObject("blinker");
    auto& animator = obj.AddComponent<Animator>();
    int blinks = 0;
    AnimationClip loop("blink", 0.1f, true);
    // Placed mid-pass, well away from the wrap point, so rounding at the loop boundary cannot
    // change the count.
    loop.AddEvent(0.05f, [&] { ++blinks; });
    animator.AddState("blink", std::move(loop));
    animator.SetDefaultState("blink");
    engine.Step(60);  // one second: ten passes
    EXPECT_EQ(blinks, 10);
    // 0.3 s over a 0.1 s loop is three passes, so the event must fire three times within one
    // update: 10 + 3 = 13.
    engine.Tick(0.3f);  // a single long frame crosses three passes
    EXPECT_EQ(blinks, 13);
}

TEST(Animator, TracksDrivePositionRotationAndColourAndHoldTheLastPose) {
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& arm = engine.CreateObject("Arm", &root.transform());
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    auto& animator = root.AddComponent<Animator>();
    AnimationClip clip("wave", 1.0f, false);
    // Paths are relative to the animator's object, and the empty path means that object itself,
    // where the sprite sits. The track for a child that does not exist must not stop the others
    // from playing.
    clip.AnimatePosition("Arm", {{0.0f, {0, 0, 0}}, {1.0f, {2, 4, 0}}})
        .AnimateRotation("Arm", {{0.0f, 0.0f}, {1.0f, 90.0f}})
        .AnimateColor("", {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}})
        .AnimateScale("No/Such/Child", {{0.0f, {3, 3, 3}}});
    animator.AddState("wave", std::move(clip));
    animator.SetDefaultState("wave");

    // Half of the one-second clip: position (1, 2), rotation 45 degrees and alpha 0.5, all linear
    // between their two keys.
    engine.Step(30);
    EXPECT_NEAR(arm.transform().LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().LocalPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().LocalRotation(), 45.0f, 1e-2f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-3f);

    // Brings the total to 1.5 s. With no next state the animator stays in "wave", its time stops
    // at the clip length and the last keys remain applied.
    engine.Step(60);
    EXPECT_EQ(animator.CurrentState(), "wave");
    EXPECT_NEAR(arm.transform().LocalPosition().y, 4.0f, 1e-5f);
    EXPECT_NEAR(sprite.color.a, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animator.StateTime(), 1.0f);
}

}  // namespace
