/*
 * Runs tweens through a live engine frame by frame and checks what they write, when they finish
 * and who gets called back. Time is counted in frames of 1/60 s: Step runs several and Tick runs
 * one, so a one-second tween ends on its 60th frame. Many tests stop one frame short of an end and
 * then tick once, which pins the end to an exact frame. Values along the way are compared with a
 * tolerance, targets mostly with exact equality. The fixture's completion counter shows whether
 * callbacks ran, and handles show whether a tween still lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Space;
using engine::TweenHandle;
using engine::Tweens;
using engine::Vector3;

/// A component with a colour, to fade.
class Tint : public engine::Component, public engine::IHasColor {
public:
    [[nodiscard]] Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    // The channels all differ, so comparing the whole colour after a fade shows which of them was
    // touched. Alpha starts at 1, which puts a linear fade to 0 at 0.5 halfway.
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

// Gives each test a fresh engine and one object at the origin. The engine has to be declared
// before the reference, because members are initialised in declaration order and obj comes out of
// the engine.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& obj = engine.CreateObject("obj");
    int completions = 0;

    // The callback holds a pointer to the fixture, and all callbacks made here share one counter.
    // A test that hands it to several tweens therefore checks their total, not which of them
    // completed.
    std::function<void()> CountCompletion() {
        return [this] { ++completions; };
    }
};

// Frame 30 is half time, where OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way, so y is 0.7 -
// 0.75 * 0.6 = 0.25. Frame 59 must still be short of the target, and frame 60 must land on it
// without any tolerance.
TEST_F(TweenTest, MoveReachesTargetExactlyOnItsLastFrame) {
    // 0.7 -> 0.1: a plain a + (b - a) * 1 misses 0.1 by an ulp, so the last step must write the target.
    obj.transform().SetPosition({2.0f, 0.7f, 0.0f});
    const TweenHandle h = Tweens::MoveY(obj, 0.1f, 1.0f).SetEase(Ease::OutQuad).OnComplete(CountCompletion());
    engine.Step(30);
    EXPECT_NEAR(obj.transform().Position().y, 0.7f - 0.75f * 0.6f, 1e-4f);  // OutQuad at half time
    engine.Step(29);
    EXPECT_GT(obj.transform().Position().y, 0.1f);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    engine.Tick();
    EXPECT_EQ(obj.transform().Position().y, 0.1f);
    EXPECT_EQ(obj.transform().Position().x, 2.0f);  // a single-axis tween leaves the others alone
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // Extra frames after the end would reveal a second callback or a tween that was never removed
    // from the manager.
    engine.Step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

// The 30-frame delay and the 60-frame move add up to 90 frames. At frame 60 half the move is done,
// from the 4 found when the delay ended: 4 + 6 * 0.5 = 7. A start read at creation would give 5
// instead.
TEST_F(TweenTest, DelayIsWaitedAndStartIsReadWhenItEnds) {
    const TweenHandle h = Tweens::MoveY(obj, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Step(29);
    EXPECT_EQ(obj.transform().Position().y, 0.0f);
    // A waiting tween counts as active but not as playing, so the two queries differ only during
    // the delay here.
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    obj.transform().SetPosition({0.0f, 4.0f, 0.0f});  // moved by something else during the delay
    engine.Step(31);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_NEAR(obj.transform().Position().y, 4.0f + 6.0f * (30.0f / 60.0f), 1e-3f);
    engine.Step(29);
    EXPECT_TRUE(h.IsActive());
    engine.Tick();
    EXPECT_EQ(obj.transform().Position().y, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

// With the parent at y 10, a world target of 15 must leave the child at local 5, and a local
// target of 1 must put it at world 11. The object without a parent has equal local and world
// positions, so it checks the three-axis variants.
TEST_F(TweenTest, WorldAndLocalSpaces) {
    GameObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({0.0f, 10.0f, 0.0f});
    GameObject& child = engine.CreateObject("child", &parent.transform());
    Tweens::MoveY(child, 15.0f, 0.5f, Space::World);
    Tweens::MoveLocal(obj, {1.0f, 2.0f, 3.0f}, 0.5f);
    engine.Step(30);
    EXPECT_EQ(child.transform().Position().y, 15.0f);
    EXPECT_EQ(child.transform().LocalPosition().y, 5.0f);
    EXPECT_EQ(obj.transform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));

    Tweens::MoveY(child, 1.0f, 0.5f, Space::Self);
    Tweens::Move(obj, {-1.0f, -2.0f, 0.0f}, 0.5f);
    engine.Step(30);
    EXPECT_EQ(child.transform().LocalPosition().y, 1.0f);
    EXPECT_EQ(child.transform().Position().y, 11.0f);
    EXPECT_EQ(obj.transform().Position(), Vector3(-1.0f, -2.0f, 0.0f));
}

TEST_F(TweenTest, ScaleTweensEndOnTarget) {
    GameObject& other = engine.CreateObject("other");
    Tweens::Scale(obj, {2.0f, 3.0f, 1.0f}, 0.5f).SetEase(Ease::OutBack);
    Tweens::ScaleUniform(other, 0.25f, 0.25f);
    // These 15 frames are the whole quarter second of the uniform scale but only half of the other
    // one, so one is checked at its end and the other in its overshoot.
    engine.Step(15);
    EXPECT_EQ(other.transform().LocalScale(), Vector3(0.25f, 0.25f, 0.25f));
    EXPECT_GT(obj.transform().LocalScale().y, 3.0f);  // OutBack overshoots mid-way
    engine.Step(15);
    EXPECT_EQ(obj.transform().LocalScale(), Vector3(2.0f, 3.0f, 1.0f));
}

// Angles are not wrapped on the way: 350 to 10 passes 360 at half time, not 0. The last step then
// writes the angle as it was asked for. From -90 to 180 the turn runs down through -135, yet ends
// at 180 and not -180. From 0 to 720 there is nothing to turn, so the value stays 0 until the end
// writes 720.
TEST_F(TweenTest, RotateTakesTheShortestWay) {
    struct Case {
        float from, to, turn;
    };
    for (const Case c : {Case{350.0f, 10.0f, 20.0f}, Case{10.0f, 350.0f, -20.0f}, Case{-90.0f, 180.0f, -90.0f},
                         Case{0.0f, 720.0f, 0.0f}}) {
        obj.transform().SetLocalRotation(c.from);
        Tweens::Rotate(obj, c.to, 1.0f).SetEase(Ease::Linear);
        engine.Step(30);
        EXPECT_NEAR(obj.transform().LocalRotation(), c.from + c.turn * 0.5f, 1e-3f) << c.from << " to " << c.to;
        engine.Step(30);
        EXPECT_EQ(obj.transform().LocalRotation(), c.to);
    }
}

// Both tweens last 60 frames, and the time scale drops to zero after 30. The realtime one finishes
// during the pause, while the other keeps its place and needs its remaining 30 frames once the
// scale is back at 1.
TEST_F(TweenTest, GameTimeStopsAtZeroScaleWhileRealtimeRuns) {
    float value = 0.0f;
    Tweens::MoveX(obj, 6.0f, 1.0f).SetEase(Ease::Linear);
    const TweenHandle real = Tweens::FloatFromTo(
                                 0.0f, 1.0f, [&](float v) { value = v; }, 1.0f)
                                 .SetRealtime();
    engine.Step(30);
    engine.SetTimeScale(0.0f);
    const float frozenX = obj.transform().Position().x;
    EXPECT_NEAR(frozenX, 3.0f, 1e-3f);
    engine.Step(30);
    EXPECT_EQ(obj.transform().Position().x, frozenX);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(real.IsActive());
    engine.SetTimeScale(1.0f);
    engine.Step(30);
    EXPECT_EQ(obj.transform().Position().x, 6.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject& parent = engine.CreateObject("parent");
    // The child is never destroyed directly; its tween has to end because its parent goes.
    GameObject& child = engine.CreateObject("child", &parent.transform());
    const TweenHandle a = Tweens::MoveX(obj, 1.0f, 1.0f).OnComplete(CountCompletion());
    const TweenHandle b = Tweens::MoveX(child, 1.0f, 1.0f).OnComplete(CountCompletion());
    engine.Step(30);
    engine.Destroy(obj);
    engine.Tick();
    EXPECT_FALSE(a.IsActive());
    // This brings the child's tween to 30 + 1 + 28 = 59 frames, so the next tick is the one that
    // would complete it. Changing any of these counts moves the destruction off that last frame.
    engine.Step(28);
    // Destroyed in the frame the tween would end: it is only marked then, and still must not call back.
    engine.Destroy(parent);
    engine.Tick();
    EXPECT_FALSE(b.IsActive());
    engine.Step(5);
    EXPECT_EQ(completions, 0);
    a.SetEase(Ease::InBack).SetDelay(1.0f).OnComplete(CountCompletion()).Kill();  // stale: all no-ops
}

// Delayed calls and float tweens have no object of their own, so the link is what ties them to
// one. The owner dies at frame 10, before the calls fall due at frame 30.
TEST_F(TweenTest, LinkedObjectGoneDropsTween) {
    GameObject& owner = engine.CreateObject("owner");
    int calls = 0;
    float value = 0.0f;
    Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(owner);
    const TweenHandle f = Tweens::FloatFromTo(
                              0.0f, 1.0f, [&](float v) { value = v; }, 1.0f)
                              .SetLink(owner);
    Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(obj);
    engine.Step(10);
    engine.Destroy(owner);
    engine.Step(50);
    EXPECT_EQ(calls, 1);  // only the call linked to the surviving object
    EXPECT_FALSE(f.IsActive());
    // The 60 frames run here would have taken the value to 1 had the tween outlived its owner.
    EXPECT_LT(value, 0.5f);
}

// Creating a tween writes nothing, even with no duration. The target and the callback both come
// with the next update.
TEST_F(TweenTest, ZeroDurationEndsAtFirstUpdate) {
    Tweens::MoveX(obj, 3.0f, 0.0f).OnComplete(CountCompletion());
    EXPECT_EQ(obj.transform().Position().x, 0.0f);
    engine.Tick();
    EXPECT_EQ(obj.transform().Position().x, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWithoutCallback) {
    const TweenHandle h = Tweens::MoveX(obj, 5.0f, 1.0f).OnComplete(CountCompletion());
    engine.Step(20);
    h.Kill();
    // Read after the kill and compared after more frames than the move had left, so neither a jump
    // to the target nor further motion would go unnoticed.
    const float x = obj.transform().Position().x;
    engine.Step(60);
    EXPECT_EQ(obj.transform().Position().x, x);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
}

// Three kinds of tween belong to the object: one on its transform, one on a component it carries
// and one merely linked to it. The returned count covers all three, and the other object's move
// still runs to its end.
TEST_F(TweenTest, KillTweensOfObjectKeepsOthers) {
    Tint& tint = obj.AddComponent<Tint>();
    GameObject& other = engine.CreateObject("other");
    Tweens::MoveX(obj, 5.0f, 1.0f).OnComplete(CountCompletion());
    Tweens::Fade(tint, 0.0f, 1.0f).OnComplete(CountCompletion());
    Tweens::FloatFromTo(
        0.0f, 1.0f, [](float) {}, 1.0f)
        .SetLink(obj)
        .OnComplete(CountCompletion());
    const TweenHandle kept = Tweens::MoveX(other, 5.0f, 1.0f);
    engine.Step(10);
    EXPECT_EQ(Tweens::KillTweensOf(obj), 3);
    engine.Step(60);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(other.transform().Position().x, 5.0f);
}

// The fade must write only alpha into the colour as it stands at that moment. Had it kept the
// colour from its start, red would fall back from 0.9 to 0.2.
TEST_F(TweenTest, FadeChangesOnlyAlpha) {
    Tint& tint = obj.AddComponent<Tint>();
    Tweens::Fade(tint, 0.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(30);
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-3f);
    tint.color.r = 0.9f;  // another writer changes the colour meanwhile; the fade keeps it
    engine.Step(30);
    EXPECT_EQ(tint.color, (Color{0.9f, 0.4f, 0.6f, 0.0f}));
}

// The value changes to 3 at frame 10, inside the 30-frame delay. Frame 45 is half of the 30-frame
// tween, so 3 + 1 * 0.5 = 3.5 is expected; a start of 2 read at creation would give 3.
TEST_F(TweenTest, FloatReadsStartFromGetterWhenItStarts) {
    float value = 2.0f;
    Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 4.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Step(10);
    value = 3.0f;
    engine.Step(35);
    EXPECT_NEAR(value, 3.5f, 1e-3f);
    engine.Step(15);
    EXPECT_EQ(value, 4.0f);
}

// Killing the first and third of three calls leaves gaps around a live one. The four new calls
// must still run in the order they were made, whichever slots they get.
TEST_F(TweenTest, UpdatedInCreationOrderAfterSlotReuse) {
    std::vector<int> log;
    const TweenHandle first = Tweens::DelayedCall(5.0f, [] {});
    Tweens::DelayedCall(5.0f, [] {});
    const TweenHandle third = Tweens::DelayedCall(5.0f, [] {});
    first.Kill();
    third.Kill();
    engine.Tick();  // recycles the two killed slots
    // The index is captured by value because the calls run after the loop has ended.
    for (int i = 0; i < 4; ++i) Tweens::DelayedCall(0.0f, [&log, i] { log.push_back(i); });
    engine.Tick();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TweenTest, TweensStartedMidUpdateLeaveTheCallingTweenIntact) {
    // Each setter call and the delayed call below start more tweens than the pool has ever held,
    // while the update is still using the tween that made the call.
    int made = 0, finished = 0;
    // Each batch adds 64 tweens of 6 frames. Comparing with 1 exactly is sound because the last
    // step writes the target itself, so each tween adds one to finished.
    const auto spawn = [&] {
        for (int i = 0; i < 64; ++i, ++made) {
            Tweens::FloatFromTo(
                0.0f, 1.0f, [&](float v) { finished += v == 1.0f ? 1 : 0; }, 0.1f);
        }
    };
    int setterCalls = 0;
    Tweens::FloatFromTo(
        0.0f, 1.0f,
        [&](float) {
            // Limits the setter to three batches. With the one from the delayed call that makes
            // the 4 * 64 expected below.
            if (setterCalls++ < 3) spawn();
        },
        0.05f)
        .OnComplete(CountCompletion());
    Tweens::DelayedCall(0.0f, spawn).OnComplete(CountCompletion());
    engine.Step(20);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(made, 4 * 64);
    EXPECT_EQ(finished, made);  // every tween started mid-update ran to its end
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

// Handles are declared before the lambdas that capture them by reference, because a callback reads
// its handle when it runs, long after the assignment. Creation order matters too: the killer is
// made before its target and so runs first within frame 30.
TEST_F(TweenTest, CallbacksCanCreateAndKillTweens) {
    GameObject& other = engine.CreateObject("other");
    int setterCalls = 0;
    TweenHandle chained;
    const TweenHandle victim = Tweens::DelayedCall(0.5f, [] {});
    // Created after the killer, so it is updated after it within a frame.
    TweenHandle counted;
    Tweens::DelayedCall(0.5f, [&] {
        counted.Kill();
        chained = Tweens::MoveX(other, 6.0f, 1.0f).SetEase(Ease::Linear);
    });
    counted = Tweens::FloatFromTo(
        0.0f, 1.0f, [&](float) { ++setterCalls; }, 1.0f);
    victim.Kill();
    engine.Step(30);
    EXPECT_EQ(setterCalls, 29);  // killed in frame 30 before its own step
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(other.transform().Position().x, 0.0f);  // a tween made during the update waits a frame
    engine.Tick();
    // One frame of a 60-frame linear move to 6 covers 6 / 60 = 0.1.
    EXPECT_NEAR(other.transform().Position().x, 0.1f, 1e-4f);

    // A setter that kills its own tween, and a callback that kills its already-finished one.
    float value = 0.0f;
    TweenHandle self;
    self = Tweens::FloatFromTo(
               0.0f, 1.0f,
               [&](float v) {
                   value = v;
                   // Frame 27 gives 27 / 60 = 0.45, still under the threshold, and frame 28 gives
                   // about 0.467, which triggers the kill.
                   if (v >= 0.46f) self.Kill();
               },
               1.0f)
               .SetEase(Ease::Linear)
               .OnComplete(CountCompletion());
    TweenHandle finisher;
    finisher = Tweens::MoveY(obj, 1.0f, 0.1f).OnComplete([&] {
        finisher.Kill();
        ++completions;
    });
    // Killed by its setter on the final step: the value is written, the callback is not run.
    TweenHandle last;
    last = Tweens::FloatFromTo(
               0.0f, 1.0f,
               [&](float v) {
                   if (v == 1.0f) last.Kill();
               },
               0.5f)
               .OnComplete(CountCompletion());
    engine.Step(90);
    EXPECT_NEAR(value, 28.0f / 60.0f, 1e-4f);  // the first value past the threshold is the last one
    // Only the finisher counts: its callback had already begun when it killed its own handle. The
    // two tweens killed from their setters never call back.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(obj.transform().Position().y, 1.0f);
}

// The realtime call fires on frame 30 of the pause. The other gains nothing from 130 paused frames
// and still needs its full 30 once time runs again.
TEST_F(TweenTest, RealtimeDelayedCallRunsWhilePaused) {
    int real = 0;
    int game = 0;
    engine.SetTimeScale(0.0f);
    Tweens::DelayedCall(0.5f, [&] { ++real; }).SetRealtime();
    Tweens::DelayedCall(0.5f, [&] { ++game; });
    engine.Step(29);
    EXPECT_EQ(real, 0);
    engine.Tick();
    EXPECT_EQ(real, 1);
    engine.Step(100);
    EXPECT_EQ(game, 0);
    engine.SetTimeScale(1.0f);
    engine.Step(30);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

// Does without the fixture, whose engine would outlive the test body. Here the engine dies with
// the inner scope, so the handle can be used after it and a tween can be requested with none
// alive. Empty targets and a missing engine both yield an inactive handle.
TEST(TweenHandleLifetime, StaleAfterEngineIsGoneAndEmptyWithoutTarget) {
    TweenHandle held;
    {
        Engine engine;
        GameObject& obj = engine.CreateObject("obj");
        held = Tweens::MoveX(obj, 1.0f, 1.0f);
        EXPECT_TRUE(held.IsActive());
        EXPECT_FALSE(Tweens::MoveX(engine::Ref<GameObject>(), 1.0f, 1.0f).IsActive());
        EXPECT_FALSE(Tweens::Fade(engine::Ref<engine::Component>(), nullptr, 0.0f, 1.0f).IsActive());
    }
    EXPECT_FALSE(held.IsActive());
    held.SetEase(Ease::Linear).Kill();
    EXPECT_FALSE(Tweens::DelayedCall(1.0f, [] {}).IsActive());  // no engine at all
}

}  // namespace
