/*
 * Checks how an orthographic camera maps between screen pixels and world units, and which camera
 * counts as the main one. A shared fixture sets up one camera on a 540x960 screen; the tests then
 * move, zoom or reparent it, resize the screen or cap the viewport's aspect, and compare the
 * results with figures worked out by hand. The mapping is tested in both directions, and the world
 * size of the view must match its corners exactly, not just closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::Vector2;
using engine::Vector3;

// Serves world units and pixels alike, as ExpectNear compares both kinds of point.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// 540x960 with half-height 8: 60 pixels per unit, 4.5 units either side horizontally.
class CameraTest : public ::testing::Test {
protected:
    Engine engine{engine::EngineConfig{540, 960}};
    Camera* camera = nullptr;

    // The camera stands off the origin so that a mapping that forgets its position fails. The view
    // runs from 2 - 4.5 = -2.5 to 6.5 in x and from 10 - 8 = 2 to 18 in y.
    void SetUp() override {
        engine::GameObject& obj = engine.CreateObject("Main Camera");
        obj.transform().SetPosition({2.0f, 10.0f, -10.0f});
        camera = &obj.AddComponent<Camera>();
        camera->orthographicSize = 8.0f;
    }
};

TEST_F(CameraTest, ViewEdgesFollowSizeAspectAndPosition) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
    const engine::Rect view = camera->ViewRect();
    EXPECT_NEAR(view.x, -2.5f, kEps);
    EXPECT_NEAR(view.y, 2.0f, kEps);
    EXPECT_NEAR(view.width, 9.0f, kEps);
    EXPECT_NEAR(view.height, 16.0f, kEps);

    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // Screen y grows upwards from the bottom. In the last case, 60 pixels from the left is one
    // unit in from -2.5, giving -1.5, and 900 is 60 pixels below the top, giving 17.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {-2.5f, 2.0f, -10.0f}},      // bottom-left corner
        {{540.0f, 960.0f, 0.0f}, {6.5f, 18.0f, -10.0f}},  // top-right corner
        {{270.0f, 480.0f, 10.0f}, {2.0f, 10.0f, 0.0f}},   // centre, depth added to the camera's z
        {{60.0f, 900.0f, 0.0f}, {-1.5f, 17.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "," << c.screen.y);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, TheViewIsTheViewportColumnOfAWideScreen) {
    engine.SetMaxViewportAspect(0.5625f);
    engine.SetScreenSize(1280, 720);  // a column 405 wide from x 437, at 45 pixels per unit
    const engine::Rect view = camera->ViewRect();
    // The column starts on a whole pixel, 437 rather than (1280 - 405) / 2 = 437.5, so the left
    // edge lies 203 / 45 = 4.51 units from the camera instead of an even 4.5.
    EXPECT_NEAR(view.x, 2.0f + (437.0f - 640.0f) / 45.0f, kEps);
    EXPECT_NEAR(view.width, 9.0f, kEps);
    EXPECT_NEAR(view.height, 16.0f, kEps);
    // The camera still draws on the whole screen, and a screen point means the same world point.
    EXPECT_NEAR(camera->ViewRectFor(1280, 720).width, 1280.0f / 45.0f, kEps);
    ExpectNear(camera->ScreenToWorldPoint({640.0f, 360.0f, 0.0f}), {2.0f, 10.0f, -10.0f});
}

TEST_F(CameraTest, ScreenWorldRoundTripAndRay) {
    for (const Vector3 world :
         {Vector3{1.25f, 3.5f, 0.0f}, Vector3{-7.0f, 40.0f, 2.0f}, Vector3{6.5f, 18.0f, -10.0f}}) {
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
    }
    const engine::Ray ray = camera->ScreenPointToRay(Vector2{540.0f, 0.0f});
    ExpectNear(ray.origin, {6.5f, 2.0f, -10.0f});
    ExpectNear(ray.direction, {0.0f, 0.0f, 1.0f});
}

TEST_F(CameraTest, ShakingTheObjectMovesTheViewAndRotationIsIgnored) {
    engine::GameObject& rig = engine.CreateObject("Rig");
    rig.transform().SetPosition({0.0f, 100.0f, 0.0f});
    camera->transform().SetParent(&rig.transform(), false);
    camera->transform().SetLocalPosition({0.5f, -0.25f, -10.0f});
    camera->transform().SetLocalRotation(30.0f);
    // The parent's y of 100 and the local -0.25 add up to 99.75. The screen's centre would stay
    // put under a rotation, so the edge checked next is what shows that the 30 degrees are
    // ignored.
    ExpectNear(camera->ScreenToWorldPoint({270.0f, 480.0f, 0.0f}), {0.5f, 99.75f, -10.0f});
    EXPECT_NEAR(camera->ViewRect().x, 0.5f - 4.5f, kEps);
}

TEST_F(CameraTest, TheViewSizeInWorldFollowsEveryChangeOfTheCameraAndTheViewport) {
    engine::GameObject& rig = engine.CreateObject("Rig");
    camera->transform().SetParent(&rig.transform(), true);
    // Each change is made after the figure was asked for, so a stale one would show.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the camera moves",
         [&] {
             // Floats near a million are 0.0625 apart, so the corners get rounded and their
             // difference depends on where the camera stands. A size computed from zoom and aspect
             // alone could miss the exact match below.
             camera->transform().SetPosition({1.0e6f + 0.3f, -7.1f, -10.0f});
         }},
        {"its parent moves",
         [&] {
             rig.transform().SetPosition({0.0f, 3.3e5f, 0.0f});
         }},
        {"it zooms", [&] { camera->orthographicSize = 3.7f; }},
        {"the screen turns", [&] { engine.SetScreenSize(960, 540); }},
        {"the screen narrows", [&] { engine.SetScreenSize(300, 540); }},
        {"the viewport becomes a column", [&] { engine.SetMaxViewportAspect(9.0f / 16.0f); }},
        {"the screen widens about the column", [&] { engine.SetScreenSize(1280, 720); }},
    };
    // The changes add up: each case runs on the camera and screen the earlier ones left behind, so
    // their order is part of the test.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        (void)camera->ScreenSizeInWorld();
        change();
        // The very figure the viewport's two corners give, to the bit: endless blocks are placed from it.
        const engine::Rect vp = engine.Viewport();
        const Vector3 p0 = camera->ScreenToWorldPoint({vp.x, vp.y, 0.0f});
        const Vector3 p1 = camera->ScreenToWorldPoint({vp.x + vp.width, vp.y + vp.height, 0.0f});
        const Vector2 size = camera->ScreenSizeInWorld();
        // Compared without tolerance on purpose; ScreenSizeInWorld has to round just as the two
        // corner conversions do.
        EXPECT_EQ(size.x, std::fabs(p1.x - p0.x));
        EXPECT_EQ(size.y, std::fabs(p1.y - p0.y));
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraFlaggedMain) {
    EXPECT_EQ(Camera::Main(), camera);
    camera->isMain = false;
    EXPECT_EQ(Camera::Main(), nullptr);

    engine::GameObject& second = engine.CreateObject("Second");
    Camera& other = second.AddComponent<Camera>();
    // The new camera is picked without its flag being set here, so isMain starts out true.
    EXPECT_EQ(Camera::Main(), &other);
    camera->isMain = true;
    EXPECT_EQ(Camera::Main(), camera);  // enabled first
    // An inactive object takes its camera out of the choice even though the flag is still set.
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &other);
    other.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, DegenerateScreenAndSizeStayFinite) {
    // With no screen and no view height, both the aspect and the pixels per unit risk a division
    // by zero. Only finiteness is checked, not a particular value.
    engine.SetScreenSize(0, 0);
    camera->orthographicSize = 0.0f;
    const Vector3 p = camera->ScreenToWorldPoint({10.0f, 10.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(camera->ViewRect().width));
}

}  // namespace
