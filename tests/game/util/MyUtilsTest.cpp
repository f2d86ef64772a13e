/*
 * Checks the static MyUtils helpers: those that need a scene run against a live engine, the others
 * on plain bounds, angles, names and vectors. The scene tests share a fixture that builds an
 * engine and one camera before the test body; the helpers are given no engine, so they have to
 * find the current one themselves. A scene test adds its objects, lets frames pass with Tick or
 * Step where the result depends on them, and then reads return values or changed components.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/look/EffectButtonClick.h"
#include "game/look/Materials.h"
#include "game/look/UIGrayscale.h"
#include "game/util/MyUtils.h"

namespace {

using engine::Bounds;
using engine::Vector2;
using engine::Vector3;
using game::MyUtils;

/// A 540x960 screen looking at the origin with half-height 8: the view is 9 x 16 world units.
class UtilsScene : public ::testing::Test {
protected:
    // engine_ is a member, so it exists before this body runs, and gtest builds a new fixture for
    // each test. The tests below count on this scale: 16 units over 960 pixels make 60 pixels to a
    // unit.
    UtilsScene() {
        engine::GameObject& cam = engine_.CreateObject("Camera");
        cam.AddComponent<engine::Camera>().orthographicSize = 8.0f;
    }
    engine::Engine engine_;
};

TEST_F(UtilsScene, WindowSizeAndViewBorders) {
    const Vector2 size = MyUtils::WindowSizeInWorld();
    // The width follows from the height and the screen's shape: 16 * 540 / 960 = 9.
    EXPECT_NEAR(size.x, 9.0f, 1e-4f);
    EXPECT_NEAR(size.y, 16.0f, 1e-4f);
    EXPECT_TRUE(MyUtils::IsInCameraView({4.5f, 8.0f, 3.0f}, 0.0f));  // the corner counts as inside
    EXPECT_TRUE(MyUtils::IsInCameraView({-4.5f, -8.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(MyUtils::IsInCameraView({4.5f + 1e-3f, 0.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(MyUtils::IsInCameraView({0.0f, -8.01f, 0.0f}, 0.0f));
    // The last argument widens the view on its sides: 4.5 + 0.5 = 5.0, so this point lies exactly
    // on the widened border and still counts.
    EXPECT_TRUE(MyUtils::IsInCameraView({5.0f, 0.0f, 0.0f}, 0.5f));
}

// The first call gives MyUtils a chance to remember a camera. That one is then destroyed and a
// frame passes before its successor exists, so an answer held over from the first call would show
// up in the last comparison.
TEST_F(UtilsScene, MainCameraIsFetchedAgainAfterItIsGone) {
    engine::Camera* first = MyUtils::MainCamera();
    ASSERT_NE(first, nullptr);
    engine_.Destroy(first->gameObject());
    engine_.Tick();
    engine::GameObject& cam = engine_.CreateObject("Camera2");
    auto& second = cam.AddComponent<engine::Camera>();
    EXPECT_EQ(MyUtils::MainCamera(), &second);
}

// Bounds are given as centre and size. b spans x 0 to 2 and y 0 to 4, c spans x 3 to 5 and y 1 to
// 3, so their union spans 0 to 5 and 0 to 4. Were the empty one taken as a point at (5, 5), its
// union with b would have its centre at (2.5, 2.5) instead of b's.
TEST(MyUtilsBounds, UnionTreatsZeroSizeAsEmpty) {
    const Bounds empty{{5.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const Bounds b{{1.0f, 2.0f, 0.0f}, {2.0f, 4.0f, 0.0f}};
    const Bounds c{{4.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    EXPECT_EQ(MyUtils::UnionBounds(empty, b).center, b.center);
    EXPECT_EQ(MyUtils::UnionBounds(b, empty).size, b.size);
    const Bounds u = MyUtils::UnionBounds(b, c);
    EXPECT_FLOAT_EQ(u.Min().x, 0.0f);
    EXPECT_FLOAT_EQ(u.Max().x, 5.0f);
    EXPECT_FLOAT_EQ(u.Max().y, 4.0f);
}

TEST_F(UtilsScene, SpriteTreesMeasureTheirSpritesAndNothingElse) {
    engine::GameObject& root = engine_.CreateObject("root");
    engine::GameObject& child = engine_.CreateObject("child", &root.transform());
    EXPECT_EQ(MyUtils::GetSpriteSizeRecursive(root), Vector2(0.0f, 0.0f));
    auto sprite = engine::Sprite::FromShape("box", {2.0f, 1.0f}, engine::ShapeKind::Rect);
    child.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    child.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    engine::GameObject& other = engine_.CreateObject("other", &root.transform());
    other.AddComponent<engine::SpriteRenderer>().sprite = sprite;
    other.SetActive(false);  // inactive children count too
    // The child's sprite covers x 2 to 4 and the inactive one -1 to 1, which gives -1 to 4, a
    // width of 5. Without the inactive object it would be 2.
    const Vector2 size = MyUtils::GetSpriteSizeRecursive(root);
    EXPECT_NEAR(size.x, 5.0f, 1e-5f);
    EXPECT_NEAR(size.y, 1.0f, 1e-5f);
}

TEST(MyUtilsAngles, WrapAngleByWholeTurns) {
    struct Case {
        float angle, min, max, expected;
    };
    // Both ends of the range are allowed results: 180 stays 180, and -1080 plus three turns stops
    // at 0 without going on to 360.
    const Case cases[] = {{370, -180, 180, 10}, {-190, -180, 180, 170}, {180, -180, 180, 180},
                          {725, 0, 360, 5},     {-1080, 0, 360, 0},     {45, 0, 360, 45}};
    for (const Case& c : cases) EXPECT_NEAR(MyUtils::WrapAngle(c.angle, c.min, c.max), c.expected, 1e-3f) << c.angle;
    // A range under a full turn cannot be honoured; the call returns instead of spinning for ever.
    EXPECT_EQ(MyUtils::WrapAngle(500.0f, 0.0f, 90.0f), 500.0f);
}

TEST(MyUtilsNames, RandomUserNameIsGuestAndSixDigits) {
    // The generator is shared by the whole process; a fixed seed makes the 2000 names the same on
    // each run.
    engine::Random::Global().Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string name = MyUtils::RandomUserName();
        // Five letters and six digits. These checks are ASSERTs because std::stoi below throws
        // when no digits follow the prefix.
        ASSERT_EQ(name.size(), 11u) << name;
        ASSERT_EQ(name.rfind("Guest", 0), 0u);
        const int n = std::stoi(name.substr(5));
        ASSERT_GE(n, 100000);
        ASSERT_LT(n, 999999);
        seen.insert(name);
    }
    // Names may repeat: 2000 draws from about 900000 numbers give some two repeats on average, so
    // the bound leaves ample room.
    EXPECT_GT(seen.size(), 1900u);
}

TEST_F(UtilsScene, FrameDelayRunsInTheNextFrameAndNeverAfterItsOwnerIsGone) {
    engine::GameObject& host = engine_.CreateObject("host");
    auto& owner = host.AddComponent<engine::Camera>();  // any component can own the routine
    // Keeps this second camera from competing with the fixture's as the main one.
    owner.isMain = false;
    int runs = 0;
    MyUtils::FrameDelayExec(owner, 1, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    engine_.Tick();
    EXPECT_EQ(runs, 1);
    MyUtils::FrameDelayExec(owner, 3, [&] { ++runs; });
    // Two of the three frames pass, so the call is still pending when its host is switched off;
    // the five further frames would be enough to run it.
    engine_.Step(2);
    host.SetActive(false);
    engine_.Step(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilsScene, ScreenPointRaycastsFindCollidersUnderThePoint) {
    engine::GameObject& block = engine_.CreateObject("block");
    block.SetLayer(4);
    block.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 2.0f});
    engine_.Tick();
    const Vector2 center{270.0f, 480.0f};  // the middle of the screen is the world origin
    EXPECT_EQ(MyUtils::ScreenPointRaycast2D(center, 1u << 4), &block);
    EXPECT_EQ(MyUtils::ScreenPointRaycast2D(center, 1u << 3), nullptr);
    // At 60 pixels to a unit the block covers 60 pixels on each side of the middle, so this corner
    // point misses it even with every layer in the mask.
    EXPECT_EQ(MyUtils::ScreenPointRaycast2D({10.0f, 10.0f}, ~0u), nullptr);
    EXPECT_EQ(MyUtils::ScreenPointRaycast2DAll(center, ~0u).size(), 1u);
}

TEST_F(UtilsScene, SetBtnActiveGreysStopsAndRestores) {
    game::RegisterMaterials();
    engine::GameObject& canvas = engine_.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& btnObj = engine_.CreateObject("Btn", &canvas.transform());
    btnObj.AddComponent<engine::RectTransform>();
    btnObj.AddComponent<engine::Image>();
    auto& grey = btnObj.AddComponent<game::UIGrayscale>();
    auto& button = btnObj.AddComponent<engine::Button>();
    auto& effect = btnObj.AddComponent<game::EffectButtonClick>();
    auto& anim = btnObj.AddComponent<engine::Animator>();
    engine::GameObject& icon = engine_.CreateObject("Icon", &btnObj.transform());
    icon.AddComponent<engine::RectTransform>();
    icon.AddComponent<engine::Image>();
    auto& iconGrey = icon.AddComponent<game::UIGrayscale>();
    engine_.Tick();

    // One call on the button reaches the components beside it and the grayscale of the child icon
    // as well.
    MyUtils::SetBtnActive(button, false);
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(effect.Interactable());
    EXPECT_FALSE(anim.Enabled());
    EXPECT_EQ(grey.grayscale, 1.0f);
    EXPECT_EQ(iconGrey.grayscale, 1.0f);
    EXPECT_TRUE(btnObj.ActiveSelf());  // still visible
    MyUtils::SetBtnActive(button, true);
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(effect.Interactable());
    EXPECT_TRUE(anim.Enabled());
    EXPECT_EQ(grey.grayscale, 0.0f);
    EXPECT_EQ(iconGrey.grayscale, 0.0f);
}

TEST(MyUtilsLog, FormatsVectors) {
    // Whole numbers lose their decimals, and the parts are parted by semicolons.
    EXPECT_EQ(MyUtils::FormatLog(Vector2{1.5f, -2.0f}, "pos"), "pos: (1.5; -2)");
    EXPECT_EQ(MyUtils::FormatLog(Vector3{1.0f, 2.0f, 3.25f}, "p3"), "p3: (1; 2; 3.25)");
}

}  // namespace
