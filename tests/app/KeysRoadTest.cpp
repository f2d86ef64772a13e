// Keys, the gamepad and the back key press the on-screen buttons, through the driver's key command
// and the real input queue, as a keyboard or a pad would.

#include <gtest/gtest.h>

#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/Random.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "game/data/MyStorage.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"
#include "game/normal/NormalModeController.h"
#include "tests/game/endless/EndlessFakes.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using game::GameMode;
using game::GameModeController;
using game::NavGameMode;
using game::UserInput;

constexpr int kMenu = static_cast<int>(game::SceneIdEnum::MENU);
constexpr int kGameplay = static_cast<int>(game::SceneIdEnum::GAMEPLAY);

// Runs the game inside the test's own process. driver_ works on the fixture's engine_, so a test
// can mix engine_.Step with driver commands and read the game's singletons between them.
class KeysRoad : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Seeded before StartGame, so that what the game draws from the shared random source
        // repeats from run to run.
        engine::Random::Global().Seed(7);
        StartGame();
        endlesstest::InstallFakes(ads_, services_);
        ASSERT_TRUE(StepUntilScene(kMenu));
        // The scene loader's cover takes every press until it has faded, so the tests start after
        // these frames.
        engine_.Step(30);
    }
    void TearDown() override {
        // renderer_ is a member of this class and is destroyed ahead of the base's engine_, so the
        // UI is left without a measure renderer first.
        engine_.ui().SetMeasureRenderer(nullptr);
        GameFixture::TearDown();
    }
    // Commands and replies pass as JSON text. dump() without an indent gives the single line that
    // HandleLine takes.
    Json Send(const Json& cmd) { return Json::parse(driver_.HandleLine(cmd.dump())); }
    // With no phase the field is left out, and the key is pressed and let go in one command. The
    // input is queued, so the game sees it at the next step. A failed ASSERT here marks the test
    // failed but returns only from this helper.
    void Key(const std::string& key, const std::string& phase = "") {
        Json cmd{{"cmd", "key"}, {"key", key}};
        if (!phase.empty()) cmd["phase"] = phase;
        ASSERT_EQ(Send(cmd)["ok"], true) << cmd.dump();
    }
    // The tests compare the whole array, so an extra popup or a second copy of one fails as well.
    [[nodiscard]] Json Popups() { return Send({{"cmd", "state"}})["popups"]; }
    // The body may be missing while scenes change, so the pointer is tested first. A body flagged
    // inMenu does not count, nor does an inactive one.
    [[nodiscard]] static bool BodyInPlay() {
        const game::MyPlayer* body = game::MyPlayer::Instance.Get();
        return body && !body->inMenu && body->gameObject().ActiveInHierarchy();
    }
    /// Starts a numbered level and steps until its body is there (the cover still up).
    void StartLevel(int level) {
        // Level 3 gives zero stars to levels 1, 2 and 3, in that order.
        for (int n = 1; n <= level; ++n) game::MyStorage::Instance->NormalLevelData().SetLvlStar(n, 0);
        game::NormalModeController::SelectedLvl = level;
        GameModeController::StartGame(GameMode::Normal, NavGameMode::Normal);
        // This tick has to come before the wait. On a second call in one test the old gameplay
        // scene and its body are still there, and the loop below would end at once.
        engine_.Tick();  // the scene is loaded anew at the end of this frame
        // Single ticks stop the wait at the first frame with a body in play, which keeps the cover
        // up for the caller. After 300 ticks it gives up and the assert reports it.
        for (int i = 0; i < 300 && !(engine_.ActiveScene() == kGameplay && BodyInPlay()); ++i) engine_.Tick();
        ASSERT_TRUE(BodyInPlay());
    }
    static float BodyX() { return game::MyPlayer::Instance->transform().Position().x; }
    static const UserInput& Steering() { return *UserInput::Instance; }

    // Has to stay above driver_: members are built in the order they are declared, and driver_ is
    // handed this renderer.
    backends::HeadlessRenderer renderer_{540, 960};
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
    endlesstest::FakeAdClient* ads_ = nullptr;
    endlesstest::FakeGameServices* services_ = nullptr;
};

// Each of the eight names goes through press, hold and release, and then keys are combined on the
// two buttons.
TEST_F(KeysRoad, EachSteeringKeyHoldsItsButtonAsAFingerOfItsOwn) {
    StartLevel(2);
    engine_.Step(30);
    const struct {
        const char* key;
        int code;
    } cases[] = {{"left", UserInput::KEY_LEFT},       {"a", UserInput::KEY_LEFT},
                 {"pad-left", UserInput::KEY_LEFT},   {"stick-left", UserInput::KEY_LEFT},
                 {"right", UserInput::KEY_RIGHT},     {"d", UserInput::KEY_RIGHT},
                 {"pad-right", UserInput::KEY_RIGHT}, {"stick-right", UserInput::KEY_RIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Key(c.key, "down");
        Send({{"cmd", "step"}});
        // GetKeyDown is asked right after the first step because it marks the start of a press;
        // GetKey below covers the hold.
        EXPECT_TRUE(Steering().GetKeyDown(c.code));
        Send({{"cmd", "step"}, {"frames", 5}});
        EXPECT_TRUE(Steering().GetKey(c.code)) << "held while the key is";
        Key(c.key, "up");
        Send({{"cmd", "step"}});
        // This also shows that the next case begins with the button free.
        EXPECT_FALSE(Steering().GetKey(c.code));
    }
    // Two keys on one button are two fingers: letting one go leaves the button held.
    Key("left", "down");
    Key("a", "down");
    Key("d", "down");
    Send({{"cmd", "step"}});
    EXPECT_TRUE(Steering().GetKey(UserInput::KEY_LEFT));
    EXPECT_TRUE(Steering().GetKey(UserInput::KEY_RIGHT)) << "two keys are two thumbs";
    Key("left", "up");
    Send({{"cmd", "step"}});
    // Two fingers were on the left button and one is gone, so the count is 1 and the button stays
    // down until "a" goes up too.
    EXPECT_TRUE(Steering().GetKey(UserInput::KEY_LEFT));
    Key("a", "up");
    // Frees the right button as well, so that the tap below starts on a button no key holds.
    Key("d", "up");
    Send({{"cmd", "step"}});
    EXPECT_FALSE(Steering().GetKey(UserInput::KEY_LEFT));
    // A key pressed and let go between two frames is one frame's press, as a finger's tap is.
    Key("right");
    // Both the press and the release are in the queue before this step, and the press must still
    // be seen for one frame.
    Send({{"cmd", "step"}});
    EXPECT_TRUE(Steering().GetKeyDown(UserInput::KEY_RIGHT));
    Send({{"cmd", "step"}});
    EXPECT_FALSE(Steering().GetKey(UserInput::KEY_RIGHT));
}

// The press is sent once, under the cover, and never repeated, so the steering can come only from
// a hold that outlasts the cover. A finger and a key must behave alike.
TEST_F(KeysRoad, APressHeldFromTheLevelsFirstFrameSteersOncePlayStarts) {
    const struct {
        const char* what;
        // nlohmann reads a braced list as an object when each element is a pair that starts with a
        // string, so these become whole commands. The release names the same finger or key as the
        // press.
        Json down, up;
    } cases[] = {
        {"a finger",
         {{"cmd", "press"}, {"target", "GameplayUI/BtnRight"}, {"finger", 1}},
         {{"cmd", "release"}, {"target", "GameplayUI/BtnRight"}, {"finger", 1}}},
        {"a key",
         {{"cmd", "key"}, {"key", "right"}, {"phase", "down"}},
         {{"cmd", "key"}, {"key", "right"}, {"phase", "up"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(3);  // the cover is still up
        // Read anew for each case, since StartLevel loads the scene again.
        const float startX = BodyX();
        ASSERT_EQ(Send(c.down)["ok"], true);
        Send({{"cmd", "step"}, {"frames", 60}});
        EXPECT_GT(BodyX(), startX + 1.0f) << "held through the opening cover, it steers";
        ASSERT_EQ(Send(c.up)["ok"], true);
        // Lets the release through the queue before the next case starts its level, so no hold
        // carries over.
        Send({{"cmd", "step"}});
    }
}

TEST_F(KeysRoad, BackPausesAndResumesEnterAndStartPressThePopupsMainButton) {
    StartLevel(2);
    engine_.Step(30);
    for (const char* back : {"escape", "back", "pad-b"}) {
        SCOPED_TRACE(back);
        Key(back);
        Send({{"cmd", "step"}, {"frames", 2}});
        ASSERT_EQ(Popups(), Json::array({"PopupPause"}));
        EXPECT_EQ(Send({{"cmd", "state"}})["timeScale"], 0.0);
        // The same key has two meanings: it opens the pause popup during play and closes it when
        // it is on top.
        Key(back);  // the close action of the pause popup is Resume
        Send({{"cmd", "step"}, {"frames", 30}});
        EXPECT_EQ(Popups(), Json::array());
        EXPECT_EQ(Send({{"cmd", "state"}})["timeScale"], 1.0);
    }
    for (const char* confirm : {"enter", "space", "pad-start"}) {
        SCOPED_TRACE(confirm);
        // pad-start opens the popup here and is also the last of the confirm keys, so that case
        // presses it twice with different results.
        Key("pad-start");
        Send({{"cmd", "step"}, {"frames", 2}});
        ASSERT_EQ(Popups(), Json::array({"PopupPause"}));
        Key(confirm);
        Send({{"cmd", "step"}, {"frames", 30}});
        EXPECT_EQ(Popups(), Json::array());
    }
    // Back on the menu closes the game-modes popup, its top screen.
    Key("escape");
    Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(Send({{"cmd", "click"}, {"target", "PopupPause/Content/BtnHome"}})["ok"], true);
    ASSERT_TRUE(StepUntilScene(kMenu));
    // Gives the menu time to lose its cover and reopen the game-modes popup, which the next key
    // must find on top.
    Send({{"cmd", "step"}, {"frames", 60}});
    ASSERT_EQ(Popups(), Json::array({"PopupGameModes"}));
    Key("escape");
    Send({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(Popups(), Json::array());
    Key("enter");  // the menu's main button: Play
    Send({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(Popups(), Json::array({"PopupGameModes"}));
}

TEST_F(KeysRoad, RetryOnThePausePopupStartsTheSameLevelAtOnce) {
    StartLevel(3);
    engine_.Step(30);
    // Taken after the same opening as a fresh start, to compare with the position after the retry.
    const float startX = BodyX();
    Key("right", "down");
    Send({{"cmd", "step"}, {"frames", 40}});
    Key("right", "up");
    // Without this the check that the body starts over would pass even if it had never moved.
    ASSERT_GT(BodyX(), startX + 1.0f);
    ASSERT_EQ(Send({{"cmd", "click"}, {"target", "GameplayUI/BtnPause"}})["ok"], true);
    Send({{"cmd", "step"}, {"frames", 20}});
    // Leaves a picture of the popup to look at; its reply is not checked.
    Send({{"cmd", "screenshot"}, {"path", test::ScreenshotPath("pause-retry.png")}});
    ASSERT_EQ(Send({{"cmd", "click"}, {"target", "PopupPause/Content/BtnRetry"}})["ok"], true);
    Send({{"cmd", "step"}, {"frames", 90}});
    EXPECT_EQ(Popups(), Json::array());
    EXPECT_EQ(engine_.ActiveScene(), kGameplay);
    // SelectedLvl is static and outlives the scene, so the reloaded scene finds level 3 in it.
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 3);
    EXPECT_NEAR(BodyX(), startX, 0.01f) << "the body starts over";
    EXPECT_EQ(Send({{"cmd", "state"}})["timeScale"], 1.0);
}

TEST_F(KeysRoad, TheMouseWheelScrollsTheListUnderIt) {
    ASSERT_EQ(Send({{"cmd", "click"}, {"target", "MenuCanvas/BtnPlay"}})["ok"], true);
    Send({{"cmd", "step"}, {"frames", 30}});
    engine::ScrollRect* list = nullptr;
    // Keeps the last ScrollRect found among all roots, and the assert below catches the case of
    // none.
    for (const auto& root : engine_.Roots()) {
        for (engine::ScrollRect* s : root->GetComponentsInChildren<engine::ScrollRect>(false)) list = s;
    }
    ASSERT_NE(list, nullptr);
    // The normalized position is 1 at the top of the list and falls as it scrolls down.
    const float top = list->VerticalNormalizedPosition();
    // The wheel acts on what lies under the point, so it is turned at the list's centre.
    const engine::Vector2 at = *engine_.ui().ScreenCenterOf(list->gameObject());
    ASSERT_EQ(Send({{"cmd", "wheel"}, {"x", at.x}, {"y", at.y}, {"notches", -3}})["ok"], true);
    Send({{"cmd", "step"}});
    EXPECT_LT(list->VerticalNormalizedPosition(), top - 0.01f) << "turned toward the player: down the list";
    // 100 notches up is far more than the 3 turned down, so the position has to be clamped at 1.
    ASSERT_EQ(Send({{"cmd", "wheel"}, {"x", at.x}, {"y", at.y}, {"notches", 100}})["ok"], true);
    Send({{"cmd", "step"}});
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1.0f, 1e-3f) << "a wheel stops at the list's top";
    // A wheel command with no notches is refused.
    EXPECT_EQ(Send({{"cmd", "wheel"}, {"x", at.x}, {"y", at.y}})["ok"], false);
}

}  // namespace
