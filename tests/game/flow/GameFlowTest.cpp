#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/Image.h"
#include "game/content/ModeTable.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/flow/UILocker.h"
#include "game/ui/GameplayScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupPause.h"
#include "game/util/ObjectPool.h"
#include "game/util/PoolsManager.h"
#include "tests/support/Fingers.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameMode;
using game::GameModeController;
using game::NavGameMode;
using game::SceneIdEnum;

constexpr int kMenu = static_cast<int>(SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(SceneIdEnum::GAMEPLAY);

/// A mode controller that only counts what the body tells it.
class CountingMode : public engine::Component, public game::IGameMode {
public:
    void OnFail() override { ++fails; }
    void OnSuccess() override { ++wins; }
    void OnCollectStar() override { ++stars; }
    int fails = 0, wins = 0, stars = 0;
};
/// A controller without the mode interface, like the editor's.
class PlainController : public engine::Component {};

const engine::Template kCountingMode("CountingMode",
                                     [](engine::GameObject& root) { root.AddComponent<CountingMode>(); });
// Uses the same component as kCountingMode but presets stars to 100, which makes the two tellable
// apart: a controller with 0 stars came from the other template, one with 100 from this one.
const engine::Template kOtherCountingMode("OtherMode", [](engine::GameObject& root) {
    root.AddComponent<CountingMode>().stars = 100;
});
const engine::Template kPlainMode("PlainMode", [](engine::GameObject& root) { root.AddComponent<PlainController>(); });
const engine::Template kBullet("Bullet", [](engine::GameObject&) {});

// Leaves a test in the loading scene, with no frame stepped by this class. Tests may start a mode
// from there directly or step to the menu first.
class GameFlow : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The table must be filled before the game boots. Normal is listed twice on purpose, and
        // the order of those two entries decides which controller a Normal game gets.
        game::ModeTable() = {{GameMode::Normal, &kCountingMode},
                             {GameMode::Normal, &kOtherCountingMode},
                             {GameMode::Endless, &kCountingMode},
                             {GameMode::EditLevel, &kPlainMode},
                             {GameMode::PreviewLevel, &kCountingMode}};
        // This is the fixture's own boot call, not GameModeController::StartGame, which the tests
        // call later to enter a mode.
        StartGame();
    }
    bool CoverShown() {
        game::UILocker* locker = game::UILocker::Instance.Get();
        // A missing locker also counts as no cover, so a false result alone does not prove that a
        // fade finished. The loading test therefore checks the instance separately.
        return locker && locker->IsLocked();
    }
    /// Waits for the gameplay scene's entry cover to fade, then taps the pause button.
    void TapPause() {
        engine_.Step(30);
        engine::GameObject* button = engine_.Find("BtnPause");
        // A fatal assertion only returns from this helper, not from the test that called it.
        // Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop too.
        ASSERT_NE(button, nullptr);
        test::Tap(engine_, *button);
    }
};

TEST_F(GameFlow, LoadingSceneOpensTheMenuAfterItsWaitBehindTheCover) {
    EXPECT_EQ(engine_.ActiveScene(), static_cast<int>(SceneIdEnum::LOADING));
    engine_.Step(90);  // the wait starts in the first frame and counts the frames after it
    EXPECT_EQ(engine_.ActiveScene(), static_cast<int>(SceneIdEnum::LOADING));
    EXPECT_FALSE(CoverShown());
    // 1.5 s at 60 ticks per second is 90 counted frames. The first frame merely starts the wait,
    // so the scene changes on tick 91.
    engine_.Step(1);  // 1.5 s of game time at 1/60 s per tick
    EXPECT_EQ(engine_.ActiveScene(), kMenu);
    EXPECT_TRUE(CoverShown());
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::None);
    engine_.Step(60);
    EXPECT_FALSE(CoverShown());  // the fade has run out and hidden the cover
    ASSERT_NE(game::UILocker::Instance.Get(), nullptr);
    EXPECT_NE(game::PoolsManager::Instance.Get(), nullptr);  // services survived the load
}

// A page that showed its download cover for 1 s leaves the loading scene 0.5 s to wait; one that showed
// it longer than the whole wait opens the menu at the first frame's end.
class GameFlowLoading : public test::GameFixture, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(GameFlowLoading, TheWaitCountsALoadingScreenThePlatformShowedBefore) {
    const auto [shown, ticks] = GetParam();
    game::GameConfig config;
    config.loadingShownSeconds = shown;
    StartGame(config);
    engine_.Step(ticks - 1);
    EXPECT_EQ(engine_.ActiveScene(), static_cast<int>(SceneIdEnum::LOADING));
    engine_.Step(1);
    EXPECT_EQ(engine_.ActiveScene(), kMenu);
}

INSTANTIATE_TEST_SUITE_P(Shown, GameFlowLoading, ::testing::Values(std::pair{1.0f, 31}, std::pair{4.0f, 1}));

TEST_F(GameFlow, StartGameCreatesTheControllerOfTheModeFromTheFirstMatchingEntry) {
    ASSERT_TRUE(StepUntilScene(kMenu));
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    engine_.Tick();
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    engine_.Tick();  // the host builds the controller before its first frame
    ASSERT_NE(GameModeController::Instance.Get(), nullptr);
    // The cast yields null for any other controller type, so the check below also proves that the
    // template from the test's table was used.
    auto* mode = dynamic_cast<CountingMode*>(GameModeController::Instance->CurrentModeController());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->stars, 0);  // the first of the two Normal entries
    EXPECT_EQ(GameModeController::CurrentMode, GameMode::Normal);
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::Normal);
}

TEST_F(GameFlow, ModeWithoutTheInterfaceLeavesNoController) {
    GameModeController::StartGame(GameMode::EditLevel, NavGameMode::CustomLocal);
    engine_.Step(2);
    ASSERT_NE(GameModeController::Instance.Get(), nullptr);
    EXPECT_EQ(GameModeController::Instance->CurrentModeController(), nullptr);
}

TEST_F(GameFlow, ExitFromATestPlayReopensTheEditorThenTheMenu) {
    GameModeController::StartGame(GameMode::PreviewLevel, NavGameMode::PreviewCustom);
    engine_.Step(2);
    // Holds a reference to the host itself rather than reading Instance later, because Instance
    // will by then point to the new scene's host. This one turns false once the old host is
    // destroyed.
    engine::Ref<GameModeController> previewHost = GameModeController::Instance;
    GameModeController::ExitGame();
    engine_.Step(2);
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    EXPECT_FALSE(previewHost);  // the gameplay scene was loaded afresh
    EXPECT_EQ(GameModeController::CurrentMode, GameMode::EditLevel);
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::CustomLocal);
    // The mode is now EditLevel, so this second exit takes the other branch and leads to the menu.
    GameModeController::ExitGame();
    engine_.Tick();
    EXPECT_EQ(engine_.ActiveScene(), kMenu);
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::CustomLocal);  // kept for the menu's tab
}

TEST_F(GameFlow, ExitFromOwnOrOnlineLevelsGoesToTheMenu) {
    // Same mode as the test-play case above, but with other navigation modes: the exit target
    // depends on where the play was started from. From the second round on, the start happens in
    // the menu.
    for (NavGameMode nav : {NavGameMode::CustomLocal, NavGameMode::CustomOnline, NavGameMode::Normal}) {
        GameModeController::StartGame(GameMode::PreviewLevel, nav);
        engine_.Step(2);
        GameModeController::ExitGame();
        engine_.Tick();
        EXPECT_EQ(engine_.ActiveScene(), kMenu) << static_cast<int>(nav);
    }
}

TEST_F(GameFlow, StartGameParksEveryBullet) {
    ASSERT_NE(game::PoolsManager::Instance.Get(), nullptr);
    game::ObjectPool* pool = game::PoolsManager::Instance->turretBulletPool.Get();
    ASSERT_NE(pool, nullptr);
    engine::GameObject& a = pool->Spawn(kBullet);
    engine::GameObject& b = pool->Spawn(kBullet);
    GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
    // No tick runs between StartGame and these checks, so the bullets can only have been switched
    // off by the call itself.
    EXPECT_FALSE(a.ActiveSelf());  // before the load, in the same call
    EXPECT_FALSE(b.ActiveSelf());
}

TEST_F(GameFlow, PauseButtonStopsGameTimeUntilTheClosingAnimationEnds) {
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    engine_.Step(2);
    ASSERT_NE(game::GameplayScene::Instance.Get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapPause());
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    auto popups = game::PopupManager::Instance->ActivePopups();
    ASSERT_EQ(popups.size(), 1u);
    auto* pause = dynamic_cast<game::PopupPause*>(popups[0]);
    ASSERT_NE(pause, nullptr);
    engine_.Step(16);  // the popup has opened
    test::Tap(engine_, pause->gameObject(), "Content/BtnResume");
    // With the tap's frame this makes 14 closing frames, and time must still stand still. Two
    // frames later, at 16, it must be running again.
    engine_.Step(13);  // the closing animation runs in real time while paused (its first frame was the tap's)
    EXPECT_EQ(engine_.TimeScale(), 0.0f);
    engine_.Step(2);
    EXPECT_EQ(engine_.TimeScale(), 1.0f);
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    EXPECT_TRUE(game::PopupManager::Instance->ActivePopups().empty());
}

TEST_F(GameFlow, PauseHomeLeavesWithGameTimeRunning) {
    GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
    engine_.Step(2);
    ASSERT_NE(game::GameplayScene::Instance.Get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(TapPause());
    ASSERT_NE(game::PopupManager::Instance.Get(), nullptr);
    ASSERT_FALSE(game::PopupManager::Instance->ActivePopups().empty());
    auto* pause = dynamic_cast<game::PopupPause*>(game::PopupManager::Instance->ActivePopups().back());
    ASSERT_NE(pause, nullptr);
    engine_.Step(16);  // the popup has opened
    test::Tap(engine_, pause->gameObject(), "Content/BtnHome");
    // Game time was stopped by the pause, so the time scale has to be back at 1 here or the menu
    // would open frozen.
    engine_.Step(20);
    EXPECT_EQ(engine_.ActiveScene(), kMenu);
    EXPECT_EQ(engine_.TimeScale(), 1.0f);
}

TEST_F(GameFlow, LockWithoutUnlockKeepsTheScreenCoveredEvenDuringAFade) {
    ASSERT_TRUE(StepUntilScene(kMenu));  // the menu's cover is fading now
    engine_.Step(5);
    ASSERT_NE(game::UILocker::Instance.Get(), nullptr);
    game::UILocker::Instance->Lock();
    // Twice the 60 ticks after which the loading test finds the cover gone, so a fade that was
    // still running would have ended by now.
    engine_.Step(120);
    EXPECT_TRUE(CoverShown());
    ASSERT_NE(game::UILocker::Instance.Get(), nullptr);
    // Full opacity is checked as well, since a cover that is still fading already counts as shown.
    EXPECT_EQ(game::UILocker::Instance->imgLock->GetColor().a, 1.0f);
}

}  // namespace
