/*
 * Runs the player body in a small scene and checks its contacts, vertical motion, steering, death
 * and revival. A typical test sets the start values, spawns the body, ticks once so that it
 * starts, then presses buttons or uses Touch to bring a block against it, and reads speeds, sounds
 * and the game mode's counters. A tick moves the body with the speed in force and then applies
 * acceleration. Kills and wins reach the mode after a delay in real time, so tests step on before
 * reading the counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/game/gameplay/PlayerTestScene.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::MyPlayer;
using playertest::HitCounter;
using playertest::PlayerScene;
using Names = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// Deriving from the scene lets tests use its engine, settings and helpers directly. Tests that
// loop over cases build a fresh local PlayerScene for each, so no speed, sound or counter carries
// over.
struct MyPlayerTest : ::testing::Test, PlayerScene {};

enum class Outcome { None, Bounce, Kill, Win, Star };

// The table encodes these rules: bounce and destroy_block act only on a falling body, and speed 0
// is not falling; a wall kills at any speed; win_rope and star ignore speed and menu. In the menu
// the two deadly tags do nothing. Tags are case-sensitive, so Bounce has no effect.
TEST(MyPlayerContacts, TagSpeedAndMenuDecideWhatAContactDoes) {
    struct Case {
        const char* tag;
        float vVel;
        bool inMenu;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"bounce", -1.0f, false, Outcome::Bounce},
        {"bounce", 1.0f, false, Outcome::None},
        {"bounce", 0.0f, false, Outcome::None},
        {"bounce", -1.0f, true, Outcome::Bounce},
        {"destroy_block", -1.0f, false, Outcome::Kill},
        {"destroy_block", 1.0f, false, Outcome::None},
        {"destroy_block", 0.0f, false, Outcome::None},
        {"destroy_block", -1.0f, true, Outcome::None},
        {"wall", -1.0f, false, Outcome::Kill},
        {"wall", 0.0f, false, Outcome::Kill},
        {"wall", 1.0f, false, Outcome::Kill},
        {"wall", -1.0f, true, Outcome::None},
        {"wall", 1.0f, true, Outcome::None},
        {"win_rope", -1.0f, false, Outcome::Win},
        {"win_rope", 1.0f, false, Outcome::Win},
        {"win_rope", 0.0f, true, Outcome::Win},
        {"star", -1.0f, false, Outcome::Star},
        {"star", 1.0f, false, Outcome::Star},
        {"star", 0.0f, true, Outcome::Star},
        {"Untagged", -1.0f, false, Outcome::None},
        {"Bounce", -1.0f, false, Outcome::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " vVel " << c.vVel << (c.inMenu ? " in menu" : ""));
        PlayerScene scene;
        scene.settings.vInitVel = c.vVel;
        scene.settings.inMenu = c.inMenu;
        MyPlayer& player = scene.Spawn();
        GameObject& block = scene.Block(c.tag, {2.0f, 2.0f});
        scene.engine.Tick();
        scene.Touch(player, block, {0.3f, -0.2f, 0.0f});

        const bool counted = c.outcome != Outcome::None;
        const bool dead = c.outcome == Outcome::Kill || c.outcome == Outcome::Win;
        ASSERT_NE(block.GetComponent<HitCounter>(), nullptr);
        EXPECT_EQ(block.GetComponent<HitCounter>()->hits, counted ? 1 : 0);
        EXPECT_EQ(player.gameObject().ActiveSelf(), !dead);
        // Comparing with the start speed exactly works because no acceleration acts in this scene;
        // tests about gravity set vAcc themselves.
        EXPECT_EQ(player.VVel(), c.outcome == Outcome::Bounce ? 8.03f : c.vVel);
        // A bounce stores the block's pivot, not the point of touch, and other contacts leave the
        // stored point at zero.
        EXPECT_EQ(player.LastContactPoint(), c.outcome == Outcome::Bounce ? block.transform().Position() : Vector3{});
        EXPECT_EQ(scene.Mode().stars, c.outcome == Outcome::Star ? 1 : 0);
        Names sounds;
        if (c.outcome == Outcome::Bounce && !c.inMenu) sounds = {"jump"};
        if (c.outcome == Outcome::Kill) sounds = {"die"};
        if (c.outcome == Outcome::Win) sounds = {"pass"};
        EXPECT_EQ(scene.output.OneShots(), sounds);

        // 40 ticks are about 0.67 s. The report is delayed, so the counters would still be 0 right
        // after the touch.
        scene.engine.Step(40);  // past waitReviveTime
        EXPECT_EQ(scene.Mode().fails, c.outcome == Outcome::Kill ? 1 : 0);
        EXPECT_EQ(scene.Mode().successes, c.outcome == Outcome::Win ? 1 : 0);
        EXPECT_EQ(scene.FindRoot("BrokeEffect") != nullptr, dead);
    }
}

TEST_F(MyPlayerTest, EveryBounceGivesExactlyTheBounceSpeedHoweverFastTheFall) {
    for (const float incoming : {-0.001f, -3.0f, -50.0f, -1000.0f}) {
        SCOPED_TRACE(incoming);
        PlayerScene scene;
        scene.settings.vInitVel = incoming;
        scene.settings.vAcc = 9.15f;
        MyPlayer& player = scene.Spawn();
        GameObject& block = scene.Block("bounce", {2.0f, 2.0f});
        scene.engine.Tick();
        // Where the frame's motion takes the body, so even the fastest fall lands in the block.
        scene.Touch(player, block, {0.0f, (player.VVel() - 9.15f * kDt) * kDt, 0.0f});
        // The speed is replaced, not reflected or added to, so even -1000 leaves with the same
        // value and bounce heights can't build up.
        EXPECT_EQ(player.VVel(), scene.settings.vBounceVel);
    }
}

TEST_F(MyPlayerTest, VerticalMotionUsesThePreviousSpeedAndTheBodysOwnUpAxis) {
    settings.vInitVel = 2.0f;
    settings.vAcc = 9.15f;
    MyPlayer& upright = Spawn({0.0f, 0.0f, 0.0f});
    MyPlayer& turned = Spawn({10.0f, 0.0f, 0.0f}, 90.0f);  // its up axis points to -x
    engine.Tick();
    const float y1 = 2.0f * kDt;
    // The first tick moves by the full 2 * kDt and then lowers the speed to 2 - 0.1525 = 1.8475,
    // which the second tick uses.
    EXPECT_FLOAT_EQ(upright.transform().Position().y, y1);
    EXPECT_FLOAT_EQ(upright.VVel(), 2.0f - 9.15f * kDt);
    engine.Tick();
    EXPECT_FLOAT_EQ(upright.transform().Position().y, y1 + (2.0f - 9.15f * kDt) * kDt);
    EXPECT_NEAR(turned.transform().Position().x, 10.0f - upright.transform().Position().y, 1e-5f);
    EXPECT_NEAR(turned.transform().Position().y, 0.0f, 1e-5f);
}

TEST_F(MyPlayerTest, RisingThroughABlockIsUnaffectedAndTheSameBlockActsOnTheWayDown) {
    for (const char* tag : {"bounce", "destroy_block"}) {
        SCOPED_TRACE(tag);
        PlayerScene scene;
        // Speed 6 against 9.15 carries the body up about 36 / 18.3 = 1.97 units, well past the
        // block, which spans y 0.9 to 1.1.
        scene.settings.vInitVel = 6.0f;
        scene.settings.vAcc = 9.15f;
        MyPlayer& player = scene.Spawn();
        GameObject& block = scene.Block(tag, {4.0f, 0.2f}, {0.0f, 1.0f, 0.0f});
        scene.engine.Tick();  // the body starts
        float highest = 0.0f;
        float speedAtContact = 0.0f;
        bool acted = false;
        for (int frame = 0; frame < 240 && !acted; ++frame) {
            const float before = player.VVel();
            scene.engine.Tick();
            // Gravity can only lower the speed, so a rise means a bounce; a hidden body means a
            // kill.
            acted = !player.gameObject().ActiveSelf() || player.VVel() > before;
            // After a bounce VVel already holds the new speed, so the speed at contact is rebuilt
            // from the previous frame's value less one tick of gravity.
            if (acted) speedAtContact = before - scene.settings.vAcc * kDt;
            if (!acted) highest = std::max(highest, player.transform().Position().y);
        }
        ASSERT_TRUE(acted);
        EXPECT_GT(highest, 1.2f);  // it went all the way through and above before anything happened
        EXPECT_LT(speedAtContact, 0.0f);
        ASSERT_NE(block.GetComponent<HitCounter>(), nullptr);
        EXPECT_EQ(block.GetComponent<HitCounter>()->hits, 1);
        if (std::string(tag) == "bounce") {
            EXPECT_EQ(player.VVel(), scene.settings.vBounceVel);
            EXPECT_EQ(player.LastContactPoint(), (Vector3{0.0f, 1.0f, 0.0f}));
        }
    }
}

TEST_F(MyPlayerTest, MenuBodyBouncesWithoutSoundCameraOrSteering) {
    for (const bool inMenu : {true, false}) {
        SCOPED_TRACE(inMenu ? "menu" : "game");
        PlayerScene scene;
        scene.settings.inMenu = inMenu;
        scene.settings.vInitVel = -1.0f;
        game::MyCamera& cam = scene.MakeCamera();
        MyPlayer& player = scene.Spawn();
        GameObject& block = scene.Block("bounce", {2.0f, 2.0f});
        scene.engine.Tick();
        scene.Press(scene.right);
        scene.engine.Tick();
        // The press gives speed 2 and the same tick adds 3 * kDt, making 2.05.
        EXPECT_EQ(player.HVel(), inMenu ? 0.0f : 2.0f + 3.0f * kDt);
        EXPECT_EQ(player.HDir(), inMenu ? Vector2{} : Vector2(1.0f, 0.0f));
        scene.Lift(scene.right);

        const size_t tweensBefore = scene.engine.tweens().ActiveCount();
        scene.Touch(player, block, {0.2f, -0.3f, 0.0f});
        EXPECT_EQ(player.VVel(), scene.settings.vBounceVel);
        EXPECT_EQ(player.LastContactPoint(), block.transform().Position());
        EXPECT_EQ(scene.output.OneShots(), inMenu ? Names{} : Names{"jump"});
        EXPECT_EQ(scene.engine.tweens().ActiveCount() > tweensBefore, !inMenu);

        // The glide takes the rig part of the way towards the bounced block's height.
        scene.engine.Step(120);
        const float rigY = cam.objMove->transform().Position().y;
        if (inMenu) {
            EXPECT_EQ(rigY, 0.0f);
        } else {
            EXPECT_NEAR(rigY, block.transform().Position().y * cam.moveTargetAmount, 1e-4f);
        }
        EXPECT_NEAR(cam.objShake->transform().LocalPosition().y, 0.0f, 1e-6f);
    }
}

// --- steering ---

struct MyPlayerSteeringTest : MyPlayerTest {
    // Built after the scene it comes from, since base classes are constructed first. The
    // constructor's tick then starts the body, so a test's first press falls on a running one.
    MyPlayer& player = Spawn();

    MyPlayerSteeringTest() { engine.Tick(); }
    float StepX() {
        const float x0 = player.transform().Position().x;
        engine.Tick();
        return player.transform().Position().x - x0;
    }
};

TEST_F(MyPlayerSteeringTest, BothPressedInOneFrameTurnsRight) {
    Press(left);
    Press(right);
    EXPECT_FLOAT_EQ(StepX(), 2.0f * kDt);
    EXPECT_EQ(player.HDir(), Vector2(1.0f, 0.0f));
}

TEST_F(MyPlayerSteeringTest, DirectionChangesOnlyAtAPressAndEitherHeldButtonAccelerates) {
    Press(left);
    EXPECT_LT(StepX(), 0.0f);
    EXPECT_EQ(player.HDir(), Vector2(-1.0f, 0.0f));
    engine.Step(3);
    Press(right);  // pressed while left is held
    EXPECT_GT(StepX(), 0.0f);
    EXPECT_EQ(player.HDir(), Vector2(1.0f, 0.0f));
    // Turning restarts at the impulse speed: the speed built up to the left over the earlier ticks
    // is dropped, not subtracted.
    EXPECT_FLOAT_EQ(player.HVel(), 2.0f + 3.0f * kDt);

    Lift(right);  // left still held: on to the right, faster
    const float before = player.HVel();
    EXPECT_FLOAT_EQ(StepX(), before * kDt);
    EXPECT_EQ(player.HDir(), Vector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(player.HVel(), before + 3.0f * kDt);

    // No frame sees the button up between these two calls, so there is no new press and the
    // direction stays right. Only after the later lift has been seen by a tick does a press turn
    // the body left.
    Lift(left);
    Press(left, 2);  // one thumb lifts as another lands between frames: the button was never let go
    engine.Tick();
    EXPECT_EQ(player.HDir(), Vector2(1.0f, 0.0f));
    engine.Tick();
    Lift(left, 2);
    engine.Tick();
    Press(left);
    engine.Tick();
    EXPECT_EQ(player.HDir(), Vector2(-1.0f, 0.0f));
}

TEST_F(MyPlayerSteeringTest, AnImpulseAboveTheCapMovesAtItsSpeedOnceThenIsCapped) {
    player.hImpulseVel = 10.0f;
    player.hMaxVel = 4.0f;
    Press(right);
    // The cap is applied after the move, so the first tick still covers 10 * kDt, and the next one
    // 4 * kDt.
    EXPECT_FLOAT_EQ(StepX(), 10.0f * kDt);
    EXPECT_EQ(player.HVel(), 4.0f);
    EXPECT_FLOAT_EQ(StepX(), 4.0f * kDt);
    EXPECT_EQ(player.HVel(), 4.0f);
}

TEST_F(MyPlayerSteeringTest, AfterReleaseTheSpeedFallsLinearlyToZeroAndTheDirectionStays) {
    Press(right);
    // Thirty ticks build at most 2 + 0.5 * 3 = 3.5. Slowing by 4 per second takes that to zero
    // within 53 ticks, so the 60 recorded below include the standstill.
    engine.Step(30);
    Lift(right);
    std::vector<float> speeds;
    for (int i = 0; i < 60; ++i) {
        engine.Tick();
        speeds.push_back(player.HVel());
    }
    for (size_t i = 1; i < speeds.size(); ++i) {
        // The last step is smaller than a full one: it must end at exactly 0 and not swing to a
        // negative speed.
        if (speeds[i - 1] >= 4.0f * kDt) {
            EXPECT_NEAR(speeds[i - 1] - speeds[i], 4.0f * kDt, 1e-5f) << i;
        } else {
            EXPECT_EQ(speeds[i], 0.0f) << i;
        }
    }
    EXPECT_EQ(speeds.back(), 0.0f);
    EXPECT_EQ(StepX(), 0.0f);
    EXPECT_EQ(player.HDir(), Vector2(1.0f, 0.0f));
}

TEST_F(MyPlayerSteeringTest, SidewaysMotionFollowsTheBodysOwnAxes) {
    player.transform().SetRotation(90.0f);  // its right axis points up
    Press(right);
    const Vector3 p0 = player.transform().Position();
    engine.Tick();
    EXPECT_NEAR(player.transform().Position().x, p0.x, 1e-6f);
    EXPECT_NEAR(player.transform().Position().y - p0.y, 2.0f * kDt, 1e-6f);
}

TEST_F(MyPlayerSteeringTest, ResetStopsSidewaysMotionButKeepsTheDirection) {
    Press(left);
    engine.Step(5);
    player.ResetPlayer();
    EXPECT_EQ(player.HVel(), 0.0f);
    EXPECT_EQ(player.VVel(), player.vInitVel);
    EXPECT_EQ(player.HDir(), Vector2(-1.0f, 0.0f));
}

// --- death, win and revive ---

TEST_F(MyPlayerTest, KillHidesBodyAndControlsAndReportsAfterRealSecondsEvenWhilePaused) {
    game::MyCamera& cam = MakeCamera();
    // The body hangs under a moved and turned parent to show that the effect takes only its world
    // position: no parent and no rotation.
    GameObject& parent = engine.CreateObject("Turned");
    parent.transform().SetPosition({1.0f, 2.0f, 0.0f});
    parent.transform().SetRotation(30.0f);
    MyPlayer& player = Spawn({1.5f, 2.5f, 0.0f}, 45.0f, &parent.transform());
    GameObject& wall = Block("wall");
    engine.Tick();
    const Vector3 at = player.transform().Position();
    const Vector3 joltRest = cam.cameraShake->transform().LocalPosition();
    Touch(player, wall);

    EXPECT_FALSE(player.gameObject().ActiveSelf());
    EXPECT_FALSE(controls->gameObject().ActiveSelf());
    GameObject* effect = FindRoot("BrokeEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->ParentObject(), nullptr);
    EXPECT_TRUE(Vector3::ApproxEqual(effect->transform().Position(), at));
    EXPECT_EQ(effect->transform().Rotation(), 0.0f);
    EXPECT_FALSE(cam.cameraShake->transform().LocalPosition() == joltRest);  // the death shake began

    engine.SetTimeScale(0.0f);
    // 28 / 60 is 0.467 s and the next four ticks bring it to 0.533 s, so the report must fall
    // between. With the time scale at 0, a delay in game time would never run out.
    engine.Step(28);  // just under half a second of real time
    EXPECT_EQ(Mode().fails, 0);
    engine.Step(4);
    EXPECT_EQ(Mode().fails, 1);
    EXPECT_EQ(Mode().successes, 0);
    EXPECT_TRUE(controls->gameObject().ActiveSelf());
    engine.Step(60);
    EXPECT_EQ(Mode().fails, 1);
}

TEST_F(MyPlayerTest, AWinDoesNotShakeTheCamera) {
    game::MyCamera& cam = MakeCamera();
    MyPlayer& player = Spawn();
    GameObject& rope = Block("win_rope");
    engine.Tick();
    const Vector3 joltRest = cam.cameraShake->transform().LocalPosition();
    Touch(player, rope);
    EXPECT_EQ(cam.cameraShake->transform().LocalPosition(), joltRest);
    engine.Step(40);
    EXPECT_EQ(Mode().successes, 1);
}

TEST_F(MyPlayerTest, PausedBodyDoesNotMove) {
    MyPlayer& player = Spawn();
    // With gravity on and a button pressed, both motions have a reason to act, so standing still
    // proves the pause.
    player.vAcc = 9.15f;
    engine.Tick();
    Press(right);
    engine.SetTimeScale(0.0f);
    const Vector3 p0 = player.transform().Position();
    const float v0 = player.VVel();
    engine.Step(10);
    EXPECT_EQ(player.transform().Position(), p0);
    EXPECT_EQ(player.VVel(), v0);
}

TEST_F(MyPlayerTest, ReportGoesToTheControllerOfThatMomentEvenAfterTheBodyIsGone) {
    MyPlayer& player = Spawn();
    engine.Tick();
    const engine::Ref<playertest::CountingMode> first = &Mode();
    player.KillPlayer(false);
    // The pending report has to outlive the body that started it and look up the controller only
    // when it fires; one bound to the old controller would never reach the new one.
    engine.Destroy(player.gameObject());
    engine.Destroy(host->gameObject());
    engine.Tick();
    host = &MakeHost();  // a new host and controller before the report fires
    engine.Step(40);
    EXPECT_FALSE(first);  // the controller of the kill's moment is gone; the new one heard it
    EXPECT_EQ(Mode().fails, 1);
    EXPECT_EQ(MyPlayer::Instance.Get(), nullptr);
}

TEST_F(MyPlayerTest, ReviveStandsOnTheLastBouncedBlocksPivotRaisedByTheOffset) {
    settings.vInitVel = -1.0f;
    MyPlayer& player = Spawn({2.0f, 3.0f, 0.5f});
    GameObject& block = Block("bounce", {2.0f, 2.0f});
    GameObject& wall = Block("wall");
    engine.Tick();
    // The offset keeps the block's pivot away from the body's own position, so storing the wrong
    // one of the two would fail.
    Touch(player, block, {0.4f, -0.3f, 0.25f});
    const Vector3 pivot = block.transform().Position();
    ASSERT_EQ(player.LastContactPoint(), pivot);
    Press(right);
    engine.Step(5);
    // The wall touch must not replace the stored pivot, as the revival still uses the bounced
    // block.
    Touch(player, wall);
    ASSERT_FALSE(player.gameObject().ActiveSelf());

    player.RevivePlayer(1.5f);
    EXPECT_TRUE(player.gameObject().ActiveSelf());
    EXPECT_TRUE(Vector3::ApproxEqual(player.transform().Position(), {pivot.x, pivot.y + 1.5f, pivot.z}));
    EXPECT_EQ(player.VVel(), -1.0f);
    EXPECT_EQ(player.HVel(), 0.0f);
}

TEST_F(MyPlayerTest, KeyQueriesForwardToTheSteeringService) {
    MyPlayer& player = Spawn();
    Press(left);
    engine.Tick();
    EXPECT_TRUE(player.GetKeyDown(276));
    EXPECT_TRUE(player.GetKey(276));
    EXPECT_FALSE(player.GetKey(275));
    EXPECT_FALSE(player.GetKey(27));
    engine.Destroy(*engine.Find("Controls/UserInput"));
    engine.Tick();
    // With the input object gone, the query answers false even though left was never lifted.
    EXPECT_FALSE(player.GetKey(276));
}

}  // namespace
