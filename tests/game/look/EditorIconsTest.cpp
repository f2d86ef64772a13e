/*
 * Checks the editor's icon sprites as data, then draws them to a picture for the eye. One list of
 * factory functions feeds both tests: the first calls every factory and looks at the sprite's
 * name, size, shapes and sharing, the second puts each icon on a tile in front of a camera and
 * saves the frame as a PNG. The second test judges only that the picture could be rendered and
 * saved, not how it looks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/look/EditorIcons.h"
#include "game/look/Palette.h"

namespace {

namespace sp = game::sprites;
using engine::Vector2;
using SpriteFactory = sp::SpritePtr (*)();

// Holds the factories, not their sprites, so a test can call one twice and compare the results. A
// new icon must be added here to be checked and drawn.
const std::vector<SpriteFactory>& EditorIcons() {
    static const std::vector<SpriteFactory> all{
        sp::IconPencil, sp::IconTrash, sp::IconShare, sp::IconUndo,  sp::IconRedo,     sp::IconGrid, sp::IconGuide,
        sp::IconMove,   sp::IconCheck, sp::IconPlus,  sp::IconBuild, sp::IconPlayFrom, sp::IconUser, sp::IconSpinner};
    return all;
}

// A plain function pointer cannot carry an argument, so each form of the cover gets a wrapper
// without parameters.
sp::SpritePtr CoverAbove() {
    return sp::EditorCover(true);
}
sp::SpritePtr CoverBelow() {
    return sp::EditorCover(false);
}

TEST(EditorIcons, EveryPictureIsNamedOnceSizedAndBuiltOnce) {
    std::vector<SpriteFactory> all = EditorIcons();
    all.insert(all.end(), {sp::GuideMarker, CoverAbove, CoverBelow});
    std::set<std::string> names;
    for (const SpriteFactory make : all) {
        const sp::SpritePtr sprite = make();
        ASSERT_NE(sprite, nullptr);
        SCOPED_TRACE(sprite->name);
        EXPECT_TRUE(names.insert(sprite->name).second) << "names must be unique";
        EXPECT_FALSE(sprite->shapes.empty());
        // This compares pointers: a factory that built an equal but new sprite on each call would
        // fail.
        EXPECT_EQ(make(), sprite) << "built once, then shared";
    }
    // Only the icons must be one unit square; the marker and the covers are left out.
    for (const SpriteFactory make : EditorIcons()) EXPECT_EQ(make()->size, Vector2(1.0f, 1.0f)) << make()->name;
    // The guide's origin is on its dashed line, near its top: a marker placed 3.5 above a block
    // marks the top of a bounce there.
    EXPECT_GT(sp::GuideMarker()->pivot.y, 0.9f);
}

// Every editor icon large on a button tile, for looking at them.
TEST(EditorIconScreenshots, RenderIntoAGallery) {
    engine::Engine engine;
    engine::GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = game::palette::kSkyBottom;
    const auto tile = engine::Sprite::FromShape(
        "Tile", {1.0f, 1.0f},
        engine::Shape{engine::ShapeKind::RoundedRect, {0, 0}, {1, 1}, game::palette::kBlue, 0.25f});
    const std::vector<SpriteFactory>& icons = EditorIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        // Four to a row, by integer division: icon 5 is in column 1 of row 1, at (-1, 4). The
        // fourteen icons end in the row at y 0, above the guide at -3.
        const Vector2 at{-3.0f + 2.0f * static_cast<float>(i % 4), 6.0f - 2.0f * static_cast<float>(i / 4)};
        // Both objects share one position, so the higher order is what puts the icon over its
        // tile.
        for (const auto& [sprite, order] : {std::pair{tile, 0}, std::pair{icons[i](), 1}}) {
            engine::GameObject& obj = engine.CreateObject(sprite->name);
            obj.transform().SetPosition({at.x, at.y, 0.0f});
            obj.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
            obj.AddComponent<engine::SpriteRenderer>(sprite, order);
        }
    }
    engine::GameObject& guide = engine.CreateObject("Guide");
    guide.transform().SetPosition({0.0f, -3.0f, 0.0f});
    guide.AddComponent<engine::SpriteRenderer>(sp::GuideMarker(), 0);
    backends::HeadlessRenderer renderer(540, 960);
    ASSERT_TRUE(renderer.Valid());
    engine.Render(renderer);
    const std::filesystem::path dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(renderer.SavePng((dir / "editor-icons.png").string()));
}

}  // namespace
