/*
 * Plays small custom levels in the real game's preview mode and checks the body's start, the
 * stored stars, the win and fail popups, the interstitials and the way home. Play passes the level
 * and an optional height through static fields, starts the mode and ticks until a player exists.
 * The tests then report events straight to the controller and read the results from the level, the
 * popups or the advertisement network.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/Text.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PreviewModeController.h"
#include "game/standins/ads/LocalAdNetwork.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPlayFail.h"
#include "game/ui/ProgressBar.h"
#include "game/util/ObjectPool.h"
#include "tests/game/editor/EditorFixture.h"

namespace {

using namespace editortest;
using game::GameModeController;
using game::NavGameMode;
using game::PreviewModeController;

// Keeps no pointer to the controller: Play loads the scene anew, so the helpers look it up at
// every call, and a kept pointer would belong to the scene before.
class PreviewMode : public EditorFixture {
protected:
    /// Plays a level as a card (or the editor) would, and waits until the level is built.
    void Play(const Level& level, NavGameMode nav, std::optional<float> fromHeight = std::nullopt) {
        // Both fields are static and outlive a run, so the height is written even when empty;
        // otherwise an earlier case's height could reach this one.
        PreviewModeController::LevelData = level;
        PreviewModeController::PlayFromHeight = fromHeight;
        GameModeController::StartGame(game::GameMode::PreviewLevel, nav);
        engine_.Tick();  // the scene is loaded anew at the end of this frame
        // Relies on the tick above: without it a second Play would find the previous preview's
        // player and stop waiting at once. After 300 frames the assertions below report a level
        // that was never built.
        for (int i = 0; i < 300 && !(Preview() && Preview()->CurrentPlayer()); ++i) engine_.Tick();
        ASSERT_NE(Preview(), nullptr);
        ASSERT_NE(Preview()->CurrentPlayer(), nullptr);
    }
    static PreviewModeController* Preview() {
        auto* host = GameModeController::Instance.Get();
        return host ? dynamic_cast<PreviewModeController*>(host->CurrentModeController()) : nullptr;
    }
    static Vector3 StartOf() { return Preview()->CurrentPlayer()->transform().Position(); }
    static game::PopupPlayPassPreviewMode* PassPopup() {
        const auto popups = game::PopupManager::Instance->ActivePopups();
        return popups.empty() ? nullptr : dynamic_cast<game::PopupPlayPassPreviewMode*>(popups.back());
    }
    /// A win with this many stars collected, as the body reports it.
    void Win(int stars) {
        for (int i = 0; i < stars; ++i) Preview()->OnCollectStar();
        Preview()->OnSuccess();
    }
};

// The body starts one unit above the chosen block, at its x. In the first case the hazard at -9
// and the star at -8 lie lower, yet the bounce block at -6 gives (-1.5, -5). Without a bounce
// block, the circle at 1 beats the turret at 3 and gives 2.
TEST_F(PreviewMode, TheBodyStartsAboveTheLowestBounceBlockElseTheLowestBlockElseTheOrigin) {
    Start();
    const struct {
        const char* name;
        std::vector<game::CustomLevelBlockDataItem> blocks;
        Vector2 start;
    } cases[] = {
        {"a lower hazard does not count",
         {{Id::DestroyBlockRect, {1.0f, -9.0f}}, {Id::Star, {0.0f, -8.0f}}, {Id::BounceBlockAzure, {-1.5f, -6.0f}}},
         {-1.5f, -5.0f}},
        {"the first of two equally low",
         {{Id::BounceBlockGreen, {2.0f, -4.0f}}, {Id::FallBlock, {-2.0f, -4.0f}}},
         {2.0f, -3.0f}},
        {"no bounce block", {{Id::Turret, {0.5f, 3.0f}}, {Id::DestroyBlockCircle, {-0.5f, 1.0f}}}, {-0.5f, 2.0f}},
        {"an empty level", {}, {0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play(AddLevel(c.name, c.blocks), NavGameMode::CustomLocal);
        EXPECT_FLOAT_EQ(StartOf().x, c.start.x);
        EXPECT_FLOAT_EQ(StartOf().y, c.start.y);
        EXPECT_EQ(Preview()->ListBlocks().size(), c.blocks.size());
        EXPECT_FLOAT_EQ(game::MyCamera::Instance->OriMoveObjPos().y, c.start.y) << "the camera rests at the start";
    }
}

// The highest bounce block at or below the given height is chosen. From -12 the hazard at -13 is
// passed over and the block at -20 gives -19; from -10.5 the falling block at exactly that height
// still counts and gives -9.5. From -40 nothing qualifies, so the lowest bounce block, at -30,
// gives -29.
TEST_F(PreviewMode, PlayFromHereStartsOnTheBounceBlockNearestBelowTheViewsCentre) {
    Start();
    const Level level = AddLevel("Tall", {{Id::BounceBlockAzure, {0.0f, -30.0f}},
                                          {Id::DestroyBlockRect, {0.0f, -13.0f}},
                                          {Id::BounceBlockGreen, {1.0f, -20.0f}},
                                          {Id::FallBlock, {-1.0f, -10.5f}},
                                          {Id::BounceBlockAzure, {0.0f, 5.0f}}});
    const struct {
        std::optional<float> height;
        NavGameMode nav;
        float startY;
    } cases[] = {{-12.0f, NavGameMode::PreviewCustom, -19.0f},
                 {-10.5f, NavGameMode::PreviewCustom, -9.5f},
                 {-40.0f, NavGameMode::PreviewCustom, -29.0f},  // nothing below: from the start
                 {std::nullopt, NavGameMode::PreviewCustom, -29.0f},
                 {-12.0f, NavGameMode::CustomLocal, -29.0f}};  // only a test play starts part-way
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height.value_or(0.0f));
        Play(level, c.nav, c.height);
        EXPECT_FLOAT_EQ(StartOf().y, c.startY);
    }
}

TEST_F(PreviewMode, StarsAreStoredOnlyFromTheOwnListAndOnlyWhenTheyRise) {
    Start();
    const Level level = AddLevel("Stars", {{Id::BounceBlockAzure, {0.0f, -6.0f}},
                                           {Id::Star, {0.0f, -4.0f}},
                                           {Id::Star, {1.0f, -2.0f}},
                                           {Id::Star, {2.0f, 0.0f}}});
    // The runs share one level, so the stored count carries over and their order matters: 2 is
    // stored, 1 does not lower it, 3 from a test play or an online play leaves it at 2, and 3 from
    // the own list raises it.
    const struct {
        NavGameMode nav;
        int stars;
        int stored;
    } runs[] = {{NavGameMode::CustomLocal, 2, 2},
                {NavGameMode::CustomLocal, 1, 2},
                {NavGameMode::PreviewCustom, 3, 2},
                {NavGameMode::CustomOnline, 3, 2},
                {NavGameMode::CustomLocal, 3, 3}};
    for (const auto& r : runs) {
        SCOPED_TRACE(static_cast<int>(r.nav));
        Play(level, r.nav);
        Win(r.stars);
        EXPECT_EQ(level->collectedStars, r.stored);
        ASSERT_NE(PassPopup(), nullptr);
        engine_.Step(150);
        // The popup shows the run's own stars, not the stored ones: the second run shows 1/3 while
        // 2 stay stored.
        EXPECT_EQ(PassPopup()->progressStar->txtValue->text, std::to_string(r.stars) + "/3");
    }
}

TEST_F(PreviewMode, AWinWithoutStarsShowsTheEmptyBarAndFliesNothing) {
    Start();
    Play(AddLevel("None", {{Id::BounceBlockAzure, {0.0f, -6.0f}}, {Id::Star, {0.0f, -3.0f}}}),
         NavGameMode::CustomLocal);
    Win(0);
    game::PopupPlayPassPreviewMode* popup = PassPopup();
    ASSERT_NE(popup, nullptr);
    engine_.Step(120);
    EXPECT_EQ(popup->progressStar->txtValue->text, "0/1");
    // The count includes instances that are no longer active, so zero means that no star was made
    // at all, not just that none is visible now.
    EXPECT_EQ(popup->poolStars->InstanceCount(), 0u);
}

// Starts and exits have separate counters that return to 0 at five. Five starts leave four
// previews, so the fifth start shows an interstitial with NPlays at 0 and NExits at 4; the exit
// through OnHome then completes the other five.
TEST_F(PreviewMode, EveryFifthStartAndEveryFifthExitShowsAnInterstitial) {
    Start(false);
    const Level level = AddLevel("Ads", {{Id::BounceBlockAzure, {0.0f, -6.0f}}});
    game::LocalAdNetwork* network = engine_.FindComponent<game::LocalAdNetwork>();
    ASSERT_NE(network, nullptr);
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        engine_.Step(90);  // the next interstitial has loaded
        Play(level, NavGameMode::CustomLocal);
        EXPECT_EQ(PreviewModeController::NPlays, start % 5);
        EXPECT_EQ(network->IsShowingFullScreen(), start == 5);
        if (start == 5) {
            // Left open, this advertisement could satisfy the last check of the test in place of
            // the one that the fifth exit has to show.
            network->CloseFullScreen();
            engine_.Step(2);
        }
        EXPECT_EQ(PreviewModeController::NExits, start - 1) << "the previous preview was left";
    }
    // Replays stay in the scene: they start nothing.
    for (int i = 0; i < 5; ++i) {
        Preview()->OnPlay();
        engine_.Step(60);
    }
    EXPECT_EQ(PreviewModeController::NPlays, 0);
    EXPECT_EQ(PreviewModeController::NExits, 4);
    engine_.Step(90);
    Preview()->OnHome();  // the fifth exit: back to the menu behind an interstitial
    ASSERT_TRUE(StepUntilScene(menutest::kMenu));
    engine_.Step(2);
    EXPECT_EQ(PreviewModeController::NExits, 0);
    EXPECT_TRUE(network->IsShowingFullScreen());
}

TEST_F(PreviewMode, HomeFromTheOwnListGoesToTheMenuOnTheOwnLevelsTab) {
    Start();
    Play(AddLevel("Home", {{Id::BounceBlockAzure, {0.0f, -6.0f}}}), NavGameMode::CustomLocal);
    Preview()->OnFail();
    engine_.Step(30);
    // A test play keeps no run and no height: the fail popup offers no watch and says no climb.
    const auto* fail = dynamic_cast<game::PopupPlayFail*>(game::PopupManager::Instance->ActivePopups().back());
    ASSERT_NE(fail, nullptr);
    EXPECT_FALSE(fail->objClimb->ActiveSelf());
    EXPECT_FALSE(fail->btnWatch->interactable);
    Click("PopupPlayFail/Content/BtnHome");
    ASSERT_TRUE(StepUntilScene(menutest::kMenu));
    engine_.Step(40);
    game::PopupGameModes* modes = OpenModes();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->tabModes->SelectedIndex(), 1);
}

}  // namespace
