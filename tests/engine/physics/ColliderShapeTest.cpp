/*
 * Checks the world outline that box and circle colliders take from rotation, scale, offset and
 * parent. The tests place shapes in a fresh PhysicsScene, set up their transforms, then read the
 * result back as a contact after one tick, a point query or the world bounds. Expected outcomes
 * are worked out by hand from the shapes' sizes, so shifting a position by a few hundredths can
 * change what a case proves.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using physics_test::PhysicsScene;

/// Whether a small probe box (0.1 wide) reporting contacts touches the target after one frame.
bool ProbeTouches(PhysicsScene& scene, Vector2 probeAt) {
    // The probe reaches 0.05 to each side of its centre, so a miss has to clear the edge by more
    // than that: at x = 0.6 it starts at 0.55, past a plain box's edge at 0.5.
    GameObject& probe = scene.Box("probe", probeAt, {0.1f, 0.1f});
    physics_test::ContactLog& log = scene.Report(probe);
    scene.engine.Tick();
    return !log.entered.empty();
}

struct BoxCase {
    const char* label;
    float rotation;
    Vector3 scale;
    Vector2 probe;
    bool touches;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.label;
}

class BoxPlacement : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxPlacement, OverlapFollowsRotationAndScale) {
    const BoxCase& c = GetParam();
    PhysicsScene scene;
    GameObject& box = scene.Box("box", {0, 0});
    box.transform().SetLocalRotation(c.rotation);
    box.transform().SetLocalScale(c.scale);
    // The point test checks the outline's winding too, which the overlap test does not depend on.
    EXPECT_EQ(scene.engine.physics().OverlapPoint(c.probe) != nullptr, c.touches);
    // Has to follow the point query, since it puts a new box on the very point queried.
    EXPECT_EQ(ProbeTouches(scene, c.probe), c.touches);
}

// Turned 45 degrees, the unit box is a diamond where |x| + |y| is at most 0.707. It covers x =
// 0.6, but the probe at (0.42, 0.42) has its nearest corner at (0.37, 0.37), a sum of 0.74, and
// misses.
INSTANTIATE_TEST_SUITE_P(Cases, BoxPlacement,
                         ::testing::Values(BoxCase{"plain_beyond_edge", 0, {1, 1, 1}, {0.6f, 0}, false},
                                           BoxCase{"plain_inside_corner", 0, {1, 1, 1}, {0.42f, 0.42f}, true},
                                           BoxCase{"turned45_tip_reaches", 45, {1, 1, 1}, {0.6f, 0}, true},
                                           BoxCase{"turned45_corner_cut", 45, {1, 1, 1}, {0.42f, 0.42f}, false},
                                           BoxCase{"wide_reaches_side", 0, {3, 1, 1}, {1.4f, 0}, true},
                                           BoxCase{"wide_short_top", 0, {3, 1, 1}, {0, 0.6f}, false},
                                           BoxCase{"wide_turned90_reaches_top", 90, {3, 1, 1}, {0, 1.4f}, true},
                                           BoxCase{"wide_turned90_short_side", 90, {3, 1, 1}, {1.4f, 0}, false},
                                           BoxCase{"mirrored", 0, {-2, 1, 1}, {0.9f, 0}, true},
                                           BoxCase{"flat_touches_nothing", 0, {0, 1, 1}, {0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ColliderShape, RotatedChildOfUnevenlyScaledParentIsSheared) {
    // A 45-degree child of a parent stretched 2x in x is a rhombus reaching x = +-1.41, farther
    // than the 2x1 box turned 45 degrees (x = +-1.06) that rotation plus lossy scale alone would give.
    PhysicsScene scene;
    GameObject& parent = scene.engine.CreateObject("parent");
    parent.transform().SetLocalScale({2, 1, 1});
    GameObject& child = scene.Box("child", {0, 0});
    // The child has to keep its local scale of 1 here, so that the parent's stretch acts on it
    // after its own rotation.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalRotation(45);
    // The probe starts at x = 1.25, out of reach of a plain turned box but inside the rhombus's
    // tip.
    EXPECT_TRUE(ProbeTouches(scene, {1.3f, 0}));
    EXPECT_FALSE(
        scene.engine.physics().OverlapPoint({0.63f, 0.63f}));  // inside the plain turned box, outside the rhombus
}

TEST(ColliderShape, CircleAgainstBoxUsesTheTrueOutline) {
    struct Case {
        const char* label;
        Vector3 circleScale;
        Vector2 circleOffset;
        Vector2 boxAt;
        bool touches;
    };
    // With the box at (0.9, 0.9) its near corner (0.4, 0.4) lies 0.57 from the circle's centre:
    // beyond radius 0.5, within the radius of 1 that the larger scale axis gives. In the last case
    // offset and radius both double to 1, so the circle reaches x = 2 and meets the box starting
    // at 1.9; an unscaled offset would stop at 1.5.
    const Case cases[] = {
        {"side_overlap", {1, 1, 1}, {0, 0}, {0.9f, 0}, true},
        {"bounds_meet_corner_misses", {1, 1, 1}, {0, 0}, {0.9f, 0.9f}, false},
        {"larger_scale_axis_grows_radius", {2, 0.5f, 1}, {0, 0}, {0.9f, 0.9f}, true},
        {"offset_moves_centre", {1, 1, 1}, {-1, 0}, {0.9f, 0}, false},
        {"offset_is_scaled", {2, 2, 1}, {0.5f, 0}, {2.4f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene scene;
        GameObject& ball = scene.Circle("ball", {0, 0}, 0.5f);
        ball.transform().SetLocalScale(c.circleScale);
        ASSERT_NE(ball.GetComponent<engine::CircleCollider2D>(), nullptr);
        ball.GetComponent<engine::CircleCollider2D>()->SetOffset(c.circleOffset);
        GameObject& box = scene.Box("box", c.boxAt);
        physics_test::ContactLog& log = scene.Report(box);
        scene.engine.Tick();
        EXPECT_EQ(!log.entered.empty(), c.touches);
    }
}

TEST(ColliderShape, WorldBoundsCoverTheTurnedShape) {
    PhysicsScene scene;
    GameObject& box = scene.Box("box", {3, 4}, {2, 1});
    box.transform().SetLocalRotation(90);
    ASSERT_NE(box.GetComponent<engine::Collider2D>(), nullptr);
    const engine::Bounds b = box.GetComponent<engine::Collider2D>()->WorldBounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5f);
    EXPECT_NEAR(b.center.y, 4, 1e-5f);
    EXPECT_NEAR(b.size.x, 1, 1e-5f);
    EXPECT_NEAR(b.size.y, 2, 1e-5f);
    GameObject& ball = scene.Circle("ball", {0, 0}, 0.5f);
    // The larger axis sets the radius for both directions: 0.5 * 3 = 1.5, hence a width of 3
    // although x is not scaled.
    ball.transform().SetLocalScale({1, 3, 1});
    ASSERT_NE(ball.GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_NEAR(ball.GetComponent<engine::Collider2D>()->WorldBounds().size.x, 3, 1e-5f);
}

}  // namespace
