/*
 * Exercises point and ray queries against small scenes with known geometry. The queries read the
 * current state of the colliders, so most scenes are queried without running a frame. Results are
 * filtered by layer mask; rays order their hits by distance, and ties fall back to the order in
 * which colliders were registered. Invalid numbers give empty results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::LayerBit;
using engine::RaycastHit2D;
using engine::Vector2;
using physics_test::PhysicsScene;

Collider2D* ColliderOf(GameObject& obj) {
    return obj.GetComponent<Collider2D>();
}

// GoogleTest constructs a new fixture for each test, so each one starts with its own engine and an
// empty scene.
class PhysicsQueries : public ::testing::Test, public PhysicsScene {};

TEST_F(PhysicsQueries, OverlapPointRespectsLayerMasks) {
    GameObject& low = Box("low", {0, 0}, {2, 2}, 3);
    // The circle spans x from -0.5 to 1.5 and the box from -1 to 1, so 0.4 lies in both and 1.3
    // only in the circle.
    GameObject& high = Circle("high", {0.5f, 0}, 1.0f, 5);
    engine::Physics2D& physics = engine.physics();
    EXPECT_EQ(physics.OverlapPoint({0.4f, 0}, LayerBit(5)), ColliderOf(high));
    EXPECT_EQ(physics.OverlapPoint({0.4f, 0}, LayerBit(3)), ColliderOf(low));
    EXPECT_EQ(physics.OverlapPoint({0.4f, 0}), ColliderOf(low));  // both: the earlier registered
    EXPECT_EQ(physics.OverlapPoint({0.4f, 0}, LayerBit(4)), nullptr);
    EXPECT_EQ(physics.OverlapPoint({9, 9}), nullptr);

    // The null entry placed here must be gone after the call, which shows that the output vector
    // is replaced rather than appended to.
    std::vector<Collider2D*> all{nullptr};
    EXPECT_EQ(physics.OverlapPointAll({0.4f, 0}, engine::kAllLayers, all), 2u);
    EXPECT_EQ(all, (std::vector<Collider2D*>{ColliderOf(low), ColliderOf(high)}));
    EXPECT_EQ(physics.OverlapPointAll({1.3f, 0}, engine::kAllLayers, all), 1u);  // only the circle reaches
    EXPECT_EQ(all, std::vector<Collider2D*>{ColliderOf(high)});
    EXPECT_EQ(physics.OverlapPointAll({-5, 0}, engine::kAllLayers, all), 0u);
}

TEST_F(PhysicsQueries, QueriesSeeMovesAndActivationAtOnce) {
    GameObject& coin = Circle("coin", {0, 0}, 0.5f);
    engine.Tick();
    // No frame runs between this move and the queries below, so they cannot be answered from
    // positions stored at the last tick.
    MoveTo(coin, {10, 0});
    EXPECT_EQ(engine.physics().OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(engine.physics().OverlapPoint({10, 0.4f}), ColliderOf(coin));
    coin.SetActive(false);
    EXPECT_EQ(engine.physics().OverlapPoint({10, 0}), nullptr);
    // Deactivating the object removes its collider from the registered set, not just from query
    // results.
    EXPECT_EQ(engine.physics().ColliderCount(), 0u);
}

TEST_F(PhysicsQueries, RaycastAllIsSortedByDistance) {
    // Created out of distance order, so the expected sequence cannot come from registration order.
    Box("far", {8, 0});
    Box("near", {2, 0});
    Circle("mid", {5, 0.5f}, 1.0f);
    std::vector<RaycastHit2D> hits;
    // A non-unit direction still measures distance in world units.
    ASSERT_EQ(
        engine.physics().RaycastAll({0, 0}, {3, 0}, std::numeric_limits<float>::infinity(), engine::kAllLayers, hits),
        3u);
    const char* names[] = {"near", "mid", "far"};
    // The ray passes 0.5 below the centre of the radius 1 circle, so it enters sqrt(1 - 0.25) =
    // 0.866 before x = 5, at about 4.134. The boxes are met at their left faces, half a unit
    // before their centres.
    const float distances[] = {1.5f, 5.0f - std::sqrt(0.75f), 7.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name, names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
        // The ray starts at the origin and runs along x, so the hit's x equals its distance.
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.y, 0, 1e-5f);
    }
    // The normal points back against the ray.
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-5f);

    // The limit of 4.0 lies just before the circle's entry at 4.134.
    EXPECT_EQ(engine.physics().RaycastAll({0, 0}, {1, 0}, 4.0f, engine::kAllLayers, hits),
              1u);  // stops short of the rest
    EXPECT_EQ(engine.physics().RaycastAll({0, 0}, {-1, 0}, 100.0f, engine::kAllLayers, hits), 0u);
}

TEST_F(PhysicsQueries, RaycastFindsTheNearestAllowedHit) {
    Box("near", {0, 2}, {1, 1}, 1);
    GameObject& ball = Circle("ball", {0, 6}, 1.0f, 2);
    // The mask leaves out layer 1, so the ray passes through the nearer box and meets the ball at
    // 6 - 1 = 5.
    const auto hit = engine.physics().Raycast({0, 0}, {0, 1}, 50.0f, LayerBit(2));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ColliderOf(ball));
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, -1, 1e-4f);
    const auto nearest = engine.physics().Raycast({0, 0}, {0, 1}, 50.0f);
    ASSERT_TRUE(nearest.has_value());
    ASSERT_NE(nearest->collider, nullptr);
    EXPECT_EQ(nearest->collider->gameObject().name, "near");
    // The near box begins at y = 1.5, just past this limit.
    EXPECT_FALSE(engine.physics().Raycast({0, 0}, {0, 1}, 1.4f).has_value());
}

TEST_F(PhysicsQueries, EqualDistancesComeInRegistrationOrder) {
    GameObject& second = Box("second", {3, 0});
    GameObject& first = Box("first", {3, 0});
    second.SetActive(false);
    second.SetActive(true);  // re-registered: now the later of the two
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(engine.physics().RaycastAll({0, 0}, {1, 0}, 10.0f, engine::kAllLayers, hits), 2u);
    EXPECT_EQ(hits[0].collider, ColliderOf(first));
    EXPECT_EQ(hits[1].collider, ColliderOf(second));
    const auto nearest = engine.physics().Raycast({0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider, ColliderOf(first));
}

TEST_F(PhysicsQueries, RayWithoutDirectionReportsWhatContainsTheOrigin) {
    GameObject& outer = Box("outer", {0, 0}, {4, 4});
    GameObject& inner = Circle("inner", {0.5f, 0}, 1.0f);
    Box("aside", {3, 0});
    std::vector<RaycastHit2D> hits;
    // A zero direction acts as a point query: the origin lies in the first two shapes, while the
    // third starts at x = 2.5 and is left out.
    ASSERT_EQ(engine.physics().RaycastAll({0.2f, 0}, {0, 0}, 10.0f, engine::kAllLayers, hits), 2u);
    EXPECT_EQ(hits[0].collider, ColliderOf(outer));
    EXPECT_EQ(hits[1].collider, ColliderOf(inner));
    for (const RaycastHit2D& h : hits) {
        EXPECT_EQ(h.distance, 0.0f);
        EXPECT_EQ(h.point, (Vector2{0.2f, 0}));
    }
    const auto container = engine.physics().Raycast({0.2f, 0}, {0, 0}, 10.0f, LayerBit(0));
    ASSERT_TRUE(container.has_value());
    EXPECT_EQ(container->collider, ColliderOf(outer));
    EXPECT_FALSE(engine.physics().Raycast({20, 0}, {0, 0}, 10.0f).has_value());
    // A ray starting inside a collider meets it at once, then the rest beyond.
    ASSERT_EQ(engine.physics().RaycastAll({0.2f, 0}, {1, 0}, 10.0f, engine::kAllLayers, hits), 3u);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].distance, 0.0f);
    // The box aside is entered at 2.5, which is 2.3 from the origin of the ray at 0.2.
    EXPECT_NEAR(hits[2].distance, 2.3f, 1e-4f);
}

TEST_F(PhysicsQueries, BadInputFindsNothing) {
    // With valid numbers, the rays from x = -5 would hit this box after 4.5 units, so the empty
    // results come from the bad value alone.
    Box("box", {0, 0});
    const float nan = std::nanf("");
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(engine.physics().OverlapPoint({nan, 0}), nullptr);
    EXPECT_FALSE(engine.physics().Raycast({nan, 0}, {1, 0}, 10.0f).has_value());
    EXPECT_FALSE(engine.physics().Raycast({-5, 0}, {1, nan}, 10.0f).has_value());
    EXPECT_EQ(engine.physics().RaycastAll({-5, 0}, {1, 0}, -1.0f, engine::kAllLayers, hits), 0u);
}

}  // namespace
