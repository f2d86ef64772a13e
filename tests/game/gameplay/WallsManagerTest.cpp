/*
 * Runs the wall manager in a camera rig scene and reads back the pieces it hangs under the left
 * and right columns. The view is 16 high and a piece is 4 high, so the tests move the camera,
 * advance frames and check at which heights pairs are added. The stack grows by at most one pair
 * at each end per frame, which is why the number of frames run matters in nearly every check. The
 * floor and the measuring of the wall width are tested in the same scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CameraRigScene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/WallsManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Template;
using engine::Vector3;
using game::WallsManager;
using gameplay_test::CameraRig;
using gameplay_test::RunTicks;

/// Counts how many wall pieces ever woke up.
class AwakeCounter : public engine::Component {
public:
    // The counter is static and outlives each test, so SetUp has to set it back to zero.
    static inline int awakened = 0;

private:
    void Awake() override { ++awakened; }
};

/// A 9 x 16 view (centre at the rig) and wall pieces 0.5 wide and 4 high, pivot in the middle.
class WallsManagerTest : public ::testing::Test {
protected:
    Template wallPiece{"Wall", [](GameObject& root) {
                           root.tag = "wall";
                           root.AddComponent<engine::SpriteRenderer>(
                               engine::Sprite::FromShape("wall", {0.5f, 4.0f}, engine::ShapeKind::Rect));
                           root.AddComponent<AwakeCounter>();
                       }};
    Engine engine;
    CameraRig r = CameraRig::Build(engine);
    GameObject& wallsObj = engine.CreateObject("Walls");
    GameObject& left = engine.CreateObject("Left");
    GameObject& right = engine.CreateObject("Right");
    GameObject& floor = engine.CreateObject("Floor");
    WallsManager* walls = nullptr;

    void SetUp() override {
        AwakeCounter::awakened = 0;
        // The odd x and z values show that the manager moves the floor in height only.
        floor.transform().SetPosition({0.75f, 30.0f, 2.0f});
        // The manager is kept inactive until its fields are set, so it does not wake up without
        // its columns, floor and template.
        wallsObj.SetActive(false);
        walls = &wallsObj.AddComponent<WallsManager>();
        walls->leftWallsParent = &left;
        walls->rightWallsParent = &right;
        walls->bottomWall = &floor;
        walls->wallPrefab = &wallPiece;
        wallsObj.SetActive(true);
    }

    /// Local heights of a column's pieces, in creation order.
    static std::vector<float> Heights(const GameObject& column) {
        std::vector<float> ys;
        for (const auto& piece : column.Children()) ys.push_back(piece->transform().LocalPosition().y);
        return ys;
    }
};

TEST_F(WallsManagerTest, FirstFrameCreatesTheFirstPairAndOnePairBeyondEachEnd) {
    EXPECT_EQ(WallsManager::Instance.Get(), walls);
    RunTicks(engine, 1);
    EXPECT_EQ(left.transform().Position(), (Vector3{-4.5f, 0.0f, 0.0f}));
    EXPECT_EQ(right.transform().Position(), (Vector3{4.5f, 0.0f, 0.0f}));
    // The order is that of creation: the first pair at 0, then one above and one below. The stack
    // now reaches from -6 to 6, which is short of the view's edges at -8 and 8.
    EXPECT_EQ(Heights(left), (std::vector<float>{0.0f, 4.0f, -4.0f}));
    EXPECT_EQ(Heights(right), Heights(left));
    // The view reaches 8 above and below: one more pair each way, then the stack covers it.
    RunTicks(engine, 1);
    EXPECT_EQ(Heights(left), (std::vector<float>{0.0f, 4.0f, -4.0f, 8.0f, -8.0f}));
    RunTicks(engine, 3);
    EXPECT_EQ(left.transform().ChildCount(), 5);
    EXPECT_EQ(right.transform().ChildCount(), 5);
    EXPECT_EQ(right.transform().GetChild(3).gameObject().tag, "wall");
}

TEST_F(WallsManagerTest, ViewLevelWithTheTopAddsNothingAndAJumpIsCaughtUpOnePairPerFrame) {
    RunTicks(engine, 3);  // the stack covers [-10, 10]
    ASSERT_EQ(left.transform().ChildCount(), 5);
    // The top edge is 2 + 8 = 10, and the highest piece covers 8 + 2 = 10. Being level counts as
    // covered, so no piece is added.
    r.myCamera->SetYPos(2.0f);  // the view's top edge is exactly the stack's top
    RunTicks(engine, 2);
    EXPECT_EQ(left.transform().ChildCount(), 5);

    r.myCamera->SetYPos(40.0f);  // top edge 48: pieces at 12, 16, ..., 48 are missing
    // Ten frames are needed, from height 12 to 48 in steps of 4. A piece at 44 ends at 46, below
    // the top edge at 48, so the one at 48 is required.
    for (int frame = 1; frame <= 10; ++frame) {
        RunTicks(engine, 1);
        ASSERT_EQ(left.transform().ChildCount(), 5 + frame);
        EXPECT_EQ(Heights(left).back(), 8.0f + 4.0f * static_cast<float>(frame));
    }
    RunTicks(engine, 3);
    EXPECT_EQ(left.transform().ChildCount(), 15);
    EXPECT_EQ(Heights(right), Heights(left));

    r.myCamera->SetYPos(-20.0f);  // back down: the stack grows below, nothing is removed
    RunTicks(engine, 8);
    ASSERT_FALSE(Heights(left).empty());
    // The bottom edge is -20 - 8 = -28. The piece at -24 ends at -26, so one more at -28 is
    // needed. The five pieces from -12 to -28 bring the count from 15 to 20, and the spare frames
    // add nothing.
    EXPECT_EQ(Heights(left).back(), -28.0f);
    EXPECT_EQ(left.transform().ChildCount(), 20);
}

TEST_F(WallsManagerTest, FloorSpansTheViewAndFollowsItsBottomEdge) {
    RunTicks(engine, 1);
    EXPECT_EQ(floor.transform().LocalScale(), (Vector3{9.0f, 1.0f, 1.0f}));
    EXPECT_EQ(floor.transform().Position(), (Vector3{0.75f, -8.0f, 2.0f}));
    r.myCamera->SetYPos(12.5f);
    RunTicks(engine, 1);
    // Only the height changes: the bottom edge is 12.5 - 8 = 4.5.
    EXPECT_EQ(floor.transform().Position(), (Vector3{0.75f, 4.5f, 2.0f}));
}

TEST_F(WallsManagerTest, WallWidthIsMeasuredOnceFromTheTemplateWithoutWakingACopy) {
    Template wide{"WideWall", [](GameObject& root) {
                      root.transform().SetLocalScale({3.0f, 1.0f, 1.0f});
                      root.AddComponent<engine::SpriteRenderer>(
                          engine::Sprite::FromShape("wall", {0.5f, 4.0f}, engine::ShapeKind::Rect));
                      root.AddComponent<AwakeCounter>();
                  }};
    walls->wallPrefab = &wide;
    // The width includes the template's own scale: 0.5 * 3 = 1.5. This must be the first
    // measurement, because a width cached from the fixture's piece would give 0.5.
    EXPECT_FLOAT_EQ(walls->WallWidth(), 1.5f);
    EXPECT_EQ(AwakeCounter::awakened, 0);
    walls->wallPrefab = &wallPiece;
    EXPECT_FLOAT_EQ(walls->WallWidth(), 1.5f);  // cached
    RunTicks(engine, 1);
    EXPECT_EQ(engine.Find("WallMeasure"), nullptr);  // the measuring copy is gone
}

TEST_F(WallsManagerTest, TemplateWithoutAPictureGetsOnePairAndNoEndlessStack) {
    Template bare{"Bare", [](GameObject&) {}};
    walls->wallPrefab = &bare;
    RunTicks(engine, 5);
    // A piece without a sprite has no height to stack with, so adding more would never cover the
    // view. Growth has to stop after the first pair.
    EXPECT_EQ(left.transform().ChildCount(), 1);
    EXPECT_EQ(right.transform().ChildCount(), 1);
    EXPECT_EQ(walls->WallWidth(), 0.0f);
}

}  // namespace
