/*
 * Checks when engine-driven coroutines resume and when they are torn down. Small routines wait on
 * frames, game time, real time or a predicate and write what they saw through pointers into the
 * test, which steps the engine by an exact number of frames. Teardown is observed through a local
 * variable whose destructor reports to a probe. The fixture supplies a fresh engine and a host
 * component that owns the routines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Routine;
using engine::WaitFrames;
using engine::WaitRealtime;
using engine::WaitSeconds;
using engine::WaitUntil;

/// Something for routines to belong to.
class Host : public engine::Component {};

/// Starts a routine from its Update on a chosen frame, to test waits begun inside a frame.
class StartsInUpdate : public engine::Component {
public:
    // Takes a factory, so the routine is created in the chosen frame and not when the component is
    // added.
    StartsInUpdate(int64_t frame, std::function<Routine()> make) : frame_(frame), make_(std::move(make)) {}

private:
    void Update() override {
        // Testing for equality starts the routine once, as the frame count moves past this value
        // afterwards.
        if (engine().FrameCount() == frame_) StartRoutine(make_());
    }
    int64_t frame_;
    std::function<Routine()> make_;
};

// Records the frame in which the wait ended.
template <class Wait>
Routine ResumeAfter(Wait wait, int64_t* resumedAt) {
    // The wait arrives by value and so lives in the coroutine's frame for as long as the routine
    // is suspended.
    co_await std::move(wait);
    const Engine* engine = Engine::Current();
    // The fatal gtest macros contain a plain return, which a coroutine may not have, so the
    // failure is recorded and the routine leaves with co_return.
    if (engine == nullptr) {
        ADD_FAILURE() << "a routine resumed outside an engine's frame";
        co_return;
    }
    *resumedAt = engine->FrameCount();
}

// Tells when the routine's frame was torn down and whether its owner still existed then.
struct Probe {
    bool cleaned = false;
    bool ownerAliveAtCleanup = false;
};
// Its destructor runs when the coroutine's frame is destroyed. The probe is held by raw pointer
// and must outlive the routine, while the owner is held by a handle that turns false once the
// object is gone.
struct ProbeLocal {
    Probe* probe;
    engine::Ref<GameObject> owner;
    ~ProbeLocal() {
        probe->cleaned = true;
        probe->ownerAliveAtCleanup = static_cast<bool>(owner);
    }
};

// Counts frames until stopped, with a local whose destructor reports the teardown.
Routine CountFrames(int* count, Probe* probe, engine::Ref<GameObject> owner) {
    const ProbeLocal local{probe, owner};
    for (;;) {
        // Waiting comes before counting, so the count equals the number of frames the routine has
        // been resumed in.
        co_await WaitFrames{1};
        ++*count;
    }
}

struct RoutineTest : ::testing::Test {
    Probe probe, probeB, probeC;  // before the engine: its teardown ends routines that still report
    Engine engine;
    // Must follow the engine, because its initializer creates the host there.
    Host& host = engine.CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, WaitFramesResumesExactlyThatManyTicksLater) {
    int64_t fromOutside = -1;
    int64_t fromUpdate = -1;
    // Started before any tick, at frame 0, so it resumes at 0 + 3 = 3. The one begun inside frame
    // 5 resumes at 5 + 3 = 8, so the frame in which a wait starts does not count.
    host.StartRoutine(ResumeAfter(WaitFrames{3}, &fromOutside));
    engine.CreateObject("starter").AddComponent<StartsInUpdate>(
        5, [&] { return ResumeAfter(WaitFrames{3}, &fromUpdate); });
    engine.Step(2);
    EXPECT_EQ(fromOutside, -1);
    engine.Step(10);
    EXPECT_EQ(fromOutside, 3);
    EXPECT_EQ(fromUpdate, 8);
}

TEST_F(RoutineTest, WaitSecondsResumesAfterSixtyTicksOfASixtieth) {
    int64_t at = -1;
    host.StartRoutine(ResumeAfter(WaitSeconds{1.0f}, &at));
    // Adding a sixtieth sixty times in floating point need not give exactly 1, yet the wait must
    // end on tick 60, neither early nor late.
    engine.Step(59);
    EXPECT_EQ(at, -1);
    engine.Tick();
    EXPECT_EQ(at, 60);
}

TEST_F(RoutineTest, GameTimeWaitsHoldWhilePausedButRealTimeWaitsRunOn) {
    int64_t game = -1;
    int64_t real = -1;
    // A scale of 0 stops game time while frames, and with them real time, go on.
    engine.SetTimeScale(0.0f);
    host.StartRoutine(ResumeAfter(WaitSeconds{0.1f}, &game));
    host.StartRoutine(ResumeAfter(WaitRealtime{0.5f}, &real));
    engine.Step(29);
    EXPECT_EQ(real, -1);
    engine.Tick();
    // Half a second at sixty ticks a second is 30 frames.
    EXPECT_EQ(real, 30);
    engine.Step(100);
    EXPECT_EQ(game, -1);
    engine.SetTimeScale(1.0f);
    engine.Step(6);
    // The 130 frames run while paused add nothing to the game-time wait. Its 0.1 s then takes 6
    // more frames, which gives 136.
    EXPECT_EQ(game, 136);
}

TEST_F(RoutineTest, WaitUntilResumesTheFirstFrameThePredicateHolds) {
    bool ready = false;
    int checks = 0;
    int64_t at = -1;
    host.StartRoutine(ResumeAfter(WaitUntil{[&] {
                                      ++checks;
                                      return ready;
                                  }},
                                  &at));
    engine.Step(3);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(checks, 3);  // tested once per frame
    ready = true;
    engine.Tick();
    EXPECT_EQ(at, 4);
    engine.Step(3);
    EXPECT_EQ(checks, 4);  // not tested again once it resumed
}

TEST_F(RoutineTest, PredicateThatDeactivatesItsOwnObjectEndsTheRoutineSafely) {
    int64_t at = -1;
    GameObject& obj = host.gameObject();
    // The predicate reads its own state after stopping the routine it belongs to.
    host.StartRoutine(ResumeAfter(WaitUntil{[&obj, done = std::vector<bool>{true}] {
                                      obj.SetActive(false);
                                      // The vector belongs to the lambda, and the lambda to the
                                      // coroutine's frame. Reading it here requires that stopping
                                      // the routine does not free that frame while the predicate
                                      // is still running.
                                      return done.front();
                                  }},
                                  &at));
    engine.Step(2);
    // The predicate returned true, but a routine stopped during the test must not resume.
    EXPECT_EQ(at, -1);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsTheRoutineForGood) {
    int count = 0;
    host.StartRoutine(CountFrames(&count, &probe, &host.gameObject()));
    engine.Step(3);
    EXPECT_EQ(count, 3);
    host.gameObject().SetActive(false);
    engine.Tick();
    // Reactivating the object does not bring its routine back, so the count stays at 3.
    host.gameObject().SetActive(true);
    engine.Step(3);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(probe.cleaned);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsTheRoutineBeforeTheOwnerIsFreed) {
    int count = 0;
    host.StartRoutine(CountFrames(&count, &probe, &host.gameObject()));
    engine.Step(2);
    engine.Destroy(host.gameObject());
    engine.Tick();  // the routine still runs in this frame; the object goes at its end
    // Two steps plus the frame in which the object is destroyed make three.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(probe.cleaned);
    EXPECT_TRUE(probe.ownerAliveAtCleanup);  // locals may still use what they belong to
    EXPECT_EQ(engine.RoutineCount(), 0u);
    engine.Step(3);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StopRoutineStopsOneAndStopAllRoutinesTheRest) {
    int a = 0;
    int b = 0;
    int c = 0;
    const engine::RoutineId idA = host.StartRoutine(CountFrames(&a, &probe, &host.gameObject()));
    const engine::RoutineId idB = host.StartRoutine(CountFrames(&b, &probeB, &host.gameObject()));
    host.StartRoutine(CountFrames(&c, &probeC, &host.gameObject()));
    // Zero is what StartRoutine returns when nothing was started, so a running routine must have
    // another id.
    EXPECT_NE(idA, 0u);
    EXPECT_NE(idA, idB);
    engine.Tick();
    host.StopRoutine(idA);
    EXPECT_EQ(engine.RoutineCount(), 2u);
    engine.Step(2);
    // The first routine is stopped after one tick; the other two go on for two more and reach 3.
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 3, 3}));
    host.StopAllRoutines();
    engine.Step(2);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(engine.RoutineCount(), 0u);
    EXPECT_TRUE(probe.cleaned && probeB.cleaned && probeC.cleaned);
}

TEST_F(RoutineTest, StopAllRoutinesLeavesOtherComponentsRoutines) {
    Host& other = engine.CreateObject("other").AddComponent<Host>();
    int mine = 0;
    int theirs = 0;
    host.StartRoutine(CountFrames(&mine, &probe, &host.gameObject()));
    other.StartRoutine(CountFrames(&theirs, &probeB, &other.gameObject()));
    // Comes before the first step, so this host's routine has not counted yet and stays at 0 while
    // the other component's reaches 2.
    host.StopAllRoutines();
    engine.Step(2);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 2);
}

TEST_F(RoutineTest, StartRoutineOnAnInactiveObjectDoesNotRun) {
    bool ran = false;
    // The flag is a parameter because a coroutine copies its parameters into its frame, whereas
    // captures would stay in the lambda object.
    auto body = [](bool* flag) -> Routine {
        *flag = true;
        co_await WaitFrames{1};
    };
    host.gameObject().SetActive(false);
    // The request is refused with id 0, and the body does not run even up to its first wait.
    EXPECT_EQ(host.StartRoutine(body(&ran)), 0u);
    engine.Step(2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

}  // namespace
