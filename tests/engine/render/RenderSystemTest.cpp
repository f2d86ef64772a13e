/*
 * Renders small scenes into a recording renderer and checks which triangles arrive, where, in what
 * colour and in what order. Sprites get distinct flat colours, so a triangle's colour tells which
 * object it came from. World content is culled against the camera, sorted and batched, then debug
 * lines and overlays follow. Enabling, disabling and moving objects show up at the next Render,
 * while destruction and particle bursts are given a tick first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RecordingRenderer.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector2;
using testing_render::RecordingRenderer;

// Fully saturated colours double as object labels, so two sprites in one scene should not share
// one.
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

/// A 540x960 screen looking at the origin with half-height 8 (60 pixels per unit).
class RenderSystemTest : public ::testing::Test {
protected:
    Engine engine{engine::EngineConfig{540, 960}};
    RecordingRenderer out;
    engine::Camera* camera = nullptr;

    // Gives the camera a background that differs from black, the clear colour expected when no
    // camera is enabled.
    void SetUp() override {
        GameObject& cam = engine.CreateObject("Main Camera");
        cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.AddComponent<engine::Camera>();
        camera->orthographicSize = 8.0f;
        camera->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1.0f};
    }

    // Creates a one-unit square, 60 pixels wide on this screen, centred on the position. Squares
    // are enabled in call order, which decides ties between equal sorting orders.
    SpriteRenderer& AddSquare(const char* name, Color color, engine::Vector3 position, int order = 0) {
        GameObject& obj = engine.CreateObject(name);
        obj.transform().SetPosition(position);
        return obj.AddComponent<SpriteRenderer>(Sprite::FromShape(name, {1.0f, 1.0f}, engine::ShapeKind::Rect, color),
                                                order);
    }

    /// The colours of the drawn triangles in draw order, each run of equal colours collapsed to one.
    [[nodiscard]] std::vector<Color> ColourRuns() const {
        std::vector<Color> runs;
        for (const auto& t : out.triangles) {
            // A square's two triangles share a colour and so form one run. Neighbouring objects of
            // the same colour would merge too.
            if (runs.empty() || !(runs.back() == t.v[0].color)) runs.push_back(t.v[0].color);
        }
        return runs;
    }
};

TEST_F(RenderSystemTest, WorldMapsToTopLeftPixelsAndClearsToTheCameraBackground) {
    AddSquare("up", kRed, {0.0f, 4.0f, 0.0f});
    engine.Render(out);
    EXPECT_EQ(out.clearColor, camera->backgroundColor);
    ASSERT_FALSE(out.triangles.empty());
    // Starts from inverted extremes so that the first corner replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& t : out.triangles) {
        for (const auto& v : t.v) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
    }
    // World y = 4 is 240 pixels above the middle, i.e. 240 pixels from the top.
    EXPECT_NEAR(minX, 240.0f, 1e-3f);
    // The square is half a unit either side of x = 0, so 270 - 30 = 240 to 270 + 30 = 300.
    // Vertically it spans 240 - 30 = 210 to 240 + 30 = 270.
    EXPECT_NEAR(maxX, 300.0f, 1e-3f);
    EXPECT_NEAR(minY, 210.0f, 1e-3f);
    EXPECT_NEAR(maxY, 270.0f, 1e-3f);

    camera->transform().SetPosition({0.0f, 4.0f, -10.0f});  // follow it up: now it sits in the middle
    engine.Render(out);
    ASSERT_FALSE(out.triangles.empty());
    // Corners 0 and 2 lie on opposite edges, so their y values add up to twice the centre: 2 * 480
    // = 960.
    EXPECT_NEAR(out.triangles[0].v[0].position.y + out.triangles[0].v[2].position.y, 960.0f, 1e-3f);
}

TEST_F(RenderSystemTest, GreyscaleMaterialDrawsGreyAndTintMultiplies) {
    SpriteRenderer& grey = AddSquare("grey", kRed, {-2.0f, 0.0f, 0.0f});
    grey.material = std::make_shared<engine::Material>("greyed");
    grey.material->SetFloat(engine::Material::kGrayscale, 1.0f);
    // Order 1 places this square after the grey one, which fixes triangles 0 and 1 as grey and 2
    // and 3 as tinted.
    SpriteRenderer& tinted = AddSquare("tinted", kYellow, {2.0f, 0.0f, 0.0f}, 1);
    tinted.color = Color{1.0f, 0.5f, 1.0f, 0.5f};
    engine.Render(out);

    ASSERT_EQ(out.triangles.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        for (const auto& v : out.triangles[i].v) {
            // Pure red keeps only the red luma weight, 0.299, and spreads it over all three
            // channels.
            EXPECT_NEAR(v.color.r, 0.299f, 1e-4f);
            EXPECT_NEAR(v.color.g, 0.299f, 1e-4f);
            EXPECT_NEAR(v.color.b, 0.299f, 1e-4f);
        }
    }
    // Yellow times the tint, channel by channel: (1 * 1, 1 * 0.5, 0 * 1, 1 * 0.5).
    EXPECT_EQ(out.triangles[2].v[0].color, (Color{1.0f, 0.5f, 0.0f, 0.5f}));

    // Changes the material already attached to the sprite; the next frame must pick up the new
    // value.
    grey.material->SetFloat(engine::Material::kGrayscale, 0.0f);
    engine.Render(out);
    ASSERT_FALSE(out.triangles.empty());
    EXPECT_EQ(out.triangles[0].v[0].color, kRed);
}

TEST_F(RenderSystemTest, SpritesOutsideTheViewAreCulled) {
    // The view reaches 4.5 units sideways and 8 up. The green square starts at 6 - 0.5 = 5.5 and
    // the blue one at 9 - 0.5 = 8.5, both outside. The yellow one starts at 4.8 - 0.5 = 4.3, so a
    // strip of it is visible although its centre is not.
    AddSquare("inside", kRed, {0.0f, 0.0f, 0.0f});
    AddSquare("right of view", kGreen, {6.0f, 0.0f, 0.0f});
    AddSquare("above view", kBlue, {0.0f, 9.0f, 0.0f});
    AddSquare("straddles the edge", kYellow, {4.8f, 0.0f, 0.0f});
    engine.Render(out);
    EXPECT_EQ(engine.render().DrawnLastFrame(), 2);
    EXPECT_TRUE(out.WithColor(kGreen).empty());
    EXPECT_TRUE(out.WithColor(kBlue).empty());
    EXPECT_FALSE(out.WithColor(kRed).empty());
    EXPECT_FALSE(out.WithColor(kYellow).empty());

    // The view now covers x from 1.5 to 10.5, which takes in the green square and leaves out the
    // red one, ending at 0.5.
    camera->transform().SetPosition({6.0f, 0.0f, -10.0f});
    engine.Render(out);
    EXPECT_FALSE(out.WithColor(kGreen).empty());
    EXPECT_TRUE(out.WithColor(kRed).empty());
}

TEST_F(RenderSystemTest, SortingOrderThenEnableOrder) {
    // Added deliberately out of order, so the result can only come from sorting: -3, then the two
    // zeros in the order they were enabled, then 5.
    AddSquare("top", kRed, {0.0f, 0.0f, 0.0f}, 5);
    AddSquare("bottom", kGreen, {0.0f, 0.0f, 0.0f}, -3);
    AddSquare("middle first", kBlue, {0.0f, 0.0f, 0.0f}, 0);
    AddSquare("middle second", kYellow, {0.0f, 0.0f, 0.0f}, 0);
    engine.Render(out);
    EXPECT_EQ(ColourRuns(), (std::vector<Color>{kGreen, kBlue, kYellow, kRed}));
    EXPECT_EQ(out.drawCalls, 1);  // the whole world goes out in one batch
}

TEST_F(RenderSystemTest, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    SpriteRenderer& a = AddSquare("a", kRed, {0.0f, 0.0f, 0.0f});
    SpriteRenderer& b = AddSquare("b", kGreen, {0.0f, 0.0f, 0.0f});
    SpriteRenderer& c = AddSquare("c", kBlue, {0.0f, 0.0f, 0.0f});
    AddSquare("d", kYellow, {0.0f, 0.0f, 0.0f});
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    engine.Destroy(c.gameObject());
    // Gives the engine a frame in which to carry out the destruction before rendering.
    engine.Tick();
    engine.Render(out);
    EXPECT_EQ(ColourRuns(), (std::vector<Color>{kYellow}));
    // Disabled and inactive renderers leave the count as well as the picture; only the yellow one
    // remains registered.
    EXPECT_EQ(engine.render().RendererCount(), 1u);

    b.gameObject().SetActive(true);  // re-enabled last, so drawn last among equals
    engine.Render(out);
    EXPECT_EQ(ColourRuns(), (std::vector<Color>{kYellow, kGreen}));
}

TEST_F(RenderSystemTest, ParticlesDrawAtTheirSortingOrder) {
    AddSquare("back", kRed, {0.0f, 0.0f, 0.0f}, 0);
    AddSquare("front", kBlue, {0.0f, 0.0f, 0.0f}, 10);
    GameObject& fx = engine.CreateObject("fx");
    auto& particles = fx.AddComponent<engine::ParticleSystem>();
    // The fields are set before the first tick, as that is when the burst is emitted.
    particles.burstCount = 5;
    // Without speed the particles stay at the centre, in view and on top of both squares.
    particles.speed = {0.0f, 0.0f};
    particles.lifetime = {1.0f, 1.0f};
    particles.sizeStart = particles.sizeEnd = 0.5f;
    particles.colorStart = particles.colorEnd = kGreen;
    particles.sortingOrder = 5;
    engine.Tick();
    engine.Render(out);
    EXPECT_EQ(ColourRuns(), (std::vector<Color>{kRed, kGreen, kBlue}));
    // Counts the particle system as one drawn item however many particles it holds: two squares
    // and one system.
    EXPECT_EQ(engine.render().DrawnLastFrame(), 3);
}

TEST_F(RenderSystemTest, DebugLinesDrawOverTheWorldForOneFrameOnlyWhileSwitchedOn) {
    // Even a high sorting order must not lift a sprite above the debug lines.
    AddSquare("world", kRed, {0.0f, 0.0f, 0.0f}, 100);
    engine::DebugDraw::SetEnabled(true);
    engine::DebugDraw::AddLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kGreen);
    engine::DebugDraw::AddLine({2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, kBlue);  // no length: nothing to draw
    engine.Render(out);
    EXPECT_EQ(ColourRuns(), (std::vector<Color>{kRed, kGreen}));
    const auto line = out.WithColor(kGreen);
    // A line is drawn as a thin quad, hence two triangles.
    ASSERT_EQ(line.size(), 2u);
    for (const auto& t : line) {
        for (const auto& v : t.v) {
            // One world unit from the middle of the screen runs from pixel 270 to 270 + 60 = 330.
            // The next check allows one pixel of thickness on either side of y = 480.
            EXPECT_TRUE(v.position.x >= 270.0f - 1e-3f && v.position.x <= 330.0f + 1e-3f) << v.position.x;
            EXPECT_NEAR(v.position.y, 480.0f, 1.0f + 1e-3f);
        }
    }
    // Rendering empties the list, so a line that should stay visible has to be added again for
    // each frame.
    EXPECT_TRUE(engine::DebugDraw::Lines().empty());
    engine.Render(out);
    EXPECT_TRUE(out.WithColor(kGreen).empty());

    // The switch is static and outlives this engine, so it is turned off here to keep later tests
    // unaffected. Lines added while it is off are not drawn.
    engine::DebugDraw::SetEnabled(false);
    engine::DebugDraw::AddLine({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, kGreen);
    engine.Render(out);
    EXPECT_TRUE(out.WithColor(kGreen).empty());
}

/// Appends its name to the recording renderer's log when drawn.
class NamedOverlay final : public engine::IOverlayDrawer {
public:
    NamedOverlay(std::string overlayName, int sortKey) : name(std::move(overlayName)), key(sortKey) {}
    [[nodiscard]] int OverlaySortKey() const override { return key; }
    void DrawOverlay(engine::IRenderer& renderer) override {
        // The cast holds because these tests render into a RecordingRenderer; with another
        // renderer it would be invalid.
        static_cast<RecordingRenderer&>(renderer).log.push_back(name);
    }

    std::string name;
    // Public and changeable, so a test can alter the order between two frames.
    int key;
};

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldByKeyEvenWithoutACamera) {
    AddSquare("world", kRed, {0.0f, 0.0f, 0.0f});
    NamedOverlay hud("hud", 10), popup("popup", 20), back("back", -1);
    // Overlays are registered by address and out of key order, so the drawing order must come from
    // the keys.
    engine.render().AddOverlay(&popup);
    engine.render().AddOverlay(&hud);
    engine.render().AddOverlay(&back);
    engine.render().AddOverlay(&hud);  // a second add changes nothing
    engine.Render(out);
    // The negative key puts "back" first among the overlays, yet still after the world's draw.
    EXPECT_EQ(out.log, (std::vector<std::string>{"begin", "draw", "back", "hud", "popup", "end"}));

    // The renderer does not clear its log between frames, so the first frame's entries would
    // otherwise remain in front.
    out.log.clear();
    // Moves the HUD from before the popup's 20 to after it without registering it again, which
    // shows that keys are read anew for later frames.
    hud.key = 30;
    engine.render().RemoveOverlay(&back);
    camera->SetEnabled(false);
    engine.Render(out);
    // Without an enabled camera there is no "draw" entry, but the frame still begins, clears to
    // opaque black and shows its overlays.
    EXPECT_EQ(out.log, (std::vector<std::string>{"begin", "popup", "hud", "end"}));
    EXPECT_EQ(out.clearColor, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    // The overlays are locals and die before the fixture's engine, which must not be left holding
    // their addresses.
    engine.render().RemoveOverlay(&hud);
    engine.render().RemoveOverlay(&popup);
}

}  // namespace
