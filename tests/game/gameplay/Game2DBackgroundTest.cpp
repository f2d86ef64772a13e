/*
 * Checks how a background picks a picture and scales it to the 9 x 16 view in world space or to
 * the pixels of a canvas on screen. Each background is built inactive, given its mode and sprites,
 * then activated, and after a tick its scale or size is read. Fill stretches each axis on its own;
 * Cover uses the larger of the two ratios for both, so the picture keeps its shape and may
 * overhang.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CameraRigScene.h"
#include "engine/data/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Game2DBackground.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Sprite;
using engine::Vector2;
using engine::Vector3;
using game::Game2DBackground;
using gameplay_test::CameraRig;
using gameplay_test::RunTicks;

std::shared_ptr<const Sprite> Picture(const char* name, Vector2 size) {
    return Sprite::FromShape(name, size, engine::ShapeKind::Rect);
}

/// A 540 x 960 screen showing 9 x 16 world units.
class Game2DBackgroundTest : public ::testing::Test {
protected:
    Engine engine;
    CameraRig r = CameraRig::Build(engine);

    /// A world-space background under the camera's jolt object, as the rig would carry it.
    Game2DBackground& MakeWorld(Game2DBackground::Mode mode, std::shared_ptr<const Sprite> current,
                                std::vector<std::shared_ptr<const Sprite>> sprites) {
        GameObject& obj = engine.CreateObject("Background", &r.jolt->transform());
        // Inactive while it is assembled, so the component wakes with its space, mode and sprites
        // already set.
        obj.SetActive(false);
        obj.transform().SetLocalScale({7.0f, 7.0f, 7.0f});  // the fit starts over from scale 1
        obj.AddComponent<engine::SpriteRenderer>(std::move(current));
        auto& bg = obj.AddComponent<Game2DBackground>();
        bg.m_space = Game2DBackground::Space::World;
        bg.m_mode = mode;
        bg.m_sprites = std::move(sprites);
        obj.SetActive(true);
        return bg;
    }
};

TEST_F(Game2DBackgroundTest, WorldFillStretchesToTheViewAndCoverScalesEvenly) {
    const auto picture = Picture("bg", {3.0f, 4.0f});  // x 3 fills the width, x 4 the height
    Game2DBackground& fill = MakeWorld(Game2DBackground::Mode::Fill, nullptr, {picture});
    Game2DBackground& cover = MakeWorld(Game2DBackground::Mode::Cover, nullptr, {picture});
    RunTicks(engine, 1);
    ASSERT_NE(fill.GetComponent<engine::SpriteRenderer>(), nullptr);
    ASSERT_NE(cover.GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(fill.GetComponent<engine::SpriteRenderer>()->sprite, picture);
    // 9 / 3 = 3 and 16 / 4 = 4, with depth left at 1. Cover takes the larger, 4, for every axis, z
    // included.
    EXPECT_EQ(fill.transform().LocalScale(), (Vector3{3.0f, 4.0f, 1.0f}));
    EXPECT_EQ(cover.transform().LocalScale(), (Vector3{4.0f, 4.0f, 4.0f}));
    const engine::Bounds covered = cover.GetComponent<engine::SpriteRenderer>()->WorldBounds();
    EXPECT_FLOAT_EQ(covered.size.x, 12.0f);  // the excess width is cropped by the view
    EXPECT_FLOAT_EQ(covered.size.y, 16.0f);
}

TEST_F(Game2DBackgroundTest, PicksEachCandidateAtRandomAndAnEmptyListStillFits) {
    const auto a = Picture("a", {9.0f, 16.0f});
    const auto b = Picture("b", {4.5f, 8.0f});
    Game2DBackground& bg = MakeWorld(Game2DBackground::Mode::Cover, nullptr, {a, b});
    RunTicks(engine, 1);
    ASSERT_NE(bg.GetComponent<engine::SpriteRenderer>(), nullptr);
    bool sawA = false, sawB = false;
    // A fixed seed makes the 40 picks repeatable, so both pictures turning up does not depend on
    // luck from run to run.
    engine::Random::Global().Seed(3);
    for (int i = 0; i < 40; ++i) {
        bg.ChangeSprite();
        const auto shown = bg.GetComponent<engine::SpriteRenderer>()->sprite;
        sawA = sawA || shown == a;
        sawB = sawB || shown == b;
        // No tick runs after ChangeSprite, so it must refit at once. Picture a already has the
        // size of the view; b is half as large and needs 2.
        EXPECT_FLOAT_EQ(bg.transform().LocalScale().x, shown == a ? 1.0f : 2.0f);
    }
    EXPECT_TRUE(sawA && sawB);

    const auto kept = Picture("kept", {1.0f, 2.0f});
    Game2DBackground& empty = MakeWorld(Game2DBackground::Mode::Fill, kept, {});
    RunTicks(engine, 1);
    ASSERT_NE(empty.GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(empty.GetComponent<engine::SpriteRenderer>()->sprite, kept);
    // An empty list keeps the renderer's own picture, and 1 x 2 units need 9 / 1 and 16 / 2.
    EXPECT_EQ(empty.transform().LocalScale(), (Vector3{9.0f, 8.0f, 1.0f}));
}

// There is no picture to measure, so no ratio can be formed. The scale still goes from the initial
// 7 to 1, which shows that the reset does not depend on a fit.
TEST_F(Game2DBackgroundTest, WorldPictureWithoutSizeStaysAtScaleOne) {
    Game2DBackground& bg = MakeWorld(Game2DBackground::Mode::Cover, nullptr, {});
    RunTicks(engine, 1);
    EXPECT_EQ(bg.transform().LocalScale(), Vector3::One());
}

TEST_F(Game2DBackgroundTest, ScreenImageFitsThePixelsUnderAScaledCanvas) {
    struct Case {
        const char* name;
        Game2DBackground::Mode mode;
        Vector2 pictureSize;
        Vector2 expectedPixels;
    };
    // Cover picks the larger pixels-per-unit ratio. For 10 x 10 it is 960 / 10 = 96 over 54,
    // giving 960 x 960; for 1 x 4 it is 540 / 1 over 240, giving 540 x 2160.
    const Case cases[] = {
        {"cover, screen shape", Game2DBackground::Mode::Cover, {2.25f, 4.0f}, {540.0f, 960.0f}},
        {"cover, wider picture", Game2DBackground::Mode::Cover, {10.0f, 10.0f}, {960.0f, 960.0f}},
        {"cover, taller picture", Game2DBackground::Mode::Cover, {1.0f, 4.0f}, {540.0f, 2160.0f}},
        {"fill ignores the shape", Game2DBackground::Mode::Fill, {1.0f, 4.0f}, {540.0f, 960.0f}},
    };
    GameObject& canvasObj = engine.CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<engine::Canvas>();  // 1080 x 1920 reference: scale 0.5
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& obj = engine.CreateObject("Background", &canvasObj.transform());
        obj.SetActive(false);
        auto& image = obj.AddComponent<engine::Image>();
        auto& bg = obj.AddComponent<Game2DBackground>();
        bg.m_space = Game2DBackground::Space::Screen;
        bg.m_mode = c.mode;
        bg.m_sprites = {Picture("bg", c.pictureSize)};
        obj.SetActive(true);
        RunTicks(engine, 1);
        const auto* rect = obj.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(image.sprite, bg.m_sprites[0]);
        EXPECT_EQ(rect->anchoredPosition, (Vector2{0.0f, 0.0f}));
        // sizeDelta is in canvas units, so the scale factor 0.5 turns it into screen pixels: 1080
        // units are 540 pixels.
        EXPECT_NEAR(rect->sizeDelta.x * 0.5f, c.expectedPixels.x, 1e-2f);
        EXPECT_NEAR(rect->sizeDelta.y * 0.5f, c.expectedPixels.y, 1e-2f);
    }
}

}  // namespace
