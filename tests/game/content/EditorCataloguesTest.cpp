/*
 * Checks that the catalogues behind the level editor agree on the same block kinds. For each kind
 * it looks up the editor block, the thumbnail picture and the playable block, then builds the
 * first two in an engine to check colliders, layer, grey-out parts and measured size. The last
 * test builds the editor's own template and counts the palette's tiles.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/content/base/Blocks.h"
#include "game/content/editor/EditorBlocks.h"
#include "game/content/editor/EditorContent.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/editor/EditBlockOnMenu.h"
#include "game/look/SpriteGrayscale.h"
#include "game/look/UiKit.h"
#include "game/util/MyUtils.h"

namespace {

using engine::GameObject;
using game::BuildingBlockId;

// Kinds are walked as the ids 0 to 14, so a kind added after these is not covered until this
// number grows.
constexpr int kKinds = 15;

TEST(EditorCatalogues, EveryKindHasAnEditorBlockAPictureAndAPlayableBlock) {
    for (int i = 0; i < kKinds; ++i) {
        const auto id = static_cast<BuildingBlockId>(i);
        SCOPED_TRACE(i);
        EXPECT_NE(game::EditorBlocks().GetBlock(id), nullptr);
        EXPECT_NE(game::BlockPictures().GetBlock(id), nullptr);
        EXPECT_NE(game::PlayableBlocks().GetBlock(id), nullptr);
    }
}

TEST(EditorCatalogues, EditorBlocksAreTouchedOnTheirRootAndGreyOutWhole) {
    engine::Engine engine;
    for (int i = 0; i < kKinds; ++i) {
        SCOPED_TRACE(i);
        GameObject& block = engine.Instantiate(*game::EditorBlocks().GetBlock(static_cast<BuildingBlockId>(i)));
        EXPECT_NE(block.GetComponent<engine::Collider2D>(), nullptr) << "the collider sits on the root";
        EXPECT_EQ(block.Layer(), game::kEditorBlockLayer);
        // Together with the root check above, a count of one means that the root's collider is the
        // only one.
        EXPECT_EQ(block.GetComponentsInChildren<engine::Collider2D>(true).size(), 1u) << "and nowhere else";
        const auto renderers = block.GetComponentsInChildren<engine::SpriteRenderer>(true);
        // Without this, a block with no pictures would pass the loop below unchecked.
        EXPECT_FALSE(renderers.empty());
        for (const engine::SpriteRenderer* r : renderers) {
            EXPECT_NE(r->gameObject().GetComponent<game::SpriteGrayscale>(), nullptr) << "every picture greys out";
        }
    }
}

TEST(EditorCatalogues, ThumbnailPicturesSitAtTheirLowerLeftAndTheSpanningKindsFillTheWidth) {
    engine::Engine engine;
    GameObject& canvas = game::kit::MakeCanvas(engine, "Canvas", 0);
    GameObject& area =
        game::kit::MakeRect(canvas, "Area", game::kit::Place::At({0.5f, 0.5f}, {0, 0}, game::kThumbnailSize));
    for (int i = 0; i < kKinds; ++i) {
        const auto id = static_cast<BuildingBlockId>(i);
        SCOPED_TRACE(i);
        GameObject& picture = engine.Instantiate(*game::BlockPictures().GetBlock(id), &area.transform());
        const auto* rt = picture.GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the
        // picture's full size and can be compared with the measured one below.
        EXPECT_EQ(rt->anchorMin, engine::Vector2(0.0f, 0.0f));
        EXPECT_EQ(rt->anchorMax, engine::Vector2(0.0f, 0.0f));
        EXPECT_EQ(rt->pivot, engine::Vector2(0.0f, 0.0f));
        // Measured as the cards measure it: the union of the picture's rects, in the area's units.
        const engine::Vector2 size = game::MyUtils::GetRectSizeRecursive(picture) / canvas.transform().LossyScale().x;
        // A piece sticking out would make the union larger than the picture's own rect.
        EXPECT_NEAR(size.x, rt->sizeDelta.x, 0.01f) << "the pieces stay inside the picture";
        EXPECT_NEAR(size.y, rt->sizeDelta.y, 0.01f);
        if (game::ChooseCustomLvlItem::IsCenterBlock(id)) {
            EXPECT_FLOAT_EQ(rt->sizeDelta.x, game::kThumbnailSize.x);
        } else {
            // The other kinds must stay under half the thumbnail's width.
            EXPECT_LT(rt->sizeDelta.x, game::kThumbnailSize.x * 0.5f);
        }
    }
}

TEST(EditorCatalogues, ThePaletteOffersEveryKindOnce) {
    engine::Engine engine;
    GameObject& mode = engine.CreateObject("Mode");
    mode.SetActive(false);  // only its make-up is looked at
    engine.Instantiate(game::EditModeTemplate(), &mode.transform());
    // The argument takes in inactive objects; everything here sits under a switched-off parent and
    // would otherwise be left out.
    const auto tiles = mode.GetComponentsInChildren<game::EditBlockOnMenu>(true);
    std::set<int> kinds;
    std::set<std::string> names;
    for (const game::EditBlockOnMenu* tile : tiles) {
        kinds.insert(static_cast<int>(tile->blockId));
        names.insert(tile->gameObject().name);
    }
    EXPECT_EQ(tiles.size(), static_cast<size_t>(kKinds));
    // Sets drop duplicates, so 15 tiles with 15 different ids means no kind is offered twice; one
    // repeated kind would leave 14 here.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kKinds));
    EXPECT_EQ(names.size(), static_cast<size_t>(kKinds)) << "each tile has a name of its own";
}

}  // namespace
