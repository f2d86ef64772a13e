/*
 * Checks how blocks are carried along a straight rope and around a circle. Each fixture builds its
 * objects from templates, steps the engine with RunTicks(), and compares positions, directions or
 * angles with values worked out by hand. One tick is 1/16 s, so a speed of 8 moves a block by 0.5
 * per tick. The carried objects appear only in the first frame, so the tests run one tick before
 * they look at them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CameraRigScene.h"
#include "engine/data/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/BlockFall.h"
#include "game/gameplay/BlockRope.h"
#include "game/gameplay/BlockRopeCircle.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::kPi;
using engine::Template;
using engine::Vector3;
using game::BlockRope;
using game::BlockRopeCircle;
using gameplay_test::RunTicks;

// Gives the object a rectangular picture. For a block on a rope this size matters beyond looks,
// because the rope's travel is shortened by the block's length.
GameObject& AddPicture(GameObject& obj, engine::Vector2 size) {
    obj.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromShape("block", size, engine::ShapeKind::Rect));
    return obj;
}

/// Ropes 6 long whose carried block is 2 long (a travel of [-2, 2]) unless a test says otherwise.
class BlockRopeTest : public ::testing::Test {
protected:
    // Declared before the engine and therefore destroyed after it, so the ropes' pointers to this
    // template stay valid as long as the ropes exist.
    Template carried{"Carried", [](GameObject& root) {
                         root.tag = "bounce";
                         AddPicture(root, {2.0f, 0.5f});
                     }};
    Engine engine;

    /// A rope at (1, 3); vertical ropes are turned a quarter turn counter-clockwise.
    BlockRope& MakeRope(float ropeLength, bool isVertical, float speed) {
        GameObject& obj = engine.CreateObject("Rope");
        // Kept inactive until every field is set, so the rope doesn't come alive half configured.
        obj.SetActive(false);
        obj.transform().SetPosition({1.0f, 3.0f, 0.0f});
        if (isVertical) obj.transform().SetRotation(90.0f);
        auto& picture = obj.AddComponent<engine::SpriteRenderer>(
            engine::Sprite::FromShape("rope", {1.0f, 0.1f}, engine::ShapeKind::Rect));
        // The sprite itself is 1 long; the drawn size is what gives the rope its length. With a
        // rope of 6 and a block of 2, the half travel is (6 - 2) / 2 = 2.
        picture.drawSize = engine::Vector2{ropeLength, 0.1f};
        auto& rope = obj.AddComponent<BlockRope>();
        rope.ropeSprite = &picture;
        rope.movingBlockPrefab = &carried;
        rope.isVertical = isVertical;
        rope.movingSpeed = speed;
        obj.SetActive(true);
        return rope;
    }

    /// Puts the block at local x 1 heading +1 after the first frame, then records its local x.
    std::vector<float> Travel(BlockRope& rope, float speed, int ticks) {
        // The rope is expected to be made with speed 0, so this frame creates the block without
        // moving it. The random start is then replaced by x = 1 and the real speed set, which
        // makes every later position predictable.
        RunTicks(engine, 1);
        EXPECT_EQ(rope.MoveDir(), 1.0f);
        std::vector<float> xs;
        if (rope.MovingBlock() == nullptr) {
            ADD_FAILURE() << "the rope carries no block";
            return xs;
        }
        rope.MovingBlock()->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        rope.movingSpeed = speed;
        for (int i = 0; i < ticks; ++i) {
            RunTicks(engine, 1);
            if (rope.MovingBlock() == nullptr) {
                ADD_FAILURE() << "the rope lost its block at tick " << i + 1;
                // The list returned here is shorter than the caller expects, so its comparison has
                // to cope with missing ticks.
                return xs;
            }
            xs.push_back(rope.MovingBlock()->transform().LocalPosition().x);
        }
        return xs;
    }
};

TEST_F(BlockRopeTest, EachRopeStartsItsBlockAtARandomPointOfItsTravel) {
    // The ropes draw from the global generator, so a fixed seed makes the spread checked at the
    // end repeatable.
    engine::Random::Global().Seed(11);
    std::vector<BlockRope*> ropes;
    for (int i = 0; i < 20; ++i) ropes.push_back(&MakeRope(6.0f, false, 0.0f));
    RunTicks(engine, 1);
    // Both start values lie outside the travel of [-2, 2], so the first rope replaces them both.
    float lowest = 10.0f, highest = -10.0f;
    for (BlockRope* rope : ropes) {
        ASSERT_NE(rope->MovingBlock(), nullptr);
        EXPECT_EQ(rope->MovingBlock()->ParentObject(), &rope->gameObject());
        EXPECT_FLOAT_EQ(rope->HalfTravel(), 2.0f);
        const Vector3 p = rope->MovingBlock()->transform().LocalPosition();
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_EQ(p.y, 0.0f);
        lowest = std::fmin(lowest, p.x);
        highest = std::fmax(highest, p.x);
    }
    EXPECT_GT(highest - lowest, 1.0f);
}

// From x = 1 the block reaches 2.0 in two steps of 0.5 and turns there, since arriving exactly at
// an end counts as reaching it. Multiples of 0.5 are exact in a float, so the positions can be
// compared without a tolerance.
TEST_F(BlockRopeTest, BlockTurnsAtTheEndsFromWhereItIsWithoutClipping) {
    BlockRope& rope = MakeRope(6.0f, false, 0.0f);
    EXPECT_EQ(Travel(rope, 8.0f, 11),
              (std::vector<float>{1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -1.5f, -2.0f, -1.5f}));
    ASSERT_NE(rope.MovingBlock(), nullptr);
    EXPECT_EQ(rope.MovingBlock()->transform().Position().y, 3.0f);
}

// Steps are 12 / 16 = 0.75, so the block goes from 1.75 to 2.5, past the end at 2. It isn't pulled
// back to 2 but turns and continues from 2.5, giving 1.75 next.
TEST_F(BlockRopeTest, StepPastAnEndIsKept) {
    BlockRope& rope = MakeRope(6.0f, false, 0.0f);
    EXPECT_EQ(Travel(rope, 12.0f, 4), (std::vector<float>{1.75f, 2.5f, 1.75f, 1.0f}));
}

// With no room to travel the half travel is (2 - 2) / 2 = 0, so the block is at or beyond an end
// in each frame and its direction flips every time.
TEST_F(BlockRopeTest, BlockAsLongAsItsRopeTurnsEveryFrame) {
    BlockRope& rope = MakeRope(2.0f, false, 8.0f);
    std::vector<float> dirs;
    for (int i = 0; i < 4; ++i) {
        RunTicks(engine, 1);
        dirs.push_back(rope.MoveDir());
    }
    EXPECT_EQ(rope.HalfTravel(), 0.0f);
    EXPECT_EQ(dirs, (std::vector<float>{-1.0f, 1.0f, -1.0f, 1.0f}));
}

TEST_F(BlockRopeTest, TurnedVerticalRopeMovesInWorldYAndTurnsOnLocalX) {
    BlockRope& rope = MakeRope(6.0f, true, 0.0f);
    const std::vector<float> xs = Travel(rope, 8.0f, 11);
    const std::vector<float> expected{1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -1.5f, -2.0f, -1.5f};
    // The block's world height is its length along the turned rope.
    EXPECT_FLOAT_EQ(rope.HalfTravel(), 2.0f);
    // A tolerance is needed here, unlike on the level rope, because the quarter turn brings in
    // rounding from sines and cosines.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "tick " << i + 1;
    ASSERT_NE(rope.MovingBlock(), nullptr);
    const Vector3 p = rope.MovingBlock()->transform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    // The last local x is -1.5. Turned by 90 degrees, local x points up in the world, so the block
    // hangs 1.5 below the rope's centre at y = 3, while its world x stays at 1.
    EXPECT_NEAR(p.y, 3.0f - 1.5f, 1e-4f);
}

/// Circles of radius 2 at (3, 4).
class BlockRopeCircleTest : public ::testing::Test {
protected:
    Template carried{"Carried", [](GameObject& root) { AddPicture(root, {0.5f, 0.5f}); }};
    Template fallCenter{"FallCenter", [](GameObject& root) {
                            AddPicture(root, {1.0f, 1.0f});
                            auto& fall = root.AddComponent<game::BlockFall>();
                            fall.fallStartSpeed = 3.0f;
                            fall.fallRotateSpeed = 60.0f;
                        }};
    Engine engine;

    // Builds a ring with the given number of carried blocks. Without a centre template the circle
    // has no centre object. As with the ropes, the object is activated only once its fields are
    // set.
    BlockRopeCircle& MakeCircle(int count, float speed, const Template* center = nullptr) {
        GameObject& obj = engine.CreateObject("Circle");
        obj.transform().SetPosition({3.0f, 4.0f, 0.0f});
        obj.SetActive(false);
        auto& circle = obj.AddComponent<BlockRopeCircle>();
        circle.objCenterPrefab = center;
        circle.objMovingPrefab = &carried;
        circle.numObjMoving = count;
        circle.movingSpeed = speed;
        circle.movingRadius = 2.0f;
        obj.SetActive(true);
        return circle;
    }
};

TEST_F(BlockRopeCircleTest, CarriedBlocksStartEvenlySpacedFromTheRight) {
    struct Case {
        int count;
        std::vector<Vector3> positions;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {{2.0f, 0.0f, 0.0f}}},
        {4, {{2.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, {0.0f, -2.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The circles of earlier cases stay in the scene, but each check reads only the circle
        // made for its own case.
        BlockRopeCircle& circle = MakeCircle(c.count, 0.0f);
        RunTicks(engine, 1);
        EXPECT_EQ(circle.transform().ChildCount(), c.count);
        ASSERT_EQ(circle.MovingObjects().size(), c.positions.size());
        ASSERT_EQ(circle.Angles().size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            // A quarter turn is the spacing for four blocks. The case with one block can share the
            // formula because it only reaches i = 0.
            EXPECT_NEAR(circle.Angles()[i], kPi / 2.0f * static_cast<float>(i), 1e-6f);
            const Vector3 p = circle.MovingObjects()[i]->transform().LocalPosition();
            // The cosine of a rounded quarter turn isn't exactly zero, so coordinates that should
            // be 0 may be off by a tiny amount.
            EXPECT_TRUE(Vector3::ApproxEqual(p, c.positions[i]) || (p - c.positions[i]).Length() < 1e-5f) << i;
        }
        EXPECT_EQ(circle.CenterObject(), nullptr);
    }
}

TEST_F(BlockRopeCircleTest, NegativeSpeedTurnsClockwiseAndAnglesDoNotWrap) {
    BlockRopeCircle& circle = MakeCircle(1, -8.0f);
    RunTicks(engine, 1);
    // The position is set from the angle before the advance.
    ASSERT_EQ(circle.MovingObjects().size(), 1u);
    ASSERT_EQ(circle.Angles().size(), 1u);
    EXPECT_EQ(circle.MovingObjects()[0]->transform().LocalPosition(), (Vector3{2.0f, 0.0f, 0.0f}));
    // One tick advances the angle by -8 / 16 = -0.5 radians, but the block still stands at angle 0
    // and shows this advance only in the next frame.
    EXPECT_FLOAT_EQ(circle.Angles()[0], -0.5f);
    RunTicks(engine, 1);
    const Vector3 p = circle.MovingObjects()[0]->transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 2.0f * std::cos(-0.5f));
    EXPECT_LT(p.y, 0.0f);  // moved down from the right: clockwise
    RunTicks(engine, 62);  // 4 s in all
    // 64 ticks of -0.5 add up to -32, about five full turns. The angle keeps this total instead of
    // being brought back into a single turn.
    EXPECT_NEAR(circle.Angles()[0], -32.0f, 1e-4f);
}

TEST_F(BlockRopeCircleTest, ResetBringsAFallingCentreBackStraightAndStoppedAndLeavesTheRing) {
    BlockRopeCircle& circle = MakeCircle(2, 1.0f, &fallCenter);
    circle.ResetBlock(true);  // before the first frame: nothing to reset yet
    EXPECT_EQ(circle.CenterObject(), nullptr);
    RunTicks(engine, 1);
    GameObject* center = circle.CenterObject();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->transform().Position(), (Vector3{3.0f, 4.0f, 0.0f}));
    auto* fall = center->GetComponent<game::BlockFall>();
    ASSERT_NE(fall, nullptr);
    fall->OnHitPlayer();
    RunTicks(engine, 6);
    // Makes sure the centre really has fallen, since otherwise the reset below would prove
    // nothing.
    ASSERT_LT(center->transform().LocalPosition().y, 0.0f);
    // Copied after the ring has turned for seven ticks, so a reset that put the angles back to
    // their start would show up in the comparison below.
    const std::vector<float> angles = circle.Angles();

    circle.ResetBlock(false);  // the centre goes back to the middle whatever the flag says
    EXPECT_EQ(center->transform().LocalPosition(), (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(center->transform().Rotation(), 0.0f);
    EXPECT_FALSE(fall->IsFalling());
    EXPECT_EQ(circle.Angles(), angles);
    // Further frames show that the fall itself has ended; a centre that was only moved back would
    // start sinking again.
    RunTicks(engine, 3);
    EXPECT_EQ(center->transform().LocalPosition(), (Vector3{0.0f, 0.0f, 0.0f}));
}

}  // namespace
