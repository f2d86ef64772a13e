#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/data/JsonRecord.h"
#include "engine/render/Camera.h"
#include "game/data/CustomLevelData.h"
#include "game/data/Levels.h"
#include "game/editor/ChooseCustomLvlItem.h"
#include "game/editor/EditModeController.h"
#include "game/gameplay/MyCamera.h"
#include "game/gameplay/MyPlayer.h"
#include "game/util/MyUtils.h"
#include "game/util/ObjectPool.h"
#include "tests/support/ProgramRun.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::BuildingBlockId;
using Json = nlohmann::ordered_json;
using test::ProgramRun;

constexpr int kMenu = 1;
constexpr int kGameplay = 2;

bool BodyInPlay() {
    const game::MyPlayer* body = game::MyPlayer::Instance.Get();
    return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
}

/// The road of a maker through the driver: the taps, drags and typing of a player.
class EditorRoad : public ::testing::Test {
protected:
    static std::filesystem::path DataDir() {
        return std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("editor-road-" + std::to_string(::getpid()));
    }
    static game::EditModeController& Editor() { return *game::EditModeController::Instance; }
    static float CameraY() { return game::MyCamera::Instance->transform().Position().y; }
    static Vector2 ScreenOf(Vector3 world) {
        return game::MyCamera::Instance->mainCamera->WorldToScreenPoint(world).XY();
    }

    void Tap(ProgramRun& run, Vector2 at) {
        run.Touch("down", at.x, at.y);
        run.Step(2);
        run.Touch("up", at.x, at.y);
        run.Step(2);
    }
    /// A finger pressed at `from`, moved in even steps to `to`, held still a moment (so the view
    /// does not coast on) and lifted.
    void Drag(ProgramRun& run, Vector2 from, Vector2 to) {
        constexpr int kSteps = 12;
        run.Touch("down", from.x, from.y);
        run.Step(1);
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            run.Touch("move", from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            run.Step(1);
        }
        run.Step(30);
        run.Touch("up", to.x, to.y);
        run.Step(20);
    }
    /// Scrolls the view up by `units` world units with a drag on empty sky.
    void ScrollUp(ProgramRun& run, float units) {
        const float pixelsPerUnit = 960.0f / game::MyUtils::WindowSizeInWorld().y;
        Drag(run, {440.0f, 640.0f}, {440.0f, 640.0f - units * pixelsPerUnit});
    }
    /// Scrolls the palette to its last row (or back to its first) with a drag across the tiles.
    void ScrollPalette(ProgramRun& run, bool toLastRow) {
        const Vector2 middle{270.0f, 110.0f};
        const Vector2 shift{0.0f, toLastRow ? 110.0f : -110.0f};
        Drag(run, middle, middle + shift);
    }
    /// Picks a kind on the palette and confirms it.
    void Place(ProgramRun& run, const std::string& tile) {
        ASSERT_EQ(run.Click("Palette/PaletteScroll/Grid/" + tile)["ok"], true) << tile;
        run.Step(20);
        const Json place = run.Click("BtnPlace");
        ASSERT_EQ(place["ok"], true) << place.dump() << run.State().dump();
        run.Step(20);
    }
    static Json StoredLevels(ProgramRun& run) {
        return Json::parse(run.Send({{"cmd", "settings"}})["settings"]["KEY_CUSTOM_LEVEL_DATA"].get<std::string>());
    }
};

TEST_F(EditorRoad, CreateALevelPlayItToAWinAndFindItsCardAfterARestart) {
    std::filesystem::remove_all(DataDir());
    {
        ProgramRun run(DataDir());
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
        run.Step(30);
        // The own-levels tab opens at three stars: level 1 played with all of its stars first.
        ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
        run.Step(20);
        run.Send({{"cmd", "seed"}, {"value", 1}});
        ASSERT_EQ(run.Click("Level1")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kGameplay && BodyInPlay(); }));
        ASSERT_TRUE(run.PlayTrace(*game::TraceOfLevel(1)));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassNormalMode"); }, 300));
        run.Step(60);
        ASSERT_EQ(run.Click("PopupPlayPassNormalMode/Content/BtnHome")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
        run.Step(40);

        // Create "Sky": the tab, the add card, the name typed, the free confirm.
        ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
        run.Step(10);
        ASSERT_EQ(run.Click("BtnAddLevel")["ok"], true);
        run.Step(20);
        ASSERT_TRUE(run.HasPopup("PopupChangeName"));
        run.Send({{"cmd", "type"}, {"text", "  Sky  "}});
        run.Step(2);
        ASSERT_EQ(run.Click("BtnChangeNoAds")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["gameMode"] == 2 && game::EditModeController::Instance; }));
        run.Step(60);
        EXPECT_EQ(run.Find("TxtLevelName")["text"], "Sky");
        EXPECT_FLOAT_EQ(CameraY(), Editor().LowestCamPos()) << "an empty level opens at the bottom of the range";

        // Five blocks, snapped to the grid: a bounce block, a star above it, the finish rope above
        // that, a wobbly block higher up and a mine at the top.
        ASSERT_EQ(run.Click("BtnGrid")["ok"], true);
        Place(run, "TileBounce");
        ScrollUp(run, 2.0f);
        ScrollPalette(run, true);  // the star and the finish rope are on the palette's last row
        Place(run, "TileStar");
        ScrollUp(run, 1.0f);
        Place(run, "TileFinish");
        ScrollUp(run, 3.0f);
        ScrollPalette(run, false);
        Place(run, "TileWobbly");
        ASSERT_EQ(Editor().ListEditBlocks().size(), 4u);

        // Move the wobbly block 2.5 units to the left: tap it, Move, drag it, Done.
        engine::GameObject* wobbly = Editor().ListEditBlocks().back().block.Get();
        const Vector3 placedAt = wobbly->transform().Position();
        Tap(run, ScreenOf(placedAt));
        ASSERT_TRUE(run.HasPopup("PopupBlockOnSceneAction"));
        ASSERT_EQ(run.Click("BtnMove")["ok"], true);
        run.Step(5);
        EXPECT_EQ(Editor().FocusBlock(), wobbly);
        const float pixelsPerUnit = 960.0f / game::MyUtils::WindowSizeInWorld().y;
        const Vector2 grip = ScreenOf(placedAt) + Vector2{12.0f, 4.0f};
        Drag(run, grip, grip - Vector2{2.5f * pixelsPerUnit, 0.0f});
        run.Shot(test::ScreenshotPath("road-editor-move.png"));
        ASSERT_EQ(run.Click("BtnEndMove")["ok"], true);
        run.Step(5);
        const Vector3 movedTo = wobbly->transform().Position();
        EXPECT_NEAR(movedTo.x, placedAt.x - 2.5f, 1e-4f);
        EXPECT_NEAR(movedTo.y, placedAt.y, 1e-4f) << "the grip offset is kept; the move was sideways";

        // Undo and redo the move: each restores and stores the list at once.
        ASSERT_EQ(run.Click("BtnUndo")["ok"], true);
        run.Step(3);
        EXPECT_NEAR(StoredLevels(run)["listLevels"][0]["listBlocks"][3]["pos"]["x"].get<float>(), placedAt.x, 1e-4f);
        ASSERT_EQ(run.Click("BtnRedo")["ok"], true);
        run.Step(3);
        EXPECT_NEAR(StoredLevels(run)["listLevels"][0]["listBlocks"][3]["pos"]["x"].get<float>(), movedTo.x, 1e-4f);

        ScrollUp(run, 4.0f);
        Place(run, "TileMine");
        ScrollUp(run, -6.0f);
        run.Shot(test::ScreenshotPath("road-editor.png"));

        const Json level = StoredLevels(run)["listLevels"][0];
        EXPECT_EQ(level["name"], "Sky") << "the name is stored without the spaces typed around it";
        ASSERT_EQ(level["listBlocks"].size(), 5u);
        const int kinds[] = {0, 13, 14, 1, 3};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(level["listBlocks"][i]["id"], kinds[i]) << i;
        // On the grid, and (a drag scrolls from where it passes the drag threshold) a little less
        // than the distances dragged apart.
        float y[5];
        for (int i = 0; i < 5; ++i) {
            y[i] = level["listBlocks"][i]["pos"]["y"].get<float>();
            EXPECT_FLOAT_EQ(y[i] * 4.0f, std::round(y[i] * 4.0f)) << i;
            EXPECT_FLOAT_EQ(level["listBlocks"][i]["pos"]["x"].get<float>() * 4.0f,
                            std::round(level["listBlocks"][i]["pos"]["x"].get<float>() * 4.0f))
                << i;
        }
        EXPECT_FLOAT_EQ(y[0], Editor().LowestCamPos());
        EXPECT_GT(y[1] - y[0], 1.5f);
        EXPECT_LE(y[1] - y[0], 2.0f);
        EXPECT_GT(y[2] - y[1], 0.5f);
        EXPECT_LE(y[2] - y[1], 1.0f);

        // Test play: the body bounces through the star into the finish rope.
        ASSERT_EQ(run.Click("BtnPlay")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["gameMode"] == 3 && BodyInPlay(); }));
        ASSERT_TRUE(run.StepUntil([&] { return run.HasPopup("PopupPlayPassPreviewMode"); }, 600));
        run.Step(150);  // the star flies into the bar
        EXPECT_EQ(run.Find("PopupPlayPassPreviewMode/Content/StarBar/Track/Value")["text"], "1/1");
        run.Shot(test::ScreenshotPath("preview-pass.png"));
        ASSERT_EQ(run.Click("PopupPlayPassPreviewMode/Content/BtnHome")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["gameMode"] == 2 && game::EditModeController::Instance; }));
        run.Step(40);
        EXPECT_EQ(run.State()["navMode"], 2);
        EXPECT_EQ(Editor().ListEditBlocks().size(), 5u) << "back in the editor on the same level";
        EXPECT_EQ(StoredLevels(run)["listLevels"][0]["collectedStars"], 0) << "a test play stores no stars";

        // Home through the pause popup: the menu reopens on the own-levels tab.
        ASSERT_EQ(run.Click("GameplayUI/BtnPause")["ok"], true);
        run.Step(20);
        ASSERT_EQ(run.Click("PopupPause/Content/BtnHome")["ok"], true);
        ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
        run.Step(40);
        EXPECT_TRUE(run.Find("TabCustomLocalMode")["activeInHierarchy"].get<bool>());
    }
    {
        ProgramRun again(DataDir(), false);  // the program started anew, advertisements on
        ASSERT_TRUE(again.StepUntil([&] { return again.State()["scene"] == kMenu; }));
        again.Step(30);
        const Json level = StoredLevels(again)["listLevels"][0];
        EXPECT_EQ(level["listBlocks"].size(), 5u);
        ASSERT_EQ(again.Click("MenuCanvas/BtnPlay")["ok"], true);
        again.Step(20);
        ASSERT_EQ(again.Click("TabMyLevels")["ok"], true);
        again.Step(30);
        EXPECT_EQ(again.Find("CustomLevel1/Card/TxtLvlName")["text"], "Sky");
        auto* card = again.Engine().FindComponent<game::ChooseCustomLvlItem>();
        ASSERT_NE(card, nullptr);
        size_t pictures = 0;
        for (const auto& child : card->poolBlocks->gameObject().Children()) pictures += child->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(pictures, 5u) << "the thumbnail shows every block";
        again.Shot(test::ScreenshotPath("road-custom-list.png"));

        // The player's name: the dialog waits for an advertisement before its confirm is usable.
        ASSERT_EQ(again.Click("ObjUserName")["ok"], true);
        again.Step(90);
        EXPECT_EQ(again.Find("BtnChangeHasAds")["interactable"], true);
        again.Shot(test::ScreenshotPath("rename-dialog.png"));
    }
    std::filesystem::remove_all(DataDir());
}

}  // namespace
