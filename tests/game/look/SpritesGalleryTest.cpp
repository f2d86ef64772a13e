/*
 * Validates the game's sprites and draws them into a gallery that is both saved as a PNG and
 * probed for colour. Two lists of factory functions feed the checks on names, shapes and sharing,
 * and the icon list also fills the gallery's grid. The fixture builds camera and scene before the
 * test body runs; world sprites are placed by hand there, so a new one needs its own line besides
 * its list entry. Colour checks name world points, which are converted to pixels for the renderer
 * at hand, so the same point can be read at either resolution.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/look/Palette.h"
#include "game/look/Sprites.h"

namespace {

namespace sp = game::sprites;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

using SpriteFactory = sp::SpritePtr (*)();

// Holds functions and not sprites, so listing a sprite here does not build it.
const std::vector<SpriteFactory>& WorldSprites() {
    static const std::vector<SpriteFactory> all{
        sp::PlayerBody,     sp::BounceAzure,    sp::BounceGreen,     sp::DestroyRect, sp::DestroyCircle, sp::FallBlock,
        sp::RopeLineSprite, sp::RopeCircleRing, sp::CircleCenterHub, sp::Turret,      sp::TurretBullet,  sp::Star,
        sp::WinRope,        sp::WallPiece,      sp::BottomWall,      sp::Background,  sp::BackgroundAlt, sp::Particle,
        sp::Burst};
    return all;
}

// The order matters for the gallery: an icon's index decides its grid cell and, for most of them,
// its tile colour.
const std::vector<SpriteFactory>& Icons() {
    static const std::vector<SpriteFactory> all{
        sp::IconArrowLeft, sp::IconArrowRight, sp::IconPause,  sp::IconMusicOn,   sp::IconMusicOff, sp::IconSoundOn,
        sp::IconSoundOff,  sp::IconLock,       sp::IconStar,   sp::IconStarEmpty, sp::IconHome,     sp::IconReplay,
        sp::IconNext,      sp::IconTrophy,     sp::IconShield, sp::IconVideo};
    return all;
}

// Whether a polygon (as the batch fans it from its first point) is convex with some area.
bool IsConvex(const std::vector<Vector2>& points) {
    if (points.size() < 3) return false;
    int sign = 0;
    // Looks at each corner in turn, with the indices wrapping round to close the outline. The sign
    // of the cross product tells which way the corner turns: (0, 0), (1, 0), (1, 1) gives 1, a
    // left turn. A convex outline turns the same way at all its corners.
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Points in a line or on top of each other do not turn, so they neither set the direction
        // nor break it.
        if (std::abs(cross) < 1e-7f) continue;
        const int s = cross > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    // Still 0 when no corner turned: the points lie on one line and enclose no area.
    return sign != 0;
}

TEST(SpritesTest, EverySpriteIsNamedSizedMadeOfValidShapesAndBuiltOnce) {
    std::set<std::string> names;
    std::vector<SpriteFactory> all = WorldSprites();
    all.insert(all.end(), Icons().begin(), Icons().end());
    for (const SpriteFactory make : all) {
        const sp::SpritePtr sprite = make();
        ASSERT_NE(sprite, nullptr);
        SCOPED_TRACE(sprite->name);
        EXPECT_FALSE(sprite->name.empty());
        EXPECT_TRUE(names.insert(sprite->name).second) << "names must be unique";
        EXPECT_GT(sprite->size.x, 0.0f);
        EXPECT_GT(sprite->size.y, 0.0f);
        EXPECT_FALSE(sprite->shapes.empty());
        EXPECT_EQ(make(), sprite) << "built once, then shared";
        for (const engine::Shape& shape : sprite->shapes) {
            // A fully transparent shape would count as present while drawing nothing.
            EXPECT_GT(shape.color.a, 0.0f);
            if (shape.kind == engine::ShapeKind::Polygon) {
                EXPECT_TRUE(IsConvex(shape.points));
            }
        }
    }
    for (const SpriteFactory make : Icons()) EXPECT_EQ(make()->size, Vector2(1.0f, 1.0f)) << make()->name;
}

// The gallery: every world sprite at its game size on the backdrop, walls and floor where the
// game puts them, and the icons large on button tiles.
class SpritesGalleryTest : public ::testing::Test {
protected:
    // With the camera's 16 units of height this gives 60 pixels per unit and a view 9 units wide,
    // from -4.5 to 4.5.
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        engine::GameObject& cameraObject = engine_.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 8.0f;
        camera.backgroundColor = game::palette::kSkyBottom;
        // Order -10 keeps the backdrop behind the rest, whose orders start at 0.
        Place(sp::Background(), {0.0f, 0.0f}, -10);
        BuildGallery();
    }

    // Returns the renderer so that a caller can still mirror the sprite or stretch it through
    // drawSize.
    engine::SpriteRenderer& Place(const sp::SpritePtr& sprite, Vector2 at, int order = 0, float scale = 1.0f) {
        engine::GameObject& obj = engine_.CreateObject(sprite->name);
        obj.transform().SetPosition({at.x, at.y, 0.0f});
        obj.transform().SetLocalScale({scale, scale, 1.0f});
        return obj.AddComponent<engine::SpriteRenderer>(sprite, order);
    }

    void BuildGallery() {
        // Eight pieces two units apart, from y = -7 to 7, line both sides of the 16-unit view.
        for (int i = 0; i < 8; ++i) {
            const float y = -7.0f + 2.0f * static_cast<float>(i);
            Place(sp::WallPiece(), {-4.25f, y}, 5);
            Place(sp::WallPiece(), {4.25f, y}, 5).flipX = true;
        }
        // Stretched over the whole 9-unit width, and one order above the walls so that it covers
        // their lower ends.
        Place(sp::BottomWall(), {0.0f, -7.8f}, 6).drawSize = Vector2{9.0f, 0.4f};

        Place(sp::PlayerBody(), kPlayerAt);
        Place(sp::Star(), kStarAt);
        Place(sp::TurretBullet(), {0.1f, 6.8f});
        Place(sp::Particle(), {1.0f, 6.8f});
        Place(sp::Burst(), {1.9f, 6.8f});
        Place(sp::CircleCenterHub(), {2.9f, 6.8f});
        Place(sp::BounceAzure(), {-2.0f, 5.6f});
        Place(sp::BounceGreen(), {1.8f, 5.6f});
        Place(sp::DestroyRect(), {-2.0f, 4.5f});
        Place(sp::FallBlock(), {1.8f, 4.5f});
        Place(sp::DestroyCircle(), kMineAt);
        Place(sp::Turret(), {-0.5f, 3.1f});
        Place(sp::RopeCircleRing(), {2.3f, 2.9f}, 0, 0.6f);
        // Shares the ring's centre, so it needs the higher order to show on top.
        Place(sp::CircleCenterHub(), {2.3f, 2.9f}, 1);
        Place(sp::WinRope(), {-1.0f, 1.5f});
        Place(sp::RopeLineSprite(), {-1.5f, 0.4f}).drawSize = Vector2{3.0f, 0.06f};
        Place(sp::BackgroundAlt(), {2.6f, 0.2f}, 0, 0.2f);
        // A small play moment: the body resting on a platform under a star, a mine beside.
        Place(sp::BounceGreen(), {-2.3f, -1.2f});
        // In front of the platform, which stays at order 0.
        Place(sp::PlayerBody(), {-2.3f, -0.68f}, 1);
        Place(sp::Star(), {-0.9f, -0.2f});
        Place(sp::FallBlock(), {0.2f, -1.6f});
        Place(sp::TurretBullet(), {1.2f, -0.6f});

        const std::vector<SpriteFactory>& icons = Icons();
        const auto tile = engine::Sprite::FromShape(
            "IconTile", {1.0f, 1.0f},
            engine::Shape{engine::ShapeKind::RoundedRect, {0, 0}, {1, 1}, game::palette::kGo, 0.25f});
        const auto blueTile = engine::Sprite::FromShape(
            "IconTileBlue", {1.0f, 1.0f},
            engine::Shape{engine::ShapeKind::RoundedRect, {0, 0}, {1, 1}, game::palette::kBlue, 0.25f});
        const auto cardTile = engine::Sprite::FromShape(
            "IconTileCard", {1.0f, 1.0f},
            engine::Shape{engine::ShapeKind::RoundedRect, {0, 0}, {1, 1}, game::palette::kCard, 0.25f});
        for (size_t i = 0; i < icons.size(); ++i) {
            // Six columns: icon 7 is in column 1 of row 1, at (-1.8, -4.5). The 16 icons take two
            // full rows and four cells of a third.
            const Vector2 at{-3.0f + 1.2f * static_cast<float>(i % 6), -3.2f - 1.3f * static_cast<float>(i / 6)};
            const sp::SpritePtr icon = icons[i]();
            // Chosen by name, so a renamed icon drops to the alternating tiles without failing a
            // test.
            const bool golden = icon->name == "IconStar" || icon->name == "IconStarEmpty" || icon->name == "IconLock" ||
                                icon->name == "IconTrophy";
            // The tile is 1.1 wide and the icon 0.8, which leaves a rim of 0.15 on each side.
            Place(golden ? cardTile : (i % 2 == 0 ? tile : blueTile), at, 2, 1.1f);
            Place(icon, at, 3, 0.8f);
        }
    }

    // World point to top-left surface pixel on the gallery's camera.
    static std::pair<int, int> ToPixel(Vector2 world, int width = kWidth, int height = kHeight) {
        const float ppu = static_cast<float>(height) / 16.0f;
        const float halfWidth = static_cast<float>(width) * 0.5f / ppu;
        // World y points up and pixel y down, hence the subtraction from the view's top at 8. The
        // origin lands on (270, 480) at the default size. The casts cut off fractions, and a point
        // outside the view gives a pixel outside the surface, since nothing is clamped.
        return {static_cast<int>((world.x + halfWidth) * ppu), static_cast<int>((8.0f - world.y) * ppu)};
    }

    static Color Sample(backends::HeadlessRenderer& r, Vector2 world) {
        // Takes the size from the renderer itself; with the defaults, the double-sized image would
        // be read at the wrong place.
        const auto [x, y] = ToPixel(world, r.Width(), r.Height());
        return r.ReadPixel(x, y);
    }

    static std::string ShotPath(const std::string& file) {
        const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        // Has to run before saving, as the folder may not exist yet; when it does, the call
        // changes nothing.
        std::filesystem::create_directories(dir);
        return (dir / file).string();
    }

    // Used both for placing these sprites and for sampling them, so moving one here keeps its
    // colour check on target.
    static constexpr Vector2 kPlayerAt{-2.9f, 6.8f};
    static constexpr Vector2 kStarAt{-1.5f, 6.8f};
    static constexpr Vector2 kMineAt{-2.6f, 3.1f};
    engine::Engine engine_;
};

TEST_F(SpritesGalleryTest, RendersEverySpriteIntoAScreenshot) {
    backends::HeadlessRenderer renderer(kWidth, kHeight);
    ASSERT_TRUE(renderer.Valid());
    engine_.Render(renderer);
    const std::string path = ShotPath("sprites-gallery.png");
    // Drops the file of an earlier run, so the size check below can only pass on a newly written
    // one.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer.SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    const Color star = Sample(renderer, kStarAt);
    EXPECT_GT(star.r, 0.85f);
    EXPECT_GT(star.g, 0.7f);
    EXPECT_LT(star.b, 0.75f) << "the star's heart is yellow";
    const Color mine = Sample(renderer, kMineAt);
    EXPECT_GT(mine.r, 0.8f);
    EXPECT_LT(mine.g, 0.5f) << "the mine's core is red";
    const Color body = Sample(renderer, kPlayerAt + Vector2{0.0f, -0.2f});
    EXPECT_GT(body.r + body.g + body.b, 2.4f) << "the body is a light cream";
    // A gap in the gallery: below the fall block placed at y = -1.6 and above the icon tiles,
    // whose tops reach -2.65. Anything placed here would break the check.
    const Color sky = Sample(renderer, {0.5f, -2.3f});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_LT(sky.r + sky.g + sky.b, 1.0f) << "the backdrop is a dark blue night";
    // Both walls carry their red spikes on the side facing the field (the right one mirrored).
    for (const float x : {-4.08f, 4.08f}) {
        // The walls stand at x = -4.25 and 4.25, so this point is 0.17 towards the field from
        // each. If the right wall lost its flipX, its spikes would face outwards and miss it.
        const Color spike = Sample(renderer, {x, -0.875f});
        EXPECT_GT(spike.r, 0.8f) << x;
        EXPECT_LT(spike.b, 0.5f) << x;
        // This one is 0.2 outwards from the wall's position and 0.05 inside the edge of the view.
        const Color outerStone = Sample(renderer, {x < 0.0f ? -4.45f : 4.45f, -0.875f});
        EXPECT_LT(outerStone.r, 0.45f) << "stone, not danger, at the screen edge " << x;
    }
    // Just 0.05 above the bottom of the view, three pixels at this size.
    const Color floor = Sample(renderer, {0.0f, -7.95f});
    EXPECT_GT(floor.r, 0.4f) << "the floor strip glows red";

    // A sharper copy for looking at details; same view, twice the pixels.
    backends::HeadlessRenderer large(kWidth * 2, kHeight * 2);
    ASSERT_TRUE(large.Valid());
    engine_.Render(large);
    ASSERT_TRUE(large.SavePng(ShotPath("sprites-gallery@2x.png")));
    // The same world point falls on twice the pixel coordinates here, so a matching colour shows
    // that the view scaled and did not shift.
    const Color largeStar = Sample(large, kStarAt);
    EXPECT_GT(largeStar.r, 0.85f);
    EXPECT_LT(largeStar.b, 0.75f);
}

}  // namespace
