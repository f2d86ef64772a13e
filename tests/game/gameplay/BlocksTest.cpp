/*
 * Drives level blocks and the turret by hand: a test calls OnHitPlayer, Shoot or ResetBlock
 * itself, then ticks a small engine and reads back positions, rotations and object lifetimes.
 * Contacts are simulated by the call, not by colliders. Ticks last 0.0625 s, which binary floats
 * hold exactly, so many results can be compared for equality. The turret fixture also needs a
 * camera rig and a bullet pool, because a bullet leaves play at the edge of the view and goes back
 * to the pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CameraRigScene.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockRopeWin.h"
#include "game/gameplay/BlockRound.h"
#include "game/gameplay/ParticlesSelfDestroy.h"
#include "game/gameplay/RotateObject.h"
#include "game/gameplay/Star.h"
#include "game/gameplay/Turret.h"
#include "game/gameplay/TurretBullet.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Template;
using engine::Vector3;
using gameplay_test::CameraRig;
using gameplay_test::kTick;
using gameplay_test::RunTicks;

/// A fall block at (1, 5) that starts at 2 units/s, accelerates by 4 and spins 90 degrees/s.
class BlockFallTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& obj = engine.CreateObject("Fall");
    game::BlockFall& block = obj.AddComponent<game::BlockFall>();

    void SetUp() override {
        block.fallStartSpeed = 2.0f;
        block.fallAcceleration = 4.0f;
        block.fallRotateSpeed = 90.0f;
        obj.transform().SetPosition({1.0f, 5.0f, 0.5f});
    }
    [[nodiscard]] Vector3 Pos() const { return obj.transform().Position(); }
};

// With speed 2 and acceleration 4, the first tick moves 2 * 0.0625 = 0.125 down and leaves a speed
// of 2.25, which the second tick uses. Two ticks at 90 degrees per second give 11.25 degrees.
TEST_F(BlockFallTest, SecondBounceRestartsTheFallFromWhereItIsAndResetGoesBackThere) {
    block.OnHitPlayer();
    RunTicks(engine, 1);
    EXPECT_EQ(Pos(), (Vector3{1.0f, 4.875f, 0.5f}));  // moved with the start speed, then sped up
    RunTicks(engine, 1);
    EXPECT_FLOAT_EQ(Pos().y, 4.875f - 2.25f * kTick);
    EXPECT_FLOAT_EQ(obj.transform().Rotation(), 11.25f);
    EXPECT_EQ(block.StaticPos(), (Vector3{1.0f, 5.0f, 0.5f}));

    RunTicks(engine, 3);
    const Vector3 second = Pos();
    // A hit during the fall makes the current place the new rest position and drops the speed
    // gained so far. A reset from here on therefore returns to this point and not to y 5.
    block.OnHitPlayer();
    EXPECT_EQ(block.StaticPos(), second);
    RunTicks(engine, 1);
    EXPECT_FLOAT_EQ(Pos().y, second.y - 2.0f * kTick);  // back to the start speed

    block.ResetBlock(true);
    EXPECT_EQ(Pos(), second);
    EXPECT_EQ(obj.transform().Rotation(), 0.0f);
    EXPECT_FALSE(block.IsFalling());
    RunTicks(engine, 3);
    EXPECT_EQ(Pos(), second);
}

// The block was never hit, so its rest position has to match where SetUp put it. SetUp moves the
// object after the component is added, so a position stored at that earlier moment would send the
// block elsewhere.
TEST_F(BlockFallTest, ResetOfARestingBlockKeepsItsPlaceButStraightensIt) {
    obj.transform().SetRotation(30.0f);
    block.ResetBlock(true);
    EXPECT_EQ(Pos(), (Vector3{1.0f, 5.0f, 0.5f}));
    EXPECT_EQ(obj.transform().Rotation(), 0.0f);
    EXPECT_EQ(block.StaticPos(), Pos());
}

TEST_F(BlockFallTest, ResetWithoutPositionStopsAFallingBlockWhereItIs) {
    block.OnHitPlayer();
    RunTicks(engine, 4);
    const Vector3 fallen = Pos();
    // Without the position flag the fall stops in place, and this place becomes the rest position,
    // so a later reset with true would not lift the block back to y 5.
    block.ResetBlock(false);
    RunTicks(engine, 2);
    EXPECT_EQ(Pos(), fallen);
    EXPECT_EQ(obj.transform().Rotation(), 0.0f);
    EXPECT_EQ(block.StaticPos(), fallen);  // its new resting place
}

TEST(StarAndWinRopeTest, StarLeavesOneUnturnedEffectAndIsGoneAfterItsFirstContact) {
    Engine engine;
    Template effect{"StarBurst", [](GameObject&) {}};
    GameObject& parent = engine.CreateObject("Level");
    // The parent's turn would reach the effect if it were attached to the level or copied the
    // star's world rotation. The checks for no parent and rotation 0 rule out both.
    parent.transform().SetRotation(45.0f);
    GameObject& starObj = engine.CreateObject("Star", &parent.transform());
    starObj.transform().SetPosition({2.0f, 3.0f, 0.0f});
    auto& star = starObj.AddComponent<game::Star>();
    star.brokeEffectPrefab = &effect;
    const engine::Ref<GameObject> starRef(&starObj);

    star.OnHitPlayer();
    star.OnHitPlayer();  // a second contact in the same frame
    RunTicks(engine, 1);
    EXPECT_FALSE(starRef);
    const auto& roots = engine.Roots();
    // Find yields a single object, so duplicates from the second contact only show up by counting
    // the roots.
    ASSERT_EQ(std::count_if(roots.begin(), roots.end(), [](const auto& o) { return o->name == "StarBurst"; }), 1);
    GameObject* burst = engine.Find("StarBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->ParentObject(), nullptr);
    EXPECT_TRUE(Vector3::ApproxEqual(burst->transform().Position(), {2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(burst->transform().Rotation(), 0.0f);
}

TEST(StarAndWinRopeTest, WinRopeHidesItsPictureAndLeavesTheSnapEffect) {
    Engine engine;
    Template snap{"Snap", [](GameObject&) {}};
    GameObject& ropeObj = engine.CreateObject("WinRope");
    ropeObj.transform().SetPosition({0.0f, 20.0f, 0.0f});
    auto& picture = ropeObj.AddComponent<engine::SpriteRenderer>(
        engine::Sprite::FromShape("rope", {9.0f, 0.2f}, engine::ShapeKind::Rect));
    auto& rope = ropeObj.AddComponent<game::BlockRopeWin>();
    rope.ropeImage = &picture;
    rope.ropeBrokeEffect = &snap;
    rope.OnHitPlayer();
    EXPECT_FALSE(picture.Enabled());
    ASSERT_NE(engine.Find("Snap"), nullptr);
    EXPECT_EQ(engine.Find("Snap")->transform().Position(), (Vector3{0.0f, 20.0f, 0.0f}));
}

/// The view (9 x 16 around the origin), a bullet pool and a turret whose muzzle points up.
class TurretTest : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it, since the pool keeps a pointer
    // to this template.
    Template bulletTemplate{"Bullet", [](GameObject& root) {
                                root.tag = "destroy_block";
                                root.AddComponent<game::TurretBullet>().movingSpeed = 4.0f;
                            }};
    Engine engine;
    CameraRig r = CameraRig::Build(engine);
    GameObject& poolsObj = engine.CreateObject("Pools");
    game::PoolsManager& pools = poolsObj.AddComponent<game::PoolsManager>();
    game::ObjectPool& pool = engine.CreateObject("BulletPool", &poolsObj.transform()).AddComponent<game::ObjectPool>();
    GameObject& turretObj = engine.CreateObject("Turret");
    GameObject& muzzle = engine.CreateObject("Muzzle", &turretObj.transform());
    engine::Animator& animator = turretObj.AddComponent<engine::Animator>();
    game::Turret& turret = turretObj.AddComponent<game::Turret>();

    void SetUp() override {
        pool.prefab = &bulletTemplate;
        pools.turretBulletPool = &pool;
        turret.muzzlePos = &muzzle;
        turret.animator = &animator;
        // This is the time between shots in seconds, not shots per second: 0.125 is two ticks.
        turret.shootingRate = 0.125f;
        turretObj.transform().SetPosition({-1.0f, 2.0f, 0.0f});
        // The turret at (-1, 2) plus this offset puts the muzzle at (-0.5, 2). The 90 degree turn
        // points its local x axis at world +y, which is the direction a bullet is given.
        muzzle.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
        muzzle.transform().SetLocalRotation(90.0f);
    }
};

TEST_F(TurretTest, LongFrameTriggersOnceAndDropsTheExcessTime) {
    engine.Tick(0.3125f);  // two and a half intervals
    EXPECT_TRUE(animator.IsTriggerSet("shoot"));
    animator.ResetTrigger("shoot");
    engine.Tick(kTick);  // carried time would make this 0.25 and shoot again
    EXPECT_FALSE(animator.IsTriggerSet("shoot"));
    engine.Tick(kTick);
    EXPECT_TRUE(animator.IsTriggerSet("shoot"));
}

TEST_F(TurretTest, ShootTakesABulletFromThePoolAlongTheMuzzleAxis) {
    turret.Shoot();
    const std::vector<GameObject*> bullets = pool.Instances(bulletTemplate);
    ASSERT_EQ(bullets.size(), 1u);
    const auto* bullet = bullets[0]->GetComponent<game::TurretBullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(Vector3::ApproxEqual(bullets[0]->transform().Position(), {-0.5f, 2.0f, 0.0f}));
    EXPECT_TRUE(Vector3::ApproxEqual(bullet->Dir(), {0.0f, 1.0f, 0.0f}));
    // Four ticks are 0.25 s, so at speed 4 the bullet rises one unit, from y 2 to 3. The tolerance
    // allows for rounding in the direction derived from the muzzle's rotation.
    RunTicks(engine, 4);
    EXPECT_NEAR(bullets[0]->transform().Position().y, 3.0f, 1e-5f);
}

TEST_F(TurretTest, BulletReturnsInTheFirstFrameOutsideTheViewBorderIncluded) {
    auto* bullet = pool.Spawn<game::TurretBullet>();
    ASSERT_NE(bullet, nullptr);
    bullet->Init({4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});  // 0.25 per tick; the right edge is 4.5
    // From x 4.0 two ticks end exactly on 4.5, which still counts as inside; the third reaches
    // 4.75 and sends the bullet back.
    RunTicks(engine, 2);
    EXPECT_EQ(bullet->transform().Position().x, 4.5f);
    EXPECT_TRUE(bullet->gameObject().ActiveSelf());
    RunTicks(engine, 1);
    EXPECT_FALSE(bullet->gameObject().ActiveSelf());
    EXPECT_EQ(pool.Spawn<game::TurretBullet>(), bullet);  // back in the pool for reuse

    bullet->OnHitPlayer();
    EXPECT_FALSE(bullet->gameObject().ActiveSelf());
}

TEST(SmallBlockComponentsTest, RotatorTurnsAtItsSpeedAndRoundBlockWobbles) {
    Engine engine;
    GameObject& spinner = engine.CreateObject("Spinner");
    GameObject& blade = engine.CreateObject("Blade", &spinner.transform());
    auto& rotator = spinner.AddComponent<game::RotateObject>();
    rotator.obj = &blade;
    rotator.rotateSpeed = -90.0f;
    GameObject& round = engine.CreateObject("Round");
    round.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& wobble = round.AddComponent<game::BlockRound>();
    // The block sinks by 0.5 in 0.125 s, which is two ticks, and takes as long to come back, so y
    // goes 3.0, 2.5, 3.0.
    wobble.shakeCfg = {0.125f, 0.5f, {engine::Ease::Linear, engine::Ease::Linear}};
    wobble.OnHitPlayer();
    RunTicks(engine, 2);
    EXPECT_FLOAT_EQ(blade.transform().LocalRotation(), -11.25f);
    EXPECT_FLOAT_EQ(round.transform().Position().y, 2.5f);
    RunTicks(engine, 2);
    EXPECT_FLOAT_EQ(round.transform().Position().y, 3.0f);
}

TEST(SmallBlockComponentsTest, EffectGoesAfterItsParticleDurationInGameTime) {
    Engine engine;
    GameObject& effect = engine.CreateObject("Effect");
    effect.AddComponent<engine::ParticleSystem>().duration = 0.25f;  // four ticks
    effect.AddComponent<game::ParticlesSelfDestroy>();
    const engine::Ref<GameObject> ref(&effect);
    RunTicks(engine, 2);
    engine.SetTimeScale(0.0f);  // paused frames do not count
    RunTicks(engine, 5);
    engine.SetTimeScale(1.0f);
    // This is the third tick that counts: 3 * 0.0625 = 0.1875 s, still short of 0.25. The fourth
    // reaches it and the object goes.
    RunTicks(engine, 1);
    EXPECT_TRUE(ref);
    RunTicks(engine, 1);
    EXPECT_FALSE(ref);
}

}  // namespace
