// A player's second tap on a popup that is already closing must do nothing: every popup with a
// close action is tapped twice (or on two of its buttons) through the driver, as a finger would.

#include <gtest/gtest.h>

#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/Random.h"
#include "engine/ui/UiSystem.h"
#include "game/data/MyStorage.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/normal/NormalModeController.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupGameModes.h"
#include "tests/game/endless/EndlessFakes.h"
#include "tests/support/GameFixture.h"

namespace {

using Json = nlohmann::ordered_json;
using game::GameMode;
using game::GameModeController;
using game::NavGameMode;

// The engine reports its active scene as a plain int, so the scene ids are converted here once for
// direct comparison.
constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);
constexpr int kReportFrames = 70;  // a death or a win is reported a second of real time later
constexpr int kSettleFrames = 90;  // closing animations, camera glides and the cover's fade

/// The real game on advertising and game-services fakes, driven through the automation driver.
class DoubleTap : public test::GameFixture {
protected:
    // The generator is seeded before the game starts so that start-up already draws from a known
    // sequence. The fakes go in only once the game has started, and the wait for the menu keeps a
    // test from acting during loading.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::Global().Seed(7);
        StartGame();
        endlesstest::InstallFakes(ads_, services_);
        ASSERT_TRUE(StepUntilScene(kMenu));
        engine_.Step(30);  // the scene loader's cover fades out
    }
    // renderer_ belongs to this class and is destroyed before the engine_ of the base class. The
    // ui's pointer to it is therefore cleared first, or the engine would be left holding a dead
    // renderer.
    void TearDown() override {
        engine_.ui().SetMeasureRenderer(nullptr);
        GameFixture::TearDown();
    }
    // The driver speaks text lines, so the command is dumped and the answer parsed again. An
    // answer that is not JSON throws out of parse and fails the test.
    Json Send(const Json& cmd) { return Json::parse(driver_.HandleLine(cmd.dump())); }
    /// A tap through the driver; the button must be there to be tapped.
    void Click(const std::string& target) {
        const Json reply = Send({{"cmd", "click"}, {"target", target}});
        // ASSERT_EQ leaves only this helper: a refused tap is recorded as a failure, but the
        // calling test runs on to its next line.
        ASSERT_EQ(reply["ok"], true) << target << ": " << reply.dump();
    }
    [[nodiscard]] Json Popups() { return Send({{"cmd", "state"}})["popups"]; }
    // Gives the stored value as JSON text, not as the bare value. A stored string therefore keeps
    // its outer quotes and escaped inner ones, which is why the expectations below are full of
    // backslashes.
    [[nodiscard]] std::string Settings(const std::string& key) {
        const Json settings = Send({{"cmd", "settings"}})["settings"];
        return settings.contains(key) ? settings[key].dump() : "";
    }
    // A body counts as in play when it exists, is not the menu's own and is active. The null check
    // comes first because there may be no body while scenes change.
    [[nodiscard]] static bool BodyInPlay() {
        const game::MyPlayer* body = game::MyPlayer::Instance.Get();
        return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
    }
    void EnterNormalLevel(int level) {
        // Stars are stored from level 1 upwards, so entering level 2 leaves the list [0,0] with no
        // gap before it.
        for (int n = 1; n <= level; ++n) game::MyStorage::Instance->NormalLevelData().SetLvlStar(n, 0);
        // StartGame takes no level number, so the choice has to be in SelectedLvl before the call.
        game::NormalModeController::SelectedLvl = level;
        GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
        // Waits for both the scene and a body in it, for 300 ticks at most. Running out of ticks
        // is not noticed by the loop itself but by the assertion after it.
        for (int i = 0; i < 300 && !(engine_.ActiveScene() == kGameplay && BodyInPlay()); ++i) engine_.Tick();
        ASSERT_TRUE(BodyInPlay());
        engine_.Step(30);  // the cover has faded: presses reach the game
    }
    /// The body's run ends as a win or a death, and the outcome is reported.
    void EndAttempt(bool won) {
        // One call serves both outcomes; the flag alone decides whether the pass popup or the fail
        // popup follows.
        game::MyPlayer::Instance->KillPlayer(won);
        engine_.Step(kReportFrames);
    }
    void EnterEndless() {
        GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
        for (int i = 0; i < 300 && !(engine_.ActiveScene() == kGameplay && BodyInPlay()); ++i) engine_.Tick();
        ASSERT_TRUE(BodyInPlay());
        engine_.Step(30);
    }

    // Declared ahead of driver_, which is handed a reference to it: members are built in the order
    // of declaration.
    backends::HeadlessRenderer renderer_{540, 960};
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
    // Both pointers stay null until SetUp hands them to InstallFakes, so they are usable only from
    // a test body on.
    endlesstest::FakeAdClient* ads_ = nullptr;
    endlesstest::FakeGameServices* services_ = nullptr;
};

TEST_F(DoubleTap, NextTwiceOnThePassPopupPlaysTheLevelAfterTheOneWonOnce) {
    EnterNormalLevel(1);
    EndAttempt(true);
    ASSERT_EQ(Popups(), Json::array({"PopupPlayPassNormalMode"}));
    engine_.Step(60);  // the stars have flown
    Click("PopupPlayPassNormalMode/Content/BtnNextLvl");
    // Click demands an ok answer here too, so the button must still be there to be hit while the
    // popup closes. If both taps counted, the level would advance twice, from 1 to 3.
    Click("PopupPlayPassNormalMode/Content/BtnNextLvl");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 2);
    EXPECT_EQ(Send({{"cmd", "find"}, {"target", "TxtLevel"}})["text"], "Level: <color=yellow>2</color>");
    // Level 1 was won without a star and keeps its 0; the second 0 is the entry for level 2, which
    // the win opened.
    EXPECT_EQ(Settings("KEY_NORMAL_LEVEL_DATA"), R"("{\"listLevelStar\":[0,0]}")");

    // Won again, level 2 opens level 3 and nothing beyond it.
    EndAttempt(true);
    engine_.Step(60);
    Click("PopupPlayPassNormalMode/Content/BtnNextLvl");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 3);
    EXPECT_EQ(Settings("KEY_NORMAL_LEVEL_DATA"), R"("{\"listLevelStar\":[0,0,0]}")");
}

TEST_F(DoubleTap, ReplayThenHomeOnTheFailPopupOnlyReplays) {
    EnterNormalLevel(1);
    EndAttempt(false);
    ASSERT_EQ(Popups(), Json::array({"PopupPlayFail"}));
    Click("PopupPlayFail/Content/BtnReplay");
    Click("PopupPlayFail/Content/BtnHome");
    // Gives a wrongly accepted home tap the time to show itself as a change of scene.
    engine_.Step(kSettleFrames);
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    EXPECT_EQ(Popups(), Json::array());
    EXPECT_TRUE(BodyInPlay());
}

TEST_F(DoubleTap, ResumeThenHomeOnThePausePopupOnlyResumes) {
    EnterNormalLevel(2);
    Click("GameplayUI/BtnPause");
    ASSERT_EQ(Popups(), Json::array({"PopupPause"}));
    Click("PopupPause/Content/BtnResume");
    Click("PopupPause/Content/BtnHome");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    EXPECT_EQ(Popups(), Json::array());
    // The pause stops time, so a scale of 1 shows that the resume tap really took effect.
    EXPECT_EQ(engine_.TimeScale(), 1.0f);
}

TEST_F(DoubleTap, NoThanksThenReviveOnTheRevivePopupEndsTheRunOnce) {
    EnterEndless();
    EndAttempt(false);
    // The advertisement becomes ready only after the death, and the two frames let the open popup
    // notice it. The button has to be usable first, or the later tap on it would do nothing for
    // the wrong reason.
    ads_->Rewarded().loaded = true;
    engine_.Step(2);
    ASSERT_EQ(Popups(), Json::array({"PopupPlayFailEndlessRevive"}));
    ASSERT_EQ(Send({{"cmd", "find"}, {"target", "PopupPlayFailEndlessRevive/Content/BtnRevive"}})["interactable"],
              true);
    Click("PopupPlayFailEndlessRevive/Content/BtnCancel");
    Click("PopupPlayFailEndlessRevive/Content/BtnRevive");
    ads_->Rewarded().Earn();  // had the advertisement been shown, its reward would revive
    engine_.Step(kSettleFrames);
    EXPECT_EQ(ads_->Rewarded().shows, 0);
    EXPECT_FALSE(game::EndlessBot::FindController()->IsRevived());
    EXPECT_FALSE(BodyInPlay());
    EXPECT_EQ(Popups(), Json::array({"PopupPlayFailEndlessResult"}));
    EXPECT_EQ(services_->reports.size(), 1u);
}

TEST_F(DoubleTap, ThreeNoThanksPostTheScoreOnce) {
    EnterEndless();
    EndAttempt(false);
    // All three taps fall before the settling frames, so the popup is asked to end the same run
    // three times.
    for (int i = 0; i < 3; ++i) Click("PopupPlayFailEndlessRevive/Content/BtnCancel");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(services_->reports.size(), 1u);
    EXPECT_EQ(Popups(), Json::array({"PopupPlayFailEndlessResult"}));
}

TEST_F(DoubleTap, ReplayThenHomeOnTheEndlessResultOnlyReplays) {
    EnterEndless();
    EndAttempt(false);
    Click("PopupPlayFailEndlessRevive/Content/BtnCancel");
    engine_.Step(30);
    ASSERT_EQ(Popups(), Json::array({"PopupPlayFailEndlessResult"}));
    Click("PopupPlayFailEndlessResult/Content/BtnReplay");
    Click("PopupPlayFailEndlessResult/Content/BtnHome");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    EXPECT_EQ(Popups(), Json::array());
    EXPECT_TRUE(BodyInPlay());
}

TEST_F(DoubleTap, YesThenNoOnAConfirmationAnswersOnceAndClosesOnlyItself) {
    // The modes popup is opened underneath on purpose: a late tap that closed whatever is on top
    // would take it away as well.
    game::PopupGameModes::OpenPopup(NavGameMode::Normal);
    engine_.Step(30);
    int yes = 0;
    int no = 0;
    game::PopupConfirm::ShowYesNoConfirm(
        "Do you want to reset stars progress?", [&yes] { ++yes; }, [&no] { ++no; });
    engine_.Step(30);
    ASSERT_EQ(Popups(), Json::array({"PopupGameModes", "PopupConfirm"}));
    Click("PopupConfirm/Content/BtnYes");
    Click("PopupConfirm/Content/BtnNo");
    // Repeating the first answer catches a guard that blocks only the other button; yes would then
    // reach 2.
    Click("PopupConfirm/Content/BtnYes");
    engine_.Step(kSettleFrames);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(Popups(), Json::array({"PopupGameModes"}));
}

}  // namespace
