#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/content/endless/Endless.h"
#include "game/data/MyStorage.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/PopupPlayFailEndlessResult.h"
#include "game/endless/PopupPlayFailEndlessRevive.h"
#include "game/endless/TabEndlessMode.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/look/UiKit.h"
#include "game/services/GameServiceIds.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "tests/game/endless/EndlessFakes.h"
#include "tests/support/Fingers.h"
#include "tests/support/GameFixture.h"

namespace {

using game::EndlessModeController;
using game::GameMode;
using game::GameModeController;
using game::NavGameMode;
using game::PopupPlayFailEndlessResult;
using game::PopupPlayFailEndlessRevive;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kReportFrames = 70;      // the body reports its death a second of real time after it
constexpr int kPopupCloseFrames = 20;  // a popup's closing animation, a quarter of a second

/// An endless run in the real game, on advertising and game-services fakes the test drives.
class EndlessRun : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::Global().Seed(424242);
        StartGame();
        ASSERT_NO_FATAL_FAILURE(endlesstest::InstallFakes(ads_, services_));
        if (!game::MyStorage::Instance) {
            // A game whose services do not hold the store yet gets one of the same kind.
            engine::GameObject& store = engine_.CreateObject("Storage");
            engine_.MarkPersistent(store);
            store.AddComponent<game::MyStorage>();
        }
        ASSERT_NE(game::MyStorage::Instance.Get(), nullptr);
        ASSERT_TRUE(StepUntilScene(kMenu));
    }
    /// Enters endless mode from the menu and waits for the run to start; null if no run started.
    EndlessModeController* Enter() {
        GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
        for (int i = 0; i < 10 && !(Controller() && Controller()->Player()); ++i) engine_.Tick();
        return Controller();
    }
    static EndlessModeController* Controller() { return game::EndlessBot::FindController(); }
    /// The run's body, or null.
    static game::MyPlayer* Body() {
        EndlessModeController* run = Controller();
        return run ? run->Player() : nullptr;
    }
    /// Kills the body and waits for its report to reach the controller.
    void Die() {
        ASSERT_NE(Body(), nullptr);
        Body()->KillPlayer(false);
        engine_.Step(kReportFrames);
    }
    /// Puts the body at a height for one frame (it is read before it moves).
    void Lift(float y) {
        ASSERT_NE(Body(), nullptr);
        const engine::Vector3 p = Body()->transform().Position();
        Body()->transform().SetPosition({p.x, y, p.z});
        engine_.Tick();
    }
    /// Taps a button on the card of the top popup, which must be of class Popup.
    template <class Popup>
    void TapOnTop(const std::string& button) {
        Popup* popup = Top<Popup>();
        ASSERT_NE(popup, nullptr);
        test::Tap(engine_, popup->gameObject(), "Content/" + button);
    }
    template <class Popup>
    Popup* Top() const {
        if (!game::PopupManager::Instance) return nullptr;
        const auto open = game::PopupManager::Instance->ActivePopups();
        return open.empty() ? nullptr : dynamic_cast<Popup*>(open.back());
    }
    [[nodiscard]] size_t OpenPopups() const {
        if (!game::PopupManager::Instance) {
            ADD_FAILURE() << "no popup manager";
            return 0;
        }
        return game::PopupManager::Instance->ActivePopups().size();
    }
    static std::string Text(const engine::Ref<engine::Text>& label) { return label ? label->text : "<none>"; }
    void SaveScreenshot(const std::string& name) {
        const auto dir = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        {
            backends::HeadlessRenderer renderer(engine_.ScreenWidth(), engine_.ScreenHeight());
            engine_.Render(renderer);
            EXPECT_TRUE(renderer.SavePng((dir / name).string()));
        }
        engine_.ui().SetMeasureRenderer(nullptr);
    }

    endlesstest::FakeAdClient* ads_ = nullptr;
    endlesstest::FakeGameServices* services_ = nullptr;
};

TEST_F(EndlessRun, TheDistanceKeepsTheGreatestWholeHeightReached) {
    EndlessModeController* entered = Enter();
    ASSERT_NE(entered, nullptr);
    EndlessModeController& run = *entered;
    Lift(7.9f);
    EXPECT_EQ(run.PlayerDist(), 7);
    EXPECT_EQ(Text(run.txtDist), "<color=yellow>7</color>m");
    Lift(3.2f);  // falling back lowers nothing
    EXPECT_EQ(run.PlayerDist(), 7);
    EXPECT_EQ(Text(run.txtDist), "<color=yellow>7</color>m");
    Lift(12.99f);
    EXPECT_EQ(run.PlayerDist(), 12);
    Die();
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnCancel");
    engine_.Step(kPopupCloseFrames);
    auto* result = Top<PopupPlayFailEndlessResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Text(result->txtDist), "<color=yellow>12</color>M");
}

TEST_F(EndlessRun, TheReviveButtonWaitsForAnAdvertisementAndTheReviveComesOnlyWithTheReward) {
    EndlessModeController* entered = Enter();
    ASSERT_NE(entered, nullptr);
    EndlessModeController& run = *entered;
    engine_.Step(30);
    Die();
    auto* revive = Top<PopupPlayFailEndlessRevive>();
    ASSERT_NE(revive, nullptr);
    engine_.Step(5);
    EXPECT_FALSE(revive->btnRevive->interactable);        // nothing loaded yet
    test::Tap(engine_, revive->btnRevive->gameObject());  // a press while greyed does nothing either
    EXPECT_EQ(ads_->Rewarded().shows, 0);

    ads_->Rewarded().loaded = true;
    engine_.Step(2);
    EXPECT_TRUE(revive->btnRevive->interactable);
    test::Tap(engine_, revive->btnRevive->gameObject());
    EXPECT_EQ(ads_->Rewarded().shows, 1);
    ads_->Rewarded().Close();  // closed before the reward: the service asks for a new one
    engine_.Step(kPopupCloseFrames);
    EXPECT_EQ(Top<PopupPlayFailEndlessRevive>(), revive);
    EXPECT_FALSE(revive->btnRevive->interactable);
    EXPECT_FALSE(run.IsRevived());
    ASSERT_NE(Body(), nullptr);
    EXPECT_FALSE(Body()->gameObject().ActiveSelf());

    ads_->Rewarded().loaded = true;
    engine_.Step(2);
    ASSERT_TRUE(revive->btnRevive->interactable);
    test::Tap(engine_, revive->btnRevive->gameObject());
    ASSERT_NE(Body(), nullptr);
    const engine::Vector3 lastContact = Body()->LastContactPoint();
    ads_->Rewarded().Earn();
    ads_->Rewarded().Close();
    EXPECT_FALSE(run.IsRevived());  // the popup closes first
    engine_.Step(kPopupCloseFrames);
    EXPECT_TRUE(run.IsRevived());
    EXPECT_EQ(OpenPopups(), 0u);
    ASSERT_NE(Body(), nullptr);
    EXPECT_TRUE(Body()->gameObject().ActiveSelf());
    const engine::Vector3 p = Body()->transform().Position();
    EXPECT_NEAR(p.x, lastContact.x, 1e-4f);
    EXPECT_GT(p.y, lastContact.y);  // half a layer above it, and falling since
    EXPECT_LE(p.y, lastContact.y + run.blocksDistance.y * 0.5f + 1e-4f);

    Die();  // the second failure of the run goes straight to the result
    EXPECT_EQ(Top<PopupPlayFailEndlessRevive>(), nullptr);
    EXPECT_NE(Top<PopupPlayFailEndlessResult>(), nullptr);
    EXPECT_EQ(OpenPopups(), 1u);
}

TEST_F(EndlessRun, WithNoVideoToBeHadTheReviveButtonSaysSoUntilOneLoads) {
    Enter();
    Die();
    auto* revive = Top<PopupPlayFailEndlessRevive>();
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(revive->txtRevive.Get(), nullptr);
    engine_.Step(2);
    EXPECT_EQ(Text(revive->txtRevive), "Revive") << "still loading";
    ads_->Rewarded().onLoadFailed.Invoke("No fill: the device is offline");
    engine_.Step(2);
    EXPECT_EQ(Text(revive->txtRevive), "No video available");
    EXPECT_FALSE(revive->btnRevive->interactable);
    engine_.Step(20);
    SaveScreenshot("endless-revive-offline.png");
    engine_.Step(5 * 60 - 10);  // the retry asks for another one
    ads_->Rewarded().loaded = true;
    engine_.Step(2);
    EXPECT_EQ(Text(revive->txtRevive), "Revive");
    EXPECT_TRUE(revive->btnRevive->interactable);
    test::Tap(engine_, revive->btnRevive->gameObject());
    ads_->Rewarded().Close();  // watched but closed early: the next one is loading, not missing
    engine_.Step(2);
    EXPECT_EQ(Text(revive->txtRevive), "Revive");
    EXPECT_FALSE(revive->btnRevive->interactable);
}

TEST_F(EndlessRun, ABeatenRecordIsShownStoredPostedAndOnTheTab) {
    game::MyStorage::Instance->SetEndlessRecord(120);
    ASSERT_NE(Enter(), nullptr);
    Lift(135.4f);
    Die();
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnCancel");
    EXPECT_EQ(game::MyStorage::Instance->GetEndlessRecord(), 120);  // the result waits for the popup to close
    engine_.Step(kPopupCloseFrames);
    auto* result = Top<PopupPlayFailEndlessResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Text(result->txtDist), "<color=yellow>135</color>M");
    EXPECT_EQ(Text(result->txtMaxDist), "<color=yellow>120</color>M");
    EXPECT_TRUE(result->objFxNewRecord->ActiveSelf());
    EXPECT_EQ(game::MyStorage::Instance->GetEndlessRecord(), 135);
    EXPECT_EQ(settings_.GetInt("KEY_ENDLESS_RECORD", 0), 135);
    ASSERT_EQ(services_->reports.size(), 1u);
    EXPECT_EQ(services_->reports[0].leaderboard, game::GameServiceIds::leaderboard_endless_distance());
    EXPECT_EQ(services_->reports[0].score, 135);

    engine::GameObject& tabRoot = engine_.CreateObject("EndlessTab");
    game::BuildEndlessTabContent(tabRoot);
    auto* tab = tabRoot.GetComponent<game::TabEndlessMode>();
    ASSERT_NE(tab, nullptr);
    tab->starsToUnlock = 0;
    tab->OnShow();
    EXPECT_EQ(Text(tab->txtRecord), "Record: <color=yellow>135</color>m");
}

TEST_F(EndlessRun, AnEqualledRecordShowsNoEffectStoresNothingAndIsStillPosted) {
    game::MyStorage::Instance->SetEndlessRecord(120);
    ASSERT_NE(Enter(), nullptr);
    Lift(120.5f);
    Die();
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnCancel");
    engine_.Step(kPopupCloseFrames);
    auto* result = Top<PopupPlayFailEndlessResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Text(result->txtDist), "<color=yellow>120</color>M");
    EXPECT_EQ(Text(result->txtMaxDist), "<color=yellow>120</color>M");
    EXPECT_FALSE(result->objFxNewRecord->ActiveSelf());
    EXPECT_EQ(settings_.GetInt("KEY_ENDLESS_RECORD", 0), 120);
    ASSERT_EQ(services_->reports.size(), 1u);
    EXPECT_EQ(services_->reports[0].score, 120);
}

TEST_F(EndlessRun, AReplayStartsAFreshRunThatOffersARevive) {
    EndlessModeController* entered = Enter();
    ASSERT_NE(entered, nullptr);
    EndlessModeController& run = *entered;
    ads_->CloseInterstitial();  // a next one is ready: a replay asking for it would show it
    Die();
    ads_->Rewarded().loaded = true;
    engine_.Step(2);
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnRevive");
    ads_->Rewarded().Earn();
    engine_.Step(kPopupCloseFrames);
    ASSERT_TRUE(run.IsRevived());
    Lift(30.0f);
    Die();
    auto* result = Top<PopupPlayFailEndlessResult>();
    ASSERT_NE(result, nullptr);
    test::Tap(engine_, result->gameObject(), "Content/BtnReplay");
    engine_.Step(kPopupCloseFrames + 45);  // the closing animation, then the camera glides home behind the cover
    EXPECT_FALSE(run.IsRevived());
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_LT(run.PlayerDist(), 5);
    ASSERT_FALSE(run.ListBlocks().empty());
    EXPECT_EQ(run.ListBlocks().front().layer, 0);
    ASSERT_NE(Body(), nullptr);
    EXPECT_TRUE(Body()->gameObject().ActiveSelf());
    Die();
    EXPECT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    EXPECT_EQ(ads_->interstitialShows, 1);  // on entering only; replays inside the scene show none
}

TEST_F(EndlessRun, EnteringAndLeavingTheModeEachAskForAnInterstitial) {
    ASSERT_NE(Enter(), nullptr);
    EXPECT_EQ(ads_->interstitialShows, 1);
    ads_->CloseInterstitial();  // the next one is asked for and is ready at once
    Die();
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnCancel");
    engine_.Step(kPopupCloseFrames);
    ASSERT_NE(Top<PopupPlayFailEndlessResult>(), nullptr);
    TapOnTop<PopupPlayFailEndlessResult>("BtnHome");
    ASSERT_TRUE(StepUntilScene(kMenu, 60));
    engine_.Tick();
    EXPECT_EQ(ads_->interstitialShows, 2);
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::Endless);  // the menu reopens the endless tab
}

TEST_F(EndlessRun, TheTabStartsARunAndShowsTheRecord) {
    game::MyStorage::Instance->SetEndlessRecord(42);
    // The tab on a canvas of its own, over the menu, where a finger can reach its play button.
    engine::GameObject& canvas = game::kit::MakeCanvas(engine_, "TabCanvas", 50);
    engine::GameObject& tabRoot = game::kit::MakeRect(canvas, "EndlessTab", game::kit::Place::Stretch());
    game::BuildEndlessTabContent(tabRoot);
    auto* tab = tabRoot.GetComponent<game::TabEndlessMode>();
    ASSERT_NE(tab, nullptr);
    tab->OnShow();  // no stars yet: locked
    EXPECT_TRUE(tab->objLock->ActiveSelf());
    EXPECT_FALSE(tab->objContent->ActiveSelf());
    tab->starsToUnlock = 0;
    tab->OnShow();
    EXPECT_FALSE(tab->objLock->ActiveSelf());
    EXPECT_EQ(Text(tab->txtRecord), "Record: <color=yellow>42</color>m");
    engine_.Step(70);  // the menu's cover has faded
    test::Tap(engine_, *tab->objContent, "BtnPlay");
    engine_.Step(3);
    EXPECT_EQ(GameModeController::CurrentMode, GameMode::Endless);
    EXPECT_EQ(GameModeController::CurrentNavMode, NavGameMode::Endless);
    EXPECT_NE(Controller(), nullptr);
}

// Draws the pictures of a run, its revive offer and its result.
using EndlessRunScreenshots = EndlessRun;

TEST_F(EndlessRunScreenshots, RendersTheRunAndTheResult) {
    ASSERT_NE(Enter(), nullptr);
    ads_->CloseInterstitial();
    engine_.Step(200);
    SaveScreenshot("endless-play.png");
    Lift(57.0f);
    Die();
    engine_.Step(20);
    SaveScreenshot("endless-revive.png");
    ASSERT_NE(Top<PopupPlayFailEndlessRevive>(), nullptr);
    TapOnTop<PopupPlayFailEndlessRevive>("BtnCancel");
    engine_.Step(kPopupCloseFrames + 30);
    ASSERT_NE(Top<PopupPlayFailEndlessResult>(), nullptr);
    SaveScreenshot("endless-result.png");
}

TEST_F(EndlessRun, TheGameModesPopupShowsTheEndlessTabWithTheRecord) {
    game::MyStorage* storage = game::MyStorage::Instance.Get();
    ASSERT_NE(storage, nullptr);
    for (int lvl = 1; lvl <= 3; ++lvl) storage->NormalLevelData().SetLvlStar(lvl, 3);  // enough stars to open it
    storage->SetEndlessRecord(318);
    game::PopupGameModes::OpenPopup(NavGameMode::Endless);
    engine_.Step(30);
    auto* tab = engine_.FindComponent<game::TabEndlessMode>();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->objContent->ActiveSelf());
    EXPECT_EQ(Text(tab->txtRecord), "Record: <color=yellow>318</color>m");
    SaveScreenshot("endless-tab.png");
}

}  // namespace
