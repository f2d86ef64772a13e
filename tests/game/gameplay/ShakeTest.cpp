/*
 * Checks the vertical object shake, the camera shake and the camera sizing against values worked
 * out by hand. The shake tests start a motion, advance the engine with RunTicks at 0.0625 s a
 * tick, and compare the positions sampled after each tick. The resize tests build their objects
 * inactive, fill in the fields and only then activate them, so the first sizing already sees those
 * fields. Each test has an engine of its own, but the random generator is global, so the camera
 * shake test seeds it before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "CameraRigScene.h"
#include "engine/data/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/CameraResize.h"
#include "game/look/MyTween.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;
namespace MyTween = game::MyTween;
using game::ShakeObjConfig;
using gameplay_test::RunTicks;

/// An object at local y 1 under a parent raised to y 100, so local and world heights differ.
class ShakeObjVerticalTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& parent = engine.CreateObject("Parent");
    GameObject& obj = engine.CreateObject("Obj", &parent.transform());

    void SetUp() override {
        parent.transform().SetPosition({0.0f, 100.0f, 0.0f});
        // The x of 0.25 is there to be left alone: a shake that wrote the whole position instead
        // of the height would show up in it.
        obj.transform().SetLocalPosition({0.25f, 1.0f, 0.0f});
    }

    [[nodiscard]] float LocalY() const { return obj.transform().LocalPosition().y; }

    /// The local y after each of `ticks` ticks.
    std::vector<float> Record(int ticks) {
        std::vector<float> ys;
        // Sampling comes after the tick, so ys[0] is the height one tick into the motion, not the
        // height at the start.
        for (int i = 0; i < ticks; ++i) {
            RunTicks(engine, 1);
            ys.push_back(LocalY());
        }
        return ys;
    }
};

TEST_F(ShakeObjVerticalTest, FourStepsSwingDownUpDownAndBackWithTheirOwnEases) {
    // Steps of 0.125, 0.25, 0.25 and 0.125 s (2, 4, 4 and 2 ticks); the second one eases in.
    const engine::SequenceHandle seq =
        MyTween::ShakeObjVertical(obj, {0.125f, 0.5f, {Ease::Linear, Ease::InQuad, Ease::Linear, Ease::Linear}});
    const std::vector<float> ys = Record(14);
    // The targets are 0.5, 1.5, 0.5 and 1.0, which is the rest height 1 minus and plus 0.5, then
    // rest. In the second step InQuad squares the progress: after one of its four ticks that is
    // 0.25 * 0.25 = 0.0625 of the way from 0.5 to 1.5, hence 0.5625, where a linear ease would
    // give 0.75. The last two values lie past the 12 ticks of motion and show that the object
    // stays at rest.
    const std::vector<float> expected = {0.75f, 0.5f,  0.5625f, 0.75f, 1.0625f, 1.5f, 1.25f,
                                         1.0f,  0.75f, 0.5f,    0.75f, 1.0f,    1.0f, 1.0f};
    ASSERT_EQ(ys.size(), expected.size());
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-5f) << "tick " << i + 1;
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(obj.transform().LocalPosition().x, 0.25f);
}

TEST_F(ShakeObjVerticalTest, OneStepGoesToTheRestHeightInTheBaseTime) {
    // A single ease leaves no room for a swing, so the object moves from 1 to 1. The sequence
    // still lasts its 0.125 s, or two ticks, which is why it is active after the first tick and
    // finished after the fourth.
    const engine::SequenceHandle seq = MyTween::ShakeObjVertical(obj, {0.125f, 0.5f, {Ease::Linear}});
    EXPECT_EQ(Record(1), std::vector<float>{1.0f});
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(Record(3), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(ShakeObjVerticalTest, NoStepsMoveNothing) {
    MyTween::ShakeObjVertical(obj, {0.125f, 0.5f, {}});
    EXPECT_EQ(Record(4), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    // An empty ease list must also leave no tween running in the engine, not just an object that
    // stands still.
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(ShakeObjVerticalTest, ShakeStartedDuringAnotherRestsAtTheDisplacedHeight) {
    const ShakeObjConfig cfg{0.125f, 0.5f, {Ease::Linear, Ease::Linear, Ease::Linear, Ease::Linear}};
    MyTween::ShakeObjVertical(obj, cfg);
    RunTicks(engine, 1);
    ASSERT_FLOAT_EQ(LocalY(), 0.75f);
    // The object is at 0.75 here, so this shake takes 0.75 as its rest height. Its first step ends
    // two ticks later at 0.75 - 0.5 = 0.25, and it finishes at 0.75, not at the 1.0 from which the
    // first shake began.
    MyTween::ShakeObjVertical(obj, cfg);
    const std::vector<float> ys = Record(20);
    EXPECT_FLOAT_EQ(ys[1], 0.25f);  // the second shake swings below its own rest height
    EXPECT_FLOAT_EQ(ys.back(), 0.75f);
}

/// Calls a function from inside its Update, so a call happens in the middle of a frame.
class CallInUpdate : public engine::Component {
public:
    std::function<void()> action;

private:
    void Update() override {
        // The exchange empties the member before the function runs, so each assigned action runs
        // in one Update only. An empty action is skipped, because calling an empty std::function
        // throws.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST(CameraShakeTest, FirstOffsetLandsInTheFrameOfTheCallAndTheRestPositionComesBack) {
    Engine engine;
    const gameplay_test::CameraRig r = gameplay_test::CameraRig::Build(engine);
    r.cameraShake->shakeDuration = 0.25f;  // four frames of 0.0625 s
    r.cameraShake->shakeAmount = 0.5f;
    const Vector3 rest{1.0f, 2.0f, 0.0f};
    r.jolt->transform().SetLocalPosition(rest);
    // The offsets are random, so a fixed seed keeps the comparisons below the same from run to
    // run.
    engine::Random::Global().Seed(7);
    auto& caller = engine.CreateObject("Caller").AddComponent<CallInUpdate>();
    RunTicks(engine, 1);

    caller.action = [&] { r.myCamera->Shake(); };
    std::vector<Vector3> offsets;
    for (int i = 0; i < 5; ++i) {
        // The first pass runs the frame in which Caller's Update starts the shake, so offsets[0]
        // belongs to the frame of the call itself.
        RunTicks(engine, 1);
        offsets.push_back(r.jolt->transform().LocalPosition() - rest);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(offsets[i].SqrLength(), 0.0f) << "frame " << i;
        // The limit applies to the length of the offset, not to each axis. The small slack covers
        // the rounding from adding the rest position and subtracting it again.
        EXPECT_LE(offsets[i].Length(), 0.5f + 1e-6f) << "frame " << i;
    }
    EXPECT_NE(offsets[0], offsets[1]);   // a fresh point every frame
    EXPECT_EQ(offsets[4], (Vector3{}));  // four frames of game time used up the duration
    EXPECT_EQ(r.rig->transform().Position(), (Vector3{}));
}

TEST(CameraResizeTest, KeepsTheVisibleWidthOfTheReferenceShape) {
    struct Case {
        int width;
        int height;
        engine::Vector2 ref;
        float expected;
    };
    // The visible width is 2 * size * width / height. The reference gives 2 * 8 * 540 / 960 = 9,
    // and the taller screen needs size 9.75 to show the same 9.
    const Case cases[] = {
        {540, 960, {1080.0f, 1920.0f}, 8.0f},                      // the reference shape
        {540, 1170, {1080.0f, 1920.0f}, 8.0f * 1170.0f / 960.0f},  // taller: larger in proportion
        {540, 960, {0.0f, 0.0f}, 5.0f},                            // no reference: the authored size stays
    };
    for (const Case& c : cases) {
        Engine engine(engine::EngineConfig{.screenWidth = c.width, .screenHeight = c.height});
        GameObject& obj = engine.CreateObject("Camera");
        obj.SetActive(false);
        auto& cam = obj.AddComponent<engine::Camera>();
        cam.orthographicSize = 5.0f;
        auto& resize = obj.AddComponent<game::CameraResize>();
        resize.mainCamera = &cam;
        resize.refResolution = c.ref;
        resize.refSize = 8.0f;
        obj.SetActive(true);
        EXPECT_FLOAT_EQ(cam.orthographicSize, c.expected) << c.width << "x" << c.height;
        // Without a reference the size stays 5 and the view is 5.625 wide, so the width of 9 is
        // expected only when a reference is set.
        if (c.ref.x > 0.0f) {
            EXPECT_NEAR(cam.ViewRect().width, 9.0f, 1e-4f);
        }
    }
}

TEST(CameraResizeTest, TheRigMovesSoTheBottomEdgeStaysAtThatOfTheReferenceShape) {
    struct Case {
        int width;
        int height;
        float bottom;  // where the view's bottom edge lies
    };
    // Keeping a width of 9 gives sizes 8, 6 and 10.5 for these screens. For the bottom edge to
    // stay at 0 - 8 = -8, the rig has to stand at y 0, -2 and 2.5.
    for (const Case c : {Case{540, 960, -8.0f}, Case{768, 1024, -8.0f}, Case{540, 1260, -8.0f}}) {
        Engine engine(engine::EngineConfig{.screenWidth = c.width, .screenHeight = c.height});
        GameObject& rig = engine.CreateObject("Rig");
        rig.SetActive(false);
        GameObject& camObj = engine.CreateObject("Camera", &rig.transform());
        auto& cam = camObj.AddComponent<engine::Camera>();
        auto& resize = rig.AddComponent<game::CameraResize>();
        resize.mainCamera = &cam;
        resize.refResolution = {1080.0f, 1920.0f};
        resize.refSize = 8.0f;
        resize.objKeepBottom = &rig;
        rig.SetActive(true);
        const auto bottom = [&] { return rig.transform().Position().y - cam.orthographicSize; };
        EXPECT_NEAR(bottom(), c.bottom, 1e-4f) << c.width << "x" << c.height;
        // This catches a shift that is added again on every call instead of being worked out from
        // the reference.
        resize.ApplySize();  // sizing again for the same screen moves nothing
        EXPECT_NEAR(bottom(), c.bottom, 1e-4f);
        engine.SetScreenSize(600, 800);  // turned into another shape: the edge still stays
        resize.ApplySize();
        EXPECT_NEAR(bottom(), c.bottom, 1e-4f);
        EXPECT_NEAR(cam.ViewRect().width, 9.0f, 1e-4f);
    }
}

}  // namespace
