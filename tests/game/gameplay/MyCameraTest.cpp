#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraRigScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/UILocker.h"

namespace {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using game::MyCamera;
using gameplay_test::CameraRig;
using gameplay_test::RunTicks;

// With these settings the anchor line is 2 units above the view's bottom edge: rig y - 8 + 2.
void GlideSettings(MyCamera& cam) {
    cam.moveTargetOffset = 2.0f;
    cam.moveTargetEase = Ease::Linear;
}

GameObject& MakeBlock(Engine& engine, float y) {
    GameObject& block = engine.CreateObject("Block");
    block.transform().SetPosition({1.5f, y, 0.0f});
    return block;
}

TEST(MyCameraGlide, MovesTheBlockPartOfTheWayToTheAnchorLineAfterTheDelay) {
    struct Case {
        const char* name;
        float blockY;
        float targetY;
    };
    // Defaults: 60 % of the distance, 0.5 s delay (8 ticks), 1 s glide (16 ticks).
    const Case cases[] = {
        {"above the line moves up", 4.0f, 6.0f},
        {"below the line moves down", -8.0f, -1.2f},
        {"on the line does not move", -6.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        const CameraRig r = CameraRig::Build(engine, 0.0f, GlideSettings);
        r.myCamera->Move(MakeBlock(engine, c.blockY));
        RunTicks(engine, 8);
        EXPECT_EQ(r.Y(), 0.0f);  // still waiting out the delay
        RunTicks(engine, 8);
        EXPECT_NEAR(r.Y(), c.targetY / 2.0f, 1e-4f);  // half way, linear ease
        RunTicks(engine, 8);
        EXPECT_NEAR(r.Y(), c.targetY, 1e-4f);
        RunTicks(engine, 8);
        EXPECT_NEAR(r.Y(), c.targetY, 1e-4f);
        EXPECT_EQ(r.rig->transform().Position().x, 0.0f);
    }
}

TEST(MyCameraGlide, GlideTargetIsMeasuredFromTheRigHeightAtTheBounce) {
    Engine engine;
    const CameraRig r = CameraRig::Build(engine, 0.0f, GlideSettings);
    r.myCamera->Move(MakeBlock(engine, 4.0f));  // from y 0: target 6
    RunTicks(engine, 4);
    r.myCamera->Move(MakeBlock(engine, -2.0f));  // still at y 0: target 0 + (-2 + 6) * 0.6 = 2.4
    RunTicks(engine, 8);
    // The first glide has run a quarter of its way when the second one starts from there.
    EXPECT_NEAR(r.Y(), 1.5f, 1e-4f);
    RunTicks(engine, 16);
    // Measured at its start (y 1.5) the second target would be 3.0; the earlier glide was not stopped.
    EXPECT_NEAR(r.Y(), 2.4f, 1e-4f);
}

TEST(MyCameraGlide, PlayerBounceShakesTheShakeObjectAndGlides) {
    Engine engine;
    const CameraRig r = CameraRig::Build(engine, 0.0f, [](MyCamera& cam) {
        GlideSettings(cam);
        cam.bounceShakeCfg = {0.125f, 0.5f, {Ease::Linear, Ease::Linear}};
    });
    r.myCamera->PlayerBounce(MakeBlock(engine, 4.0f));
    RunTicks(engine, 2);
    EXPECT_FLOAT_EQ(r.shake->transform().LocalPosition().y, -0.5f);
    EXPECT_EQ(r.Y(), 0.0f);
    RunTicks(engine, 30);
    EXPECT_EQ(r.shake->transform().LocalPosition().y, 0.0f);
    EXPECT_NEAR(r.Y(), 6.0f, 1e-4f);
}

TEST(MyCameraRig, RestPositionIsTakenWhenCreatedAndSetYPosKeepsXAndDepth) {
    Engine engine;
    const CameraRig r = CameraRig::Build(engine, 3.0f);
    EXPECT_EQ(MyCamera::Instance.Get(), r.myCamera);
    EXPECT_EQ(r.myCamera->OriMoveObjPos(), (engine::Vector3{0.0f, 3.0f, 0.0f}));
    r.rig->transform().SetPosition({0.25f, 3.0f, -2.0f});
    r.myCamera->SetYPos(40.0f);
    EXPECT_EQ(r.rig->transform().Position(), (engine::Vector3{0.25f, 40.0f, -2.0f}));
    EXPECT_EQ(r.myCamera->OriMoveObjPos().y, 3.0f);  // the rest height stays
}

/// The rig with a scene loader whose cover starts hidden; the rig has climbed to y 10.
class MyCameraResetTest : public ::testing::Test {
protected:
    Engine engine;
    CameraRig r = CameraRig::Build(engine, 0.0f, [](MyCamera& cam) {
        cam.moveResetTime = 0.25f;       // 4 ticks
        cam.moveResetTimeLocked = 0.5f;  // 8 ticks
        cam.moveResetEase = Ease::Linear;
    });
    GameObject& lockerObj = engine.CreateObject("Locker");
    game::UILocker& locker = lockerObj.AddComponent<game::UILocker>();
    GameObject& cover = engine.CreateObject("Cover", &lockerObj.transform());
    engine::Image& image = cover.AddComponent<engine::Image>();
    std::vector<std::string> log;

    void SetUp() override {
        locker.imgLock = &image;
        locker.fadeTime = 0.25f;
        cover.SetActive(false);
        r.myCamera->SetYPos(10.0f);
    }

    [[nodiscard]] float CoverAlpha() const { return image.GetColor().a; }
};

TEST_F(MyCameraResetTest, LockedResetCoversAtOnceRunsTheCallbackOnArrivalAndOnlyThenFades) {
    int fadesRunningAtCallback = -1;
    r.myCamera->ResetCam(true, [&] {
        log.push_back("done@" + std::to_string(engine.FrameCount()) + " y=" + std::to_string(r.Y()));
        EXPECT_TRUE(locker.IsLocked());
        EXPECT_EQ(CoverAlpha(), 1.0f);
        fadesRunningAtCallback = engine::Tweens::KillTweensOf(cover);
    });
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_EQ(CoverAlpha(), 1.0f);
    RunTicks(engine, 7);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CoverAlpha(), 1.0f);
    RunTicks(engine, 1);  // 0.5 s: the locked duration, not the unlocked one
    EXPECT_EQ(log, (std::vector<std::string>{"done@8 y=0.000000"}));
    EXPECT_EQ(fadesRunningAtCallback, 0);  // the cover had not started to fade yet
    RunTicks(engine, 2);
    EXPECT_LT(CoverAlpha(), 1.0f);
    EXPECT_GT(CoverAlpha(), 0.0f);
    RunTicks(engine, 3);
    EXPECT_FALSE(locker.IsLocked());
}

TEST_F(MyCameraResetTest, UnlockedResetUsesItsOwnDurationAndLeavesTheCoverAlone) {
    r.myCamera->ResetCam(false, [&] { log.push_back("done@" + std::to_string(engine.FrameCount())); });
    EXPECT_FALSE(locker.IsLocked());
    RunTicks(engine, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"done@4"}));
    EXPECT_EQ(r.Y(), 0.0f);
    EXPECT_FALSE(locker.IsLocked());

    // A cover shown by someone else stays shown.
    r.myCamera->SetYPos(5.0f);
    locker.Lock();
    r.myCamera->ResetCam(false, nullptr);
    RunTicks(engine, 12);
    EXPECT_EQ(r.Y(), 0.0f);
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_EQ(CoverAlpha(), 1.0f);
}

TEST_F(MyCameraResetTest, ResetWithoutARigToMoveStillFinishesBehindTheCover) {
    r.myCamera->objMove = nullptr;
    int calls = 0;
    r.myCamera->ResetCam(true, [&] {
        ++calls;
        EXPECT_TRUE(locker.IsLocked());
    });
    EXPECT_EQ(calls, 1);
    RunTicks(engine, 5);
    EXPECT_FALSE(locker.IsLocked());
}

}  // namespace
