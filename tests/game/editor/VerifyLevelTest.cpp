/*
 * Opens levels in the editor, presses Verify and checks how the search ends: with a proof, with a
 * message, by a cancel or by leaving the scene. The search runs on a worker thread while the tests
 * tick the engine, so a result is read only after the popup has stopped running. The outcome is
 * then checked in the popup, the level's mark and the editor's block count, and for a winnable
 * level also in the stored text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/Text.h"
#include "game/editor/PopupVerifyLevel.h"
#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"
#include "game/solver/LevelProof.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::BuildingBlockId;
using game::PopupVerifyLevel;

constexpr BuildingBlockId A = BuildingBlockId::BounceBlockAzure;
constexpr BuildingBlockId Win = BuildingBlockId::RopeWin;

std::vector<game::CustomLevelBlockDataItem> Blocks(std::vector<std::tuple<BuildingBlockId, float, float>> list) {
    std::vector<game::CustomLevelBlockDataItem> blocks;
    for (const auto& [id, x, y] : list) blocks.push_back({id, {x, y}});
    return blocks;
}

const auto kSteps = Blocks({{A, 0, 0}, {A, 1.5f, 3}, {A, 3, 6}, {Win, 3, 9}});
// All three platforms lie at height 0 and the rope at 10, whereas kSteps climbs to its rope in
// steps of 3.
const auto kOutOfReach = Blocks({{A, 0, 0}, {A, 2, 0}, {A, -2, 0}, {Win, 0, 10}});

/// The editor's Verify on the real game: the button pressed through the input queue, the search on its worker
/// thread while the game's frames go on.
class VerifyLevel : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
    }
    // Steps two frames so that the popup can open; the result is null when another popup, or none,
    // is on top.
    PopupVerifyLevel* PressVerify() {
        Click("EditorHUD/BtnVerify");
        engine_.Step(2);
        return Top<PopupVerifyLevel>();
    }
    /// Frames go on (in real time too, for the worker) until the search has ended.
    void WaitForResult(PopupVerifyLevel& popup) {
        // The limit is real time, not frames, because the worker does not advance with the
        // engine's ticks. A search that never ends fails the assertion below after a minute
        // instead of hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (popup.Running() && std::chrono::steady_clock::now() < until) {
            engine_.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(popup.Running());
    }
    static std::string Status(PopupVerifyLevel& popup) { return popup.txtStatus->text; }
    static std::string BlockCount() { return Editor().txtBlockCount->text; }
};

TEST_F(VerifyLevel, AWinnableLevelIsMarkedWithAProofThatWinsItUntilItsBlocksChange) {
    const Level level = AddLevel("Steps", kSteps);
    OpenEditor(level);
    EXPECT_EQ(BlockCount(), "4 blocks");
    PopupVerifyLevel* popup = PressVerify();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Running());
    EXPECT_TRUE(popup->objBar->ActiveSelf());
    EXPECT_TRUE(popup->objCancel->ActiveSelf());
    WaitForResult(*popup);
    EXPECT_EQ(Status(*popup), PopupVerifyLevel::kVerified);
    EXPECT_TRUE(popup->objOk->ActiveSelf());
    EXPECT_FALSE(popup->objBar->ActiveSelf());

    ASSERT_TRUE(level->verified);
    // Played on a game of its own, on a thread of its own (this thread's game is the editor's).
    bool holds = false;
    // The join comes before holds is read, so the worker has finished writing to this local
    // variable and no longer refers to it.
    std::thread([&] { holds = game::solver::CheckProof(*level, level->proof).Holds(); }).join();
    EXPECT_TRUE(holds);
    EXPECT_NE(Stored().find("\"verified\":true"), std::string::npos);
    EXPECT_EQ(BlockCount(), "4 blocks - verified");

    Click("PopupVerifyLevel/Content/BtnOk");
    engine_.Step(30);
    EXPECT_EQ(Top<PopupVerifyLevel>(), nullptr);
    PlaceFromPalette("TileBounce");  // any change of the level clears the mark
    EXPECT_FALSE(level->verified);
    EXPECT_EQ(level->proof, "");
    // The stored text must lose the key altogether: a remaining "verified":false would fail here
    // too.
    EXPECT_EQ(Stored().find("verified"), std::string::npos);
    EXPECT_EQ(BlockCount(), "5 blocks");
}

TEST_F(VerifyLevel, ALevelWithoutAWinningRunGetsAClearMessageAndNoMark) {
    // Both levels end without a mark but differ in the message: one has a rope that no run
    // reaches, the other has no rope and is told so.
    const struct {
        const char* what;
        std::vector<game::CustomLevelBlockDataItem> blocks;
        std::string status;
    } cases[] = {
        {"out of reach", kOutOfReach, PopupVerifyLevel::kUnwinnable},
        {"no win rope", Blocks({{A, 0, 0}, {A, 0, 3}}), "This level cannot be won: the level has no win rope."},
    };
    for (const auto& c : cases) {
        const Level level = AddLevel(c.what, c.blocks);
        OpenEditor(level);
        PopupVerifyLevel* popup = PressVerify();
        ASSERT_NE(popup, nullptr) << c.what;
        WaitForResult(*popup);
        EXPECT_EQ(Status(*popup), c.status) << c.what;
        EXPECT_FALSE(level->verified) << c.what;
        EXPECT_EQ(BlockCount().find("verified"), std::string::npos) << c.what;
        // Closes the popup before the next case, which has to press the editor's button and find
        // its own popup on top.
        Click("PopupVerifyLevel/Content/BtnOk");
        engine_.Step(30);
    }
}

TEST_F(VerifyLevel, CancelStopsTheSearchAtOnceAndMarksNothing) {
    // This level cannot be won, so no proof can end the search before the cancel does.
    const Level level = AddLevel("Far", kOutOfReach);
    OpenEditor(level);
    PopupVerifyLevel* popup = PressVerify();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Running());
    const auto pressed = std::chrono::steady_clock::now();
    Click("PopupVerifyLevel/Content/BtnCancel");
    EXPECT_FALSE(popup->Running());  // the worker has stopped and is joined
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(5));
    engine_.Step(30);
    EXPECT_EQ(Top<PopupVerifyLevel>(), nullptr);
    EXPECT_FALSE(level->verified);
}

TEST_F(VerifyLevel, LeavingTheEditorWhileASearchRunsStopsItSafely) {
    const Level level = AddLevel("Far", kOutOfReach);
    OpenEditor(level);
    PopupVerifyLevel* popup = PressVerify();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Running());
    // The scene goes while the worker may still be searching. From here on the test reads the
    // level but not the popup, which belongs to the editor being left.
    game::UILocker::Instance->LoadScene(game::SceneIdEnum::MENU);
    engine_.Step(60);
    EXPECT_EQ(engine_.ActiveScene(), menutest::kMenu);
    EXPECT_FALSE(level->verified);
}

}  // namespace
