/*
 * Drives the level editor with simulated touches and checks the outcome in the controller's block
 * list, the scene objects and the stored JSON. A test appends a level, opens the editor on it,
 * then taps, drags or clicks, and steps the engine so that queued input and popups take effect
 * before it asserts. The level is a shared pointer, so a test that keeps it sees the editor's
 * changes in memory, while StoredLevel shows what was saved. Blocks are addressed by their index
 * in the editor's list, which shifts when one is removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/editor/PopupBlockOnSceneAction.h"
#include "game/editor/PreviewModeController.h"
#include "game/look/SpriteGrayscale.h"
#include "game/ui/GameplayScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ToggleButton.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::EditModeController;
using game::GameModeController;
using Json = nlohmann::ordered_json;

class EditMode : public EditorFixture {
protected:
    // The base SetUp installs the mode table, so it has to run before Start launches the game and
    // goes to the menu.
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
    }
    // Looks at the last active popup alone, so a block menu covered by another popup counts as
    // closed. The null check lets it be asked while no popup manager exists.
    static bool MenuOpen() {
        const game::PopupManager* popups = game::PopupManager::Instance.Get();
        return popups != nullptr && !popups->ActivePopups().empty() &&
               dynamic_cast<game::PopupBlockOnSceneAction*>(popups->ActivePopups().back()) != nullptr;
    }
    // Returns the value shared by the block's sprites: 0 is normal colour, 1 is grey. EXPECT does
    // not stop the function, so without such a component it returns -1 instead of reading the
    // front of an empty list.
    static float Grey(const GameObject& block) {
        const auto greys = block.GetComponentsInChildren<game::SpriteGrayscale>(true);
        EXPECT_FALSE(greys.empty());
        float g = greys.empty() ? -1.0f : greys.front()->grayscale;
        for (const auto* e : greys) EXPECT_FLOAT_EQ(e->grayscale, g) << "the whole block greys together";
        return g;
    }
    // Parses the stored text anew at the call. Index 0 is the first level in the player's list,
    // the one under test when a test adds a single level.
    [[nodiscard]] Json StoredLevel(size_t index = 0) const { return Json::parse(Stored())["listLevels"][index]; }
    /// Taps a block and enters move mode for it through its menu.
    void EnterMoveMode(GameObject& block) {
        Tap(ScreenOf(block));
        ASSERT_TRUE(MenuOpen());
        Click("BtnMove");
        engine_.Step(2);
        ASSERT_EQ(Editor().FocusBlock(), &block);
    }
};

// The editor opens at the lowest block's y, limited to two view heights either side of 0; an empty
// level opens at the lower limit. With a view 10 units high the range is -20 to 20: blocks at 5
// and -3 open at -3, a block at -100 opens at -20, and blocks at 100 and 200 open at 20.
TEST_F(EditMode, TheCameraOpensAtTheLowestBlockClampedToTheRange) {
    const struct {
        std::vector<game::CustomLevelBlockDataItem> blocks;
        int limit;  // -1 the lowest limit, +1 the highest, 0 the lowest block's own height
        float y;
    } cases[] = {{{}, -1, 0.0f},
                 {{{Id::Star, {0.0f, 5.0f}}, {Id::BounceBlockAzure, {1.0f, -3.0f}}}, 0, -3.0f},
                 {{{Id::BounceBlockAzure, {0.0f, -100.0f}}}, -1, 0.0f},
                 {{{Id::BounceBlockAzure, {0.0f, 100.0f}}, {Id::Star, {0.0f, 200.0f}}}, 1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks.size());
        OpenEditor(AddLevel("Range", c.blocks));
        const float viewHeight = game::MyUtils::WindowSizeInWorld().y;
        EXPECT_FLOAT_EQ(Editor().LowestCamPos(), -2.0f * viewHeight);
        EXPECT_FLOAT_EQ(Editor().HighestCamPos(), 2.0f * viewHeight);
        const float expected = c.limit < 0 ? Editor().LowestCamPos() : c.limit > 0 ? Editor().HighestCamPos() : c.y;
        EXPECT_NEAR(CameraY(), expected, 1e-3f);
        const float range = Editor().HighestCamPos() - Editor().LowestCamPos();
        // The normalized position is 0 at the lower limit and 1 at the upper. For y = -3 in a
        // range of -20 to 20 it is 17 / 40 = 0.425.
        EXPECT_NEAR(Editor().scrollRect->VerticalNormalizedPosition(), (expected - Editor().LowestCamPos()) / range,
                    1e-4f)
            << "the scroll view and the camera agree";
        EXPECT_EQ(Editor().ListEditBlocks().size(), c.blocks.size());
    }
}

// Both blocks of a case stand at the same point, so one tap hits both and the draw order decides.
// A mine beats a platform whatever the placing order; between two platforms the later one wins.
TEST_F(EditMode, ATapOnStackedBlocksPicksTheOneDrawnOnTop) {
    const struct {
        const char* what;
        std::vector<game::CustomLevelBlockDataItem> blocks;
        size_t picked;
    } cases[] = {
        {"two platforms: the later drawn",
         {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::BounceBlockGreen, {0.0f, -30.0f}}},
         1},
        {"a mine under a platform placed later: the mine draws above",
         {{Id::DestroyBlockCircle, {0.0f, -30.0f}}, {Id::BounceBlockAzure, {0.0f, -30.0f}}},
         0},
        {"a platform under a mine",
         {{Id::BounceBlockGreen, {0.0f, -30.0f}}, {Id::DestroyBlockCircle, {0.0f, -30.0f}}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor(AddLevel("Stack", c.blocks));
        Tap(ScreenOf(Block(0)));
        ASSERT_TRUE(MenuOpen());
        auto* menu = dynamic_cast<game::PopupBlockOnSceneAction*>(game::PopupManager::Instance->ActivePopups().back());
        EXPECT_EQ(menu->Block(), &Block(c.picked));
        game::PopupManager::Instance->ClosePopup();
    }
}

TEST_F(EditMode, APlacedBlockStandsAtTheViewsCentreAndIsStoredAtOnce) {
    OpenEditor(AddLevel("Place"));
    PlaceFromPalette("TileBounce");
    ASSERT_EQ(Editor().ListEditBlocks().size(), 1u);
    const Vector3 at = Block(0).transform().Position();
    const Vector3 rig = game::MyCamera::Instance->transform().Position();
    EXPECT_FLOAT_EQ(at.x, rig.x);
    EXPECT_FLOAT_EQ(at.y, rig.y);
    // The whole array is compared, so an extra field such as a depth would fail, and ordered_json
    // makes the key order count too. The float is widened to double before it is dumped: 0.1f
    // would become 0.10000000149011612, so a store that rounded such a value to fewer digits would
    // not match.
    EXPECT_EQ(StoredLevel()["listBlocks"], Json::parse(R"([{"id":0,"pos":{"x":0.0,"y":)" + Json(at.y).dump() + "}}]"));
    PlaceFromPalette("TileFinish", true);  // from the palette's last row
    EXPECT_EQ(StoredLevel()["listBlocks"][1]["id"], 14);
}

TEST_F(EditMode, ALiftWithinThreePixelsIsATapAnythingFurtherOnlyScrolls) {
    OpenEditor(AddLevel("Tap", {{Id::BounceBlockAzure, {0.0f, -20.0f}}}));
    const Vector2 at = ScreenOf(Block(0));
    // The limit is strict: slips of 0, 2 and 2.9 pixels open the menu, 3.0 and 8.0 do not. The
    // screen point is reused for the whole loop, which relies on the view standing still between
    // taps.
    for (const float slip : {0.0f, 2.0f, 2.9f, 3.0f, 8.0f}) {
        SCOPED_TRACE(slip);
        Tap(at, {slip, 0.0f});
        EXPECT_EQ(MenuOpen(), slip < 3.0f);
        if (MenuOpen()) game::PopupManager::Instance->ClosePopup();
        engine_.Step(2);
    }
    // A long press-and-drag that starts on the block is no tap either: it scrolls the view.
    const float before = CameraY();
    // Tried after the slips because it scrolls the view, which leaves the kept screen point stale.
    Drag(at, at + Vector2{0.0f, 90.0f});
    EXPECT_FALSE(MenuOpen());
    EXPECT_LT(CameraY(), before - 1.0f) << "the scene follows the finger up, so the view goes down";
}

// The references to the blocks are held from before move mode until after it, so entering and
// leaving the mode must keep the same objects.
TEST_F(EditMode, MoveModeGreysTheOthersAndDragsOnlyTheChosenBlockWithItsGrip) {
    OpenEditor(AddLevel(
        "Move",
        {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::BounceBlockGreen, {2.0f, -28.0f}}, {Id::Star, {-2.0f, -27.0f}}}));
    GameObject& other = Block(0);
    GameObject& chosen = Block(1);
    EnterMoveMode(chosen);
    EXPECT_FALSE(Editor().panelBlocks->ActiveSelf());
    EXPECT_FALSE(Editor().panelHUD->ActiveSelf());
    EXPECT_FALSE(game::GameplayScene::Instance->gameObject().ActiveSelf());
    EXPECT_TRUE(Editor().panelEndMove->ActiveSelf());
    EXPECT_FLOAT_EQ(Grey(chosen), 0.0f);
    EXPECT_FLOAT_EQ(Grey(other), 1.0f);
    EXPECT_FLOAT_EQ(Grey(Block(2)), 1.0f);

    // A press on another block scrolls and moves nothing.
    const Vector3 otherAt = other.transform().Position();
    const Vector3 chosenAt = chosen.transform().Position();
    float camera = CameraY();
    Drag(ScreenOf(other), ScreenOf(other) + Vector2{0.0f, 120.0f});
    EXPECT_EQ(other.transform().Position(), otherAt);
    EXPECT_EQ(chosen.transform().Position(), chosenAt);
    EXPECT_LT(CameraY(), camera - 1.0f);

    // A press on the chosen block drags it, the grip kept; the view holds still meanwhile.
    camera = CameraY();
    // The grip is 14 pixels right of the centre and 5 below it. If the centre jumped to the
    // finger, the block would end -76, 55 pixels from its start instead of -90, 60, and the
    // position checks would fail.
    const Vector2 grip = ScreenOf(chosen) + Vector2{14.0f, -5.0f};
    const Vector3 startAt = chosen.transform().Position();
    Down(grip);
    engine_.Tick();
    EXPECT_TRUE(Editor().IsDragBlock());
    EXPECT_FALSE(Editor().panelDragCamera->ActiveSelf());
    // Six steps of -15, 10 pixels end at -90, 60, the point where the finger lifts.
    for (int i = 1; i <= 6; ++i) {
        Move(grip + Vector2{-15.0f * static_cast<float>(i), 10.0f * static_cast<float>(i)});
        engine_.Tick();
    }
    Up(grip + Vector2{-90.0f, 60.0f});
    engine_.Step(2);
    EXPECT_FALSE(Editor().IsDragBlock());
    EXPECT_TRUE(Editor().panelDragCamera->ActiveSelf());
    EXPECT_FLOAT_EQ(CameraY(), camera);
    const Vector3 movedTo = chosen.transform().Position();
    // Pixels become world units through the view height: at 20 units high, 960 / 20 = 48 pixels
    // make a unit, and 90 pixels are 1.875 units.
    EXPECT_NEAR(movedTo.x, startAt.x - 90.0f / PixelsPerUnit(), 1e-3f);
    EXPECT_NEAR(movedTo.y, startAt.y + 60.0f / PixelsPerUnit(), 1e-3f);
    // The drag is over but the end button has not been pressed, so the store still holds the x the
    // level was made with.
    EXPECT_EQ(StoredLevel()["listBlocks"][1]["pos"]["x"].get<float>(), 2.0f) << "stored when move mode ends";

    Click("BtnEndMove");
    engine_.Step(2);
    EXPECT_EQ(Editor().FocusBlock(), nullptr);
    EXPECT_TRUE(Editor().panelBlocks->ActiveSelf());
    EXPECT_FLOAT_EQ(Grey(other), 0.0f);
    const Json pos = StoredLevel()["listBlocks"][1]["pos"];
    EXPECT_FLOAT_EQ(pos["x"].get<float>(), movedTo.x);
    EXPECT_FLOAT_EQ(pos["y"].get<float>(), movedTo.y);
    EXPECT_EQ(pos.size(), 2u) << "no depth is stored";
}

TEST_F(EditMode, GuidesShowOverBounceBlocksOnlyAndTheirSwitchHidesThemAll) {
    OpenEditor(AddLevel("Guides", {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::Star, {0.0f, -28.0f}}}));
    const auto& blocks = Editor().ListEditBlocks();
    ASSERT_TRUE(blocks[0].guideline);
    EXPECT_FALSE(blocks[1].guideline) << "a star gets no guide";
    EXPECT_TRUE(blocks[0].guideline->ActiveSelf());
    EXPECT_FLOAT_EQ(blocks[0].guideline->transform().LocalPosition().y, Editor().guideBlockDistance);
    Click("BtnGuide");
    EXPECT_FALSE(Editor().toggleGuideline->IsOn());
    EXPECT_FALSE(blocks[0].guideline->ActiveSelf());
    // A bounce block placed now still gets a guide object, which is merely inactive: the check
    // below reads it through the block's reference.
    PlaceFromPalette("TileCrumbly");
    EXPECT_FALSE(Editor().ListEditBlocks().back().guideline->ActiveSelf()) << "placed while the guides are off";
    OpenEditor(game::EditModeController::LevelData);
    EXPECT_TRUE(Editor().toggleGuideline->IsOn()) << "every visit starts with the guides on";
    for (const auto& item : Editor().ListEditBlocks()) {
        if (item.guideline) {
            EXPECT_TRUE(item.guideline->ActiveSelf());
        }
    }
}

TEST_F(EditMode, RemovingTheLastBlockStoresAnEmptyList) {
    OpenEditor(AddLevel("Remove", {{Id::Turret, {0.0f, -30.0f}}}));
    Tap(ScreenOf(Block(0)));
    ASSERT_TRUE(MenuOpen());
    Click("BtnRemove");
    engine_.Step(3);
    EXPECT_TRUE(Editor().ListEditBlocks().empty());
    // An empty array is required, not a missing key: indexing an absent key on this non-const Json
    // yields null, which does not equal [].
    EXPECT_EQ(StoredLevel()["listBlocks"], Json::array());
    EXPECT_TRUE(game::PopupManager::Instance->ActivePopups().empty());
}

TEST_F(EditMode, ATestPlayReturnsToTheSameLevelAndASecondExitGoesToTheMenu) {
    const Level level = AddLevel("Round trip", {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::Star, {0.0f, -28.0f}}});
    OpenEditor(level);
    Click("BtnPlay");
    // OpenEditor waits for this same scene name, so the scene alone does not tell a test play from
    // the editor. The mode checks after the 40 frames do.
    ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
    engine_.Step(40);
    EXPECT_EQ(GameModeController::CurrentMode, game::GameMode::PreviewLevel);
    EXPECT_EQ(GameModeController::CurrentNavMode, game::NavGameMode::PreviewCustom);
    EXPECT_EQ(game::PreviewModeController::LevelData, level);
    // The same clicks serve both trips: from the test play they lead back to the editor, and from
    // the editor to the menu.
    const auto home = [&] {
        Click("GameplayUI/BtnPause");
        engine_.Step(20);
        Click("PopupPause/Content/BtnHome");
        engine_.Step(60);
    };
    home();
    ASSERT_TRUE(game::EditModeController::Instance);
    EXPECT_EQ(GameModeController::CurrentNavMode, game::NavGameMode::CustomLocal);
    EXPECT_EQ(game::EditModeController::LevelData, level);
    EXPECT_EQ(Editor().ListEditBlocks().size(), 2u);
    home();
    EXPECT_EQ(engine_.ActiveScene(), menutest::kMenu);
}

// The view's centre must rest between the green block at -24 and the fall block at -17. The start
// is then the green block, the nearest bounce block below, and not the azure one at -30: the body
// stands at x 1.5 and y -24 + 1 = -23.
TEST_F(EditMode, PlayFromHereStartsTheBodyOnTheBounceBlockBelowTheView) {
    OpenEditor(AddLevel("Tall", {{Id::BounceBlockAzure, {0.0f, -30.0f}},
                                 {Id::BounceBlockGreen, {1.5f, -24.0f}},
                                 {Id::FallBlock, {-1.0f, -17.0f}}}));
    Drag({440.0f, 900.0f}, {440.0f, 900.0f - 8.0f * PixelsPerUnit()});  // the view's centre up near -22
    engine_.Step(60);
    const float centre = CameraY();
    // Outside this gap another block could be the right start, and the numbers expected below
    // would no longer apply.
    ASSERT_GT(centre, -24.0f);
    ASSERT_LT(centre, -17.0f);
    Click("BtnPlayFromHere");
    ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
    engine_.Step(40);
    ASSERT_TRUE(game::PreviewModeController::PlayFromHeight.has_value());
    EXPECT_NEAR(*game::PreviewModeController::PlayFromHeight, centre, 0.01f);
    auto* preview = dynamic_cast<game::PreviewModeController*>(GameModeController::Instance->CurrentModeController());
    ASSERT_NE(preview, nullptr);
    // (The wobbly block the body has landed on by now may sway a little.)
    EXPECT_NEAR(preview->CalculatePlayerPos().x, 1.5f, 0.05f);
    EXPECT_NEAR(preview->CalculatePlayerPos().y, -23.0f, 0.05f);
}

TEST_F(EditMode, HomeFromATestPlayFromHereReopensTheEditorWhereThePlayerTestedFrom) {
    const Level level = AddLevel("Tall", {{Id::BounceBlockAzure, {0.0f, -30.0f}},
                                          {Id::BounceBlockGreen, {1.5f, -24.0f}},
                                          {Id::RopeWin, {0.0f, -10.0f}}});
    const auto playAndGoHome = [&](const char* button) {
        Click(button);
        ASSERT_TRUE(StepUntilScene(menutest::kGameplay));
        engine_.Step(40);
        Click("GameplayUI/BtnPause");
        engine_.Step(20);
        Click("PopupPause/Content/BtnHome");
        engine_.Step(60);
        ASSERT_TRUE(game::EditModeController::Instance);
    };
    OpenEditor(level);
    Drag({440.0f, 900.0f}, {440.0f, 900.0f - 8.0f * PixelsPerUnit()});
    engine_.Step(60);
    const float testedFrom = CameraY();
    // Shows that the view really left the opening height of -30. Otherwise the check after the
    // trip could not tell a restored height from a fresh opening.
    ASSERT_GT(testedFrom, -26.0f);
    playAndGoHome("BtnPlayFromHere");
    EXPECT_NEAR(CameraY(), testedFrom, 1e-3f);
    const float range = Editor().HighestCamPos() - Editor().LowestCamPos();
    EXPECT_NEAR(Editor().scrollRect->VerticalNormalizedPosition(), (testedFrom - Editor().LowestCamPos()) / range,
                1e-4f)
        << "the scroll view agrees with the camera";
    // A test play from the start comes back to the lowest block, as a visit from the card does.
    playAndGoHome("BtnPlay");
    EXPECT_NEAR(CameraY(), -30.0f, 1e-3f);
}

TEST_F(EditMode, UndoingAChangeBringsBackTheVerifiedMarkItClearedWithItsProof) {
    const Level level = AddLevel("Proved", {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::RopeWin, {0.0f, -26.0f}}});
    // Set after AddLevel has saved, so the stored text does not carry the mark yet. The stored
    // mark found after the undo was therefore written by the editor.
    level->verified = true;
    level->proof = "the proof of these two blocks";
    OpenEditor(level);
    PlaceFromPalette("TileStar", true);
    ASSERT_FALSE(level->verified);
    Click("BtnUndo");
    EXPECT_TRUE(level->verified);
    EXPECT_EQ(level->proof, "the proof of these two blocks");
    EXPECT_EQ(StoredLevel()["verified"], true) << "stored with the blocks at once";
    EXPECT_EQ(Editor().txtBlockCount->text, "2 blocks - verified");
    Click("BtnRedo");  // the changed blocks again: unproved
    EXPECT_FALSE(level->verified);
    // An unproved level is stored without the key, not with the value false.
    EXPECT_FALSE(StoredLevel().contains("verified"));
}

// Two places and a move make three steps. Undo and redo first go over the move, then three undos
// empty the list and one redo brings back the platform. The star makes the second step and drops
// the undone ones, so two steps remain.
TEST_F(EditMode, UndoAndRedoStepThroughPlacesAndMovesAndStoreEachListAtOnce) {
    OpenEditor(AddLevel("History"));
    EXPECT_FALSE(Editor().btnUndo->interactable);
    PlaceFromPalette("TileBounce");
    PlaceFromPalette("TileMine");
    GameObject& mine = Block(1);
    const Vector3 placedAt = mine.transform().Position();
    // The two overlap; the mine, drawn above the platform, takes the tap.
    EnterMoveMode(mine);
    const Vector2 grip = ScreenOf(mine);
    Drag(grip, grip + Vector2{120.0f, 0.0f});
    Click("BtnEndMove");
    engine_.Step(2);
    // From here the block is looked up by index, not through mine, so the test does not depend on
    // undo keeping the same object.
    const float movedX = Block(1).transform().Position().x;
    ASSERT_GT(movedX, placedAt.x + 1.0f);

    Click("BtnUndo");
    EXPECT_FLOAT_EQ(Block(1).transform().Position().x, placedAt.x);
    EXPECT_FLOAT_EQ(StoredLevel()["listBlocks"][1]["pos"]["x"].get<float>(), placedAt.x);
    EXPECT_TRUE(Editor().btnRedo->interactable);
    Click("BtnRedo");
    EXPECT_FLOAT_EQ(StoredLevel()["listBlocks"][1]["pos"]["x"].get<float>(), movedX);
    for (int i = 0; i < 3; ++i) Click("BtnUndo");
    EXPECT_EQ(StoredLevel()["listBlocks"], Json::array());
    EXPECT_FALSE(Editor().btnUndo->interactable);
    Click("BtnRedo");
    EXPECT_EQ(StoredLevel()["listBlocks"].size(), 1u);
    PlaceFromPalette("TileStar", true);  // a new step drops what was undone
    EXPECT_FALSE(Editor().btnRedo->interactable);
    EXPECT_EQ(Editor().History().UndoSteps(), 2u);
}

// The grid step is a quarter of a unit, so a snapped coordinate times 4 is a whole number.
TEST_F(EditMode, TheGridSnapIsOffAtFirstAndSnapsPlacedAndMovedBlocks) {
    OpenEditor(AddLevel("Grid"));
    Drag({400.0f, 500.0f}, {400.0f, 463.0f});  // the view off the grid
    engine_.Step(120);                         // and still
    const float off = CameraY();
    // If the view rested on a grid height by chance, snapped and unsnapped places would be equal
    // and the checks below would prove nothing.
    ASSERT_NE(std::fmod(off * 4.0f, 1.0f), 0.0f);
    PlaceFromPalette("TileBounce");
    EXPECT_FLOAT_EQ(Block(0).transform().Position().y, off) << "off: one to one";
    Click("BtnGrid");
    ASSERT_TRUE(Editor().toggleGridSnap->IsOn());
    PlaceFromPalette("TileSpikes");
    const float snapped = Block(1).transform().Position().y;
    // For example, a view at -37.37 gives -149.48, which rounds to -149, and the block stands at
    // -37.25.
    EXPECT_FLOAT_EQ(snapped * 4.0f, std::round(off * 4.0f));
    EnterMoveMode(Block(1));  // the spikes, drawn above the platform they overlap
    Drag(ScreenOf(Block(1)) + Vector2{3.0f, 2.0f}, ScreenOf(Block(1)) + Vector2{-77.0f, 41.0f});
    for (const float v : {Block(1).transform().Position().x, Block(1).transform().Position().y}) {
        EXPECT_FLOAT_EQ(v * 4.0f, std::round(v * 4.0f)) << v;
    }
}

TEST_F(EditMode, QuickDoubleTapsOnTheMenusActOnce) {
    OpenEditor(AddLevel("Double", {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::Star, {2.0f, -27.0f}}}));
    // The button's screen point is taken once, so the second press lands on the same pixel even if
    // the button has gone by then. The two taps take four frames, and 20 more let the popups
    // settle.
    const auto doubleTap = [&](const std::string& path) {
        GameObject* obj = engine_.Find(path);
        ASSERT_NE(obj, nullptr) << path;
        const Vector2 at = *engine_.ui().ScreenCenterOf(*obj);
        for (int i = 0; i < 2; ++i) {
            Down(at);
            engine_.Tick();
            Up(at);
            engine_.Tick();
        }
        engine_.Step(20);
    };
    // The mine lands at the view's centre, which is the platform's place at y -30, the height of
    // the lowest block.
    Click("Palette/PaletteScroll/Grid/TileMine");
    engine_.Step(20);
    doubleTap("BtnPlace");
    EXPECT_EQ(Editor().ListEditBlocks().size(), 3u) << "one block placed";
    EXPECT_TRUE(game::PopupManager::Instance->ActivePopups().empty());

    // Index 1 is still the star. Removing it moves the mine from index 2 to index 1, which the
    // move below relies on.
    Tap(ScreenOf(Block(1)));
    ASSERT_TRUE(MenuOpen());
    doubleTap("BtnRemove");
    EXPECT_EQ(Editor().ListEditBlocks().size(), 2u) << "one block removed";

    EnterMoveMode(Block(1));       // the mine, drawn above the platform under it
    Click("GameplayUI/BtnPause");  // hidden in move mode: nothing opens
    EXPECT_TRUE(game::PopupManager::Instance->ActivePopups().empty());
    doubleTap("BtnEndMove");
    EXPECT_EQ(Editor().FocusBlock(), nullptr);
    EXPECT_EQ(Editor().History().UndoSteps(), 2u) << "the place and the remove; an unmoved block is no step";
}

TEST_F(EditMode, OnlyTheFirstFingerCounts) {
    OpenEditor(AddLevel("Fingers", {{Id::BounceBlockAzure, {0.0f, -30.0f}}, {Id::Star, {2.0f, -28.0f}}}));
    // A second finger's tap on a block while the first rests on the sky opens nothing.
    const Vector2 sky{100.0f, 700.0f};
    Down(sky);
    engine_.Tick();
    Down(ScreenOf(Block(1)), 1);
    engine_.Tick();
    Up(ScreenOf(Block(1)), 1);
    engine_.Step(2);
    EXPECT_FALSE(MenuOpen());
    Up(sky);
    engine_.Step(2);

    // In move mode the block follows the first finger only.
    EnterMoveMode(Block(0));
    const Vector2 grip = ScreenOf(Block(0));
    const Vector3 before = Block(0).transform().Position();
    Down(grip);
    engine_.Tick();
    Down(grip + Vector2{100.0f, 100.0f}, 1);
    engine_.Tick();
    // Both moves arrive in one frame, the second finger's first. The block must take the -30
    // pixels of finger 0; following finger 1 would carry it right and up.
    Move(grip + Vector2{160.0f, 160.0f}, 1);
    Move(grip + Vector2{-30.0f, 0.0f});
    engine_.Tick();
    Up(grip + Vector2{160.0f, 160.0f}, 1);
    Up(grip + Vector2{-30.0f, 0.0f});
    engine_.Step(2);
    EXPECT_NEAR(Block(0).transform().Position().x, before.x - 30.0f / PixelsPerUnit(), 1e-3f);
    EXPECT_FLOAT_EQ(Block(0).transform().Position().y, before.y);
}

}  // namespace
