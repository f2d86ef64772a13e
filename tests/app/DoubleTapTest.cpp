// A player's second tap on a popup that is already closing must do nothing: every popup with a
// close action is tapped twice (or on two of its buttons) through the driver, as a finger would, in
// one table of {open, first tap, second tap, what one answer leaves}. The editor's block menus are
// tapped twice in tests/game/editor/EditModeTest.cpp, inside the editor they belong to.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/Random.h"
#include "engine/ui/UiSystem.h"
#include "game/data/LevelShareCode.h"
#include "game/data/Levels.h"
#include "game/data/MyStorage.h"
#include "game/editor/LevelCodes.h"
#include "game/editor/PopupChangeName.h"
#include "game/editor/PopupPlayPassPreviewMode.h"
#include "game/editor/PopupVerifyLevel.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/endless/PopupDailyClimbResult.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/normal/NormalModeController.h"
#include "game/online/PopupNotEligibleShare.h"
#include "game/online/PopupShareLevel.h"
#include "game/ui/PopupConfirm.h"
#include "game/ui/PopupGameModes.h"
#include "game/ui/PopupManager.h"
#include "tests/game/endless/EndlessFakes.h"
#include "tests/support/GameFixture.h"

namespace {

using Json = nlohmann::ordered_json;
using game::GameMode;
using game::GameModeController;
using game::NavGameMode;

// Scene ids as plain ints, the type the fixture's scene checks compare with.
constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);
constexpr int kReportFrames = 70;  // a death or a win is reported a second of real time later
constexpr int kSettleFrames = 90;  // closing animations, camera glides and the cover's fade

// Declared ahead because the two types need each other: a case holds functions that take the
// fixture, and the fixture derives from WithParamInterface of the case.
class DoubleTap;

/// One popup tapped twice: how it is opened, the two taps (driver paths), and what must hold after
/// them once everything has settled.
struct DoubleTapCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Brings the game to the point where the popup waits for its first tap. State that expect
    // needs later has to be left on the fixture, since the two functions share nothing else.
    std::function<void(DoubleTap&)> open;
    const char* first;
    // Either the same path as first, for a plain double tap, or another button of the same popup,
    // whose action must then be ignored.
    const char* second;
    // Runs straight after the second tap with no frames stepped in between, so each function
    // settles the game itself, and may tap or change something before it does.
    std::function<void(DoubleTap&)> expect;
};

// googletest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would appear as raw bytes.
void PrintTo(const DoubleTapCase& c, std::ostream* os) {
    *os << c.name;
}

/// The real game on advertising and game-services fakes, driven through the automation driver.
class DoubleTap : public test::GameFixture, public ::testing::WithParamInterface<DoubleTapCase> {
public:
    // The seed is set before the game starts, so draws from the global generator repeat from run
    // to run. InstallFakes comes after StartGame and gives ads_ and services_ their values. If the
    // menu is not reached, the fatal failure here keeps googletest from running the test body.
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::Global().Seed(7);
        StartGame();
        endlesstest::InstallFakes(ads_, services_);
        ASSERT_TRUE(StepUntilScene(kMenu));
        engine_.Step(30);  // the scene loader's cover fades out
    }
    // The renderer is a member of this class and is destroyed before the inherited engine, so the
    // UI is made to let go of it first; otherwise it could be left with a dangling pointer.
    void TearDown() override {
        engine_.ui().SetMeasureRenderer(nullptr);
        GameFixture::TearDown();
    }
    // One command is one line of text: dump() without an indent writes no line breaks. A reply
    // that is not JSON makes parse throw, which fails the test.
    Json Send(const Json& cmd) { return Json::parse(driver_.HandleLine(cmd.dump())); }
    /// A tap through the driver; the button must be there to be tapped.
    void Click(const std::string& target) {
        // The ASSERT leaves only this function, so a caller goes on after a missed tap with the
        // failure recorded. For the second tap, an ok reply shows that the button could still be
        // reached while its popup was closing, so the case does not pass just because nothing was
        // tapped.
        const Json reply = Send({{"cmd", "click"}, {"target", target}});
        ASSERT_EQ(reply["ok"], true) << target << ": " << reply.dump();
    }
    // The names come as an array, and comparing it checks order as well as content: a popup opened
    // over another stands after it, as in PopupGameModes, PopupConfirm.
    [[nodiscard]] Json Popups() { return Send({{"cmd", "state"}})["popups"]; }
    // Returns the value as JSON text, or an empty string when the key is absent. A setting that is
    // itself a string of JSON comes back quoted and escaped once more, which is why the expected
    // texts have an outer pair of quotes and backslashes inside.
    [[nodiscard]] std::string Settings(const std::string& key) {
        const Json settings = Send({{"cmd", "settings"}})["settings"];
        return settings.contains(key) ? settings[key].dump() : "";
    }
    // True only for a body that exists, is not the menu's and is active, so it is false after a
    // death as well as before the level has loaded.
    [[nodiscard]] static bool BodyInPlay() {
        const game::MyPlayer* body = game::MyPlayer::Instance.Get();
        return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
    }
    // Gives levels 1 to the wanted one an entry of zero stars, so for level 2 both 1 and 2 are in
    // the list. The level is selected before StartGame, so the choice is in place when the
    // gameplay scene loads.
    void EnterNormalLevel(int level) {
        for (int n = 1; n <= level; ++n) game::MyStorage::Instance->NormalLevelData().SetLvlStar(n, 0);
        game::NormalModeController::SelectedLvl = level;
        GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
        // Both the scene and the body are waited for, since the scene can change before its body
        // is in play. The limit of 300 ticks turns a start that hangs into a failed assertion
        // below.
        for (int i = 0; i < 300 && !(engine_.ActiveScene() == kGameplay && BodyInPlay()); ++i) engine_.Tick();
        ASSERT_TRUE(BodyInPlay());
        engine_.Step(30);  // the cover has faded: presses reach the game
    }
    /// The body's run ends as a win or a death, and the outcome is reported.
    void EndAttempt(bool won) {
        // A win and a death go through the same call. The frames after it are needed because the
        // result popup is not there until the outcome has been reported.
        game::MyPlayer::Instance->KillPlayer(won);
        engine_.Step(kReportFrames);
    }
    void EnterEndless() {
        GameModeController::StartGame(GameMode::Endless, NavGameMode::Endless);
        for (int i = 0; i < 300 && !(engine_.ActiveScene() == kGameplay && BodyInPlay()); ++i) engine_.Tick();
        ASSERT_TRUE(BodyInPlay());
        engine_.Step(30);
    }
    /// The own-levels tab of the game-modes popup, opened by the stars it needs.
    void OpenOwnLevels() {
        game::MyStorage::Instance->NormalLevelData().SetLvlStar(1, 3);
        game::PopupGameModes::OpenPopup(NavGameMode::CustomLocal);
        engine_.Step(30);
    }
    /// Adds an own level from a numbered level's blocks (five at least, the rope among them: shareable).
    std::shared_ptr<game::CustomLevelDataItem> AddOwnLevel() {
        // The level takes the route of a pasted one: it is encoded to a share code and added from
        // that code. The new level is read back from the end of the list, and the returned pointer
        // shares ownership with the list, so a later change to the level is visible through it. An
        // empty list gives null, which callers assert against.
        game::CustomLevelDataItem level;
        level.name = "Twice";
        for (const game::LevelBlock& b : game::NumberedLevelFiles().front().blocks)
            level.listBlocks.push_back({static_cast<game::BuildingBlockId>(b.id), b.pos});
        EXPECT_EQ(game::LevelCodes::AddFromCode(game::LevelShareCode::Encode(level)),
                  game::LevelShareCode::Fault::None);
        return OwnLevels().empty() ? nullptr : OwnLevels().back();
    }
    // A reference to the live list, not a copy, so its size always tells how many levels are
    // stored now.
    [[nodiscard]] static game::CustomLevelList& OwnLevels() {
        return game::MyStorage::Instance->CustomLevelData().listLevels;
    }
    // The tick afterwards gives the UI a frame to take the text in before a button is tapped.
    void Type(const std::string& text) {
        ASSERT_EQ(Send({{"cmd", "type"}, {"text", text}})["ok"], true);
        engine_.Tick();
    }
    /// Shows a popup of class T the way its callers do and lets its opening animation run.
    template <class T>
    T& Show() {
        // No frame is stepped here, so a caller can chain SetData and fill the popup before it is
        // first updated; callers then step as many frames as their case needs.
        T* popup = game::PopupManager::Instance->ShowPopup<T>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    void Settle() { engine_.Step(kSettleFrames); }
    /// The rename dialog over the own levels, as the player's name opens it, with a name typed.
    void ShowNameDialog() {
        // Each confirmed rename appends to names, so the vector shows both how often the callback
        // ran and what it was given. The dialog gets 20 frames to open before the text is typed.
        OpenOwnLevels();
        Show<game::PopupChangeName>().SetData(
            "Change username", "Change", "Enter username...", "",
            [this](const std::string& name) { names.push_back(name); }, false);
        engine_.Step(20);
        ASSERT_EQ(Popups(), Json::array({"PopupGameModes", "PopupChangeName"}));
        Type("Maya");
    }
    // The case functions are lambdas outside the class, so they reach the inherited engine through
    // this.
    engine::Engine& Engine() { return engine_; }

    /// What the popups' own callbacks were asked to do.
    int yes = 0;
    int no = 0;
    int replays = 0;
    int homes = 0;
    int marks = 0;
    std::vector<std::string> names;
    // Carries the own level from a case's open to its expect, which can then look at the same
    // object the popup was given.
    std::shared_ptr<game::CustomLevelDataItem> level;

    // Must stay declared before driver_, which is built from it: members are constructed in the
    // order of declaration and destroyed in reverse.
    backends::HeadlessRenderer renderer_{540, 960};
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
    // Null until SetUp has installed the fakes; cases may use them only after that.
    endlesstest::FakeAdClient* ads_ = nullptr;
    endlesstest::FakeGameServices* services_ = nullptr;
};

TEST_P(DoubleTap, TheSecondTapDoesNothing) {
    const DoubleTapCase& c = GetParam();
    c.open(*this);
    // An ASSERT inside open leaves only that lambda, so the test has to stop here itself; tapping
    // a popup that never opened would bury the real cause under further failures.
    if (HasFatalFailure()) return;
    // The two taps follow each other with no frames stepped between them, so the second meets the
    // popup while it is still closing.
    Click(c.first);
    Click(c.second);
    c.expect(*this);
}

// Each row reads name, open, first tap, second tap, expect. To cover another popup, add a row; the
// fixture and the test body stay as they are.
const DoubleTapCase kCases[] = {
    {"NextTwiceOnThePassPopupPlaysTheLevelAfterTheOneWonOnce",
     [](DoubleTap& t) {
         t.EnterNormalLevel(1);
         t.EndAttempt(true);
         ASSERT_EQ(t.Popups(), Json::array({"PopupPlayPassNormalMode"}));
         t.Engine().Step(60);  // the stars have flown
     },
     "PopupPlayPassNormalMode/Content/BtnNextLvl", "PopupPlayPassNormalMode/Content/BtnNextLvl",
     [](DoubleTap& t) {
         t.Settle();
         // Counted once, the tap goes from level 1 to level 2; counted twice, it would go past it.
         EXPECT_EQ(game::NormalModeController::SelectedLvl, 2);
         EXPECT_EQ(t.Send({{"cmd", "find"}, {"target", "TxtLevel"}})["text"], "Level: <color=yellow>2</color>");
         // Two entries: the one EnterNormalLevel made for level 1 and the one the win opened for
         // level 2. A third would mean that the second tap had opened a level nobody reached.
         EXPECT_EQ(t.Settings("KEY_NORMAL_LEVEL_DATA"), R"("{\"listLevelStar\":[0,0]}")");
         // Won again, level 2 opens level 3 and nothing beyond it.
         t.EndAttempt(true);
         t.Engine().Step(60);
         t.Click("PopupPlayPassNormalMode/Content/BtnNextLvl");
         t.Settle();
         EXPECT_EQ(game::NormalModeController::SelectedLvl, 3);
         EXPECT_EQ(t.Settings("KEY_NORMAL_LEVEL_DATA"), R"("{\"listLevelStar\":[0,0,0]}")");
     }},
    {"RetryThenHomeOnTheFailPopupOnlyRetries",
     [](DoubleTap& t) {
         t.EnterNormalLevel(1);
         t.EndAttempt(false);
         ASSERT_EQ(t.Popups(), Json::array({"PopupPlayFail"}));
     },
     "PopupPlayFail/Content/BtnReplay", "PopupPlayFail/Content/BtnHome",
     [](DoubleTap& t) {
         t.Settle();
         // Home would have led to the menu scene. The body check adds that the retry really began
         // a new attempt rather than just closing the popup.
         EXPECT_EQ(t.Engine().ActiveScene(), kGameplay);
         EXPECT_EQ(t.Popups(), Json::array());
         EXPECT_TRUE(DoubleTap::BodyInPlay());
     }},
    {"ResumeThenHomeOnThePausePopupOnlyResumes",
     [](DoubleTap& t) {
         t.EnterNormalLevel(2);
         t.Click("GameplayUI/BtnPause");
         ASSERT_EQ(t.Popups(), Json::array({"PopupPause"}));
     },
     "PopupPause/Content/BtnResume", "PopupPause/Content/BtnHome",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Engine().ActiveScene(), kGameplay);
         EXPECT_EQ(t.Popups(), Json::array());
         // The clock has to run at full speed again; a resume that left the game frozen would
         // still pass the two checks above.
         EXPECT_EQ(t.Engine().TimeScale(), 1.0f);
     }},
    {"NoThanksThenReviveOnTheRevivePopupEndsTheRunOnce",
     [](DoubleTap& t) {
         t.EnterEndless();
         t.EndAttempt(false);
         // The advertisement is made ready and given two frames to show on the popup, because the
         // revive button must be live. Were it disabled, the second tap would do nothing for the
         // wrong reason, so the assertion on interactable guards the whole case.
         t.ads_->Rewarded().loaded = true;
         t.Engine().Step(2);
         ASSERT_EQ(t.Popups(), Json::array({"PopupPlayFailEndlessRevive"}));
         ASSERT_EQ(
             t.Send({{"cmd", "find"}, {"target", "PopupPlayFailEndlessRevive/Content/BtnRevive"}})["interactable"],
             true);
     },
     "PopupPlayFailEndlessRevive/Content/BtnCancel", "PopupPlayFailEndlessRevive/Content/BtnRevive",
     [](DoubleTap& t) {
         t.ads_->Rewarded().Earn();  // had the advertisement been shown, its reward would revive
         t.Settle();
         // Three signs that the revive was ignored: no advertisement was shown, the run is not
         // marked as revived, and no body is in play. The single report below shows that the run
         // was closed once.
         EXPECT_EQ(t.ads_->Rewarded().shows, 0);
         EXPECT_FALSE(game::EndlessBot::FindController()->IsRevived());
         EXPECT_FALSE(DoubleTap::BodyInPlay());
         EXPECT_EQ(t.Popups(), Json::array({"PopupPlayFailEndlessResult"}));
         EXPECT_EQ(t.services_->reports.size(), 1u);
     }},
    {"NoThanksTwicePostsTheScoreOnce",
     [](DoubleTap& t) {
         t.EnterEndless();
         t.EndAttempt(false);
     },
     "PopupPlayFailEndlessRevive/Content/BtnCancel", "PopupPlayFailEndlessRevive/Content/BtnCancel",
     [](DoubleTap& t) {
         // Sent before Settle, so this tap too lands during the closing.
         t.Click("PopupPlayFailEndlessRevive/Content/BtnCancel");  // and a third time
         t.Settle();
         EXPECT_EQ(t.services_->reports.size(), 1u);
         EXPECT_EQ(t.Popups(), Json::array({"PopupPlayFailEndlessResult"}));
     }},
    {"RetryThenHomeOnTheEndlessResultOnlyRetries",
     [](DoubleTap& t) {
         t.EnterEndless();
         t.EndAttempt(false);
         // The result popup comes only after the revive offer is turned down, so that is done
         // first and given 30 frames.
         t.Click("PopupPlayFailEndlessRevive/Content/BtnCancel");
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupPlayFailEndlessResult"}));
     },
     "PopupPlayFailEndlessResult/Content/BtnReplay", "PopupPlayFailEndlessResult/Content/BtnHome",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Engine().ActiveScene(), kGameplay);
         EXPECT_EQ(t.Popups(), Json::array());
         EXPECT_TRUE(DoubleTap::BodyInPlay());
     }},
    {"RetryThenHomeOnTheDailyResultOnlyRetries",
     [](DoubleTap& t) {
         // The popup is shown over the menu with no run behind it, so its buttons only raise
         // counters; the case checks those instead of the scene.
         t.Show<game::PopupDailyClimbResult>().SetData(
             40, 40, 0, true, [&t] { ++t.replays; }, [&t] { ++t.homes; });
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupDailyClimbResult"}));
     },
     "PopupDailyClimbResult/Content/BtnReplay", "PopupDailyClimbResult/Content/BtnHome",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.replays, 1);
         EXPECT_EQ(t.homes, 0);
         EXPECT_EQ(t.Popups(), Json::array());
     }},
    {"RetryThenHomeOnAnOwnLevelsPassPopupOnlyRetries",
     [](DoubleTap& t) {
         // Shown directly as well, with counters in place of the real replay and home actions.
         t.Show<game::PopupPlayPassPreviewMode>().SetData(
             2, 3, [&t] { ++t.replays; }, [&t] { ++t.homes; });
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupPlayPassPreviewMode"}));
     },
     "PopupPlayPassPreviewMode/Content/BtnReplay", "PopupPlayPassPreviewMode/Content/BtnHome",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.replays, 1);
         EXPECT_EQ(t.homes, 0);
         EXPECT_EQ(t.Popups(), Json::array());
     }},
    {"YesThenNoOnAConfirmationAnswersOnceAndClosesOnlyItself",
     [](DoubleTap& t) {
         // The game-modes popup is opened underneath on purpose: a second tap that closed one
         // popup too many would take it away, and the final list would be empty.
         game::PopupGameModes::OpenPopup(NavGameMode::Normal);
         t.Engine().Step(30);
         game::PopupConfirm::ShowYesNoConfirm(
             "Do you want to reset stars progress?", [&t] { ++t.yes; }, [&t] { ++t.no; });
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupConfirm"}));
     },
     "PopupConfirm/Content/BtnYes", "PopupConfirm/Content/BtnNo",
     [](DoubleTap& t) {
         // A third tap, back on the first button, so a repeated Yes is covered along with the No;
         // yes must still be 1.
         t.Click("PopupConfirm/Content/BtnYes");
         t.Settle();
         EXPECT_EQ(t.yes, 1);
         EXPECT_EQ(t.no, 0);
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"CloseTwiceOnTheGameModesPopupClosesIt",
     [](DoubleTap& t) {
         game::PopupGameModes::OpenPopup(NavGameMode::Normal);
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     },
     "PopupGameModes/Content/BtnClose", "PopupGameModes/Content/BtnClose",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Popups(), Json::array());
         EXPECT_EQ(t.Engine().ActiveScene(), kMenu);
         // It opens again as ever.
         game::PopupGameModes::OpenPopup(NavGameMode::Normal);
         t.Engine().Step(30);
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"ConfirmTwiceInTheNameDialogRenamesOnce", [](DoubleTap& t) { t.ShowNameDialog(); },
     "PopupChangeName/Content/NoAds/BtnChangeNoAds", "PopupChangeName/Content/NoAds/BtnChangeNoAds",
     [](DoubleTap& t) {
         t.Settle();
         // Comparing the whole vector catches a repeated callback as well as a wrong name: two
         // renames would give Maya twice.
         EXPECT_EQ(t.names, std::vector<std::string>{"Maya"});
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"ConfirmThenCloseInTheNameDialogRenamesOnce", [](DoubleTap& t) { t.ShowNameDialog(); },
     "PopupChangeName/Content/NoAds/BtnChangeNoAds", "PopupChangeName/Content/BtnClose",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.names, std::vector<std::string>{"Maya"});
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"CloseTwiceInTheNameDialogClosesOnlyItself", [](DoubleTap& t) { t.ShowNameDialog(); },
     "PopupChangeName/Content/BtnClose", "PopupChangeName/Content/BtnClose",
     [](DoubleTap& t) {
         t.Settle();
         // Maya was typed but never confirmed, so closing must not hand the name to the callback.
         EXPECT_TRUE(t.names.empty());
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"AddTwiceInThePasteDialogAddsOneLevel",
     [](DoubleTap& t) {
         t.OpenOwnLevels();
         // Built only to be encoded; the stored list stays empty until the dialog's Add button is
         // tapped, so one level afterwards is exactly one add.
         game::CustomLevelDataItem pasted;
         pasted.name = "From a friend";
         pasted.listBlocks = {{game::BuildingBlockId::BounceBlockAzure, {0.0f, -6.0f}},
                              {game::BuildingBlockId::RopeWin, {0.0f, 3.0f}}};
         t.Click("BtnPasteCode");
         t.Engine().Step(20);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupPasteLevelCode"}));
         t.Type(game::LevelShareCode::Encode(pasted));
     },
     "PopupPasteLevelCode/Content/BtnAdd", "PopupPasteLevelCode/Content/BtnAdd",
     [](DoubleTap& t) {
         t.Settle();
         // Fatal, because the next line reads the first element, which an empty list does not
         // have.
         ASSERT_EQ(DoubleTap::OwnLevels().size(), 1u);
         EXPECT_EQ(DoubleTap::OwnLevels()[0]->name, "From a friend");
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupConfirm"})) << "one \"Level added\"";
     }},
    {"OkTwiceOnTheSharePopupClosesOnlyItself",
     [](DoubleTap& t) {
         t.OpenOwnLevels();
         t.level = t.AddOwnLevel();
         ASSERT_NE(t.level, nullptr);
         t.Show<game::PopupShareLevel>().SetData(t.level);
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupShareLevel"}));
     },
     "PopupShareLevel/Content/BtnOk", "PopupShareLevel/Content/BtnOk",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
         // OK only dismisses the popup: the level added in open is still there and has not been
         // doubled.
         EXPECT_EQ(DoubleTap::OwnLevels().size(), 1u);
     }},
    {"OkTwiceOnTheNotEligiblePopupClosesOnlyItself",
     [](DoubleTap& t) {
         t.OpenOwnLevels();
         t.Show<game::PopupNotEligibleShare>();
         t.Engine().Step(30);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupNotEligibleShare"}));
     },
     "PopupNotEligibleShare/Content/BtnOk", "PopupNotEligibleShare/Content/BtnOk",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
     }},
    {"CancelTwiceOnTheVerifyPopupStopsTheSearchOnce",
     [](DoubleTap& t) {
         t.OpenOwnLevels();
         t.level = t.AddOwnLevel();
         ASSERT_NE(t.level, nullptr);
         t.Show<game::PopupVerifyLevel>().SetData(t.level, [&t] { ++t.marks; });
         // Just two frames, where other cases step 30: the search has to be still under way when
         // Cancel is tapped, and the assertion below needs the popup to be open.
         t.Engine().Step(2);
         ASSERT_EQ(t.Popups(), Json::array({"PopupGameModes", "PopupVerifyLevel"}));
     },
     "PopupVerifyLevel/Content/BtnCancel", "PopupVerifyLevel/Content/BtnCancel",
     [](DoubleTap& t) {
         t.Settle();
         EXPECT_EQ(t.Popups(), Json::array({"PopupGameModes"}));
         // The callback given to SetData never ran, and the level, which is the same object the
         // own-levels list holds, was not changed either.
         EXPECT_EQ(t.marks, 0);
         EXPECT_FALSE(t.level->verified) << "a cancelled search marks nothing";
     }},
};

// The generator puts the case's name in place of a bare index, giving names such as
// EveryPopup/DoubleTap.TheSecondTapDoesNothing/NoThanksTwicePostsTheScoreOnce, so a single popup's
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(EveryPopup, DoubleTap, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DoubleTapCase>& info) { return info.param.name; });

}  // namespace
