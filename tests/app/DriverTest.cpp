/*
 * Checks the JSON line driver against a running game on a headless renderer, and then the
 * command-line options that set up a run. A driver test hands HandleLine one line and reads one
 * JSON reply, whose ok field tells whether the command was accepted. Time passes through commands
 * such as step and click, so tests that need the menu or a level step past the loading first. The
 * driver works on the same engine and settings that the tests reach directly, so what a command
 * did can be checked from the other side.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "app/Driver.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/data/SqliteSettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Clock.h"
#include "game/flow/GameModeController.h"
#include "game/gameplay/UserInput.h"
#include "game/ui/GUITab.h"
#include "tests/engine/data/SettingsTestSupport.h"
#include "tests/support/GameFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Unlike a fixture that waits for the menu, this one leaves the game at frame 0 in the loading
// scene, so that frame numbers in the replies can be compared exactly.
class DriverTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame();
    }
    void TearDown() override {
        engine_.ui().SetMeasureRenderer(nullptr);  // the renderer is freed before the engine
        GameFixture::TearDown();
    }
    // Takes raw text rather than a JSON value, because several tests must send lines that are not
    // valid JSON at all.
    Json Send(const std::string& line) { return Json::parse(driver_.HandleLine(line)); }

    backends::HeadlessRenderer renderer_{540, 960};
    // The driver reads the same settings_ that the tests write, so a value set directly shows up
    // in the settings reply.
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
};

TEST_F(DriverTest, ReportsTheMenuAfterTheLoadingTime) {
    EXPECT_EQ(Send(R"({"cmd":"state"})")["scene"], 0);
    // The fixture has run no frames yet, so the counter in the reply equals the number asked for:
    // 0 + 120 = 120.
    const Json step = Send(R"({"cmd":"step","frames":120})");
    EXPECT_EQ(step.at("ok"), true);
    EXPECT_EQ(step.at("frame"), 120);
    const Json state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state.at("ok"), true);
    EXPECT_EQ(state.at("scene"), 1);
    // No mode has been started at this point, and that is reported as -1 rather than left out.
    EXPECT_EQ(state.at("navMode"), -1);
    EXPECT_EQ(state.at("timeScale"), 1.0);
    EXPECT_TRUE(state.at("popups").is_array());
}

TEST_F(DriverTest, MalformedLinesAreAnsweredAndTheNextOneWorks) {
    // The lines fail at successive stages: text that does not parse, JSON that is not an object, a
    // missing or unknown command, and then arguments that are of the wrong type, out of range,
    // unknown or absent.
    for (const char* bad :
         {"garbage{", "[1,2]", R"({"frames":3})", R"({"cmd":"fly"})", R"({"cmd":"step","frames":"x"})",
          R"({"cmd":"step","frames":-4})", R"({"cmd":"click","target":"NoSuchThing"})",
          R"({"cmd":"touch","phase":"sideways","x":1,"y":2})", R"({"cmd":"type"})", R"({"cmd":"key","key":"f1"})"}) {
        const Json reply = Send(bad);
        EXPECT_EQ(reply.at("ok"), false) << bad;
        EXPECT_TRUE(reply.at("error").is_string()) << bad;
    }
    // The frame count may be left out, and ten refused lines have not stopped the driver from
    // answering.
    EXPECT_EQ(Send(R"({"cmd":"step"})")["ok"], true);
}

TEST_F(DriverTest, NumbersMustBeIntegersInTheirArgumentsRange) {
    // The JSON library keeps a whole number as a signed or unsigned 64-bit integer and turns one
    // that fits neither into a double. So 18446744073709551615 (2^64 - 1) arrives as an integer
    // and must fail the range check for frames, while 18446744073709551616 arrives as a
    // floating-point number and must fail as a seed.
    const char* refused[] = {
        R"({"cmd":"step","frames":1e12})",        // far beyond an int: converting it would be undefined
        R"({"cmd":"step","frames":4294967297})",  // wraps to 1 in 32 bits
        R"({"cmd":"step","frames":2.9})",         // not a whole number of frames
        R"({"cmd":"step","frames":true})",        // a boolean is not a count
        R"({"cmd":"step","frames":"3"})",
        R"({"cmd":"step","frames":null})",
        R"({"cmd":"step","frames":-1})",
        R"({"cmd":"step","frames":1000001})",
        R"({"cmd":"step","frames":-9223372036854775808})",
        R"({"cmd":"step","frames":18446744073709551615})",
        R"({"cmd":"touch","phase":"down","x":1,"y":2,"finger":1e12})",
        R"({"cmd":"touch","phase":"down","x":1,"y":2,"finger":-1})",
        R"({"cmd":"touch","phase":"down","x":1,"y":2,"finger":0.5})",
        R"({"cmd":"touch","phase":"down","x":1,"y":2,"finger":false})",
        R"({"cmd":"touch","phase":"down","x":1e300,"y":2})",  // no float holds it
        R"({"cmd":"touch","phase":"down","x":"1","y":2})",
        R"({"cmd":"touch","phase":"down","x":1,"y":true})",
        R"({"cmd":"tree","depth":1e12})",
        R"({"cmd":"tree","depth":-2})",
        R"({"cmd":"tree","depth":4294967297})",
        R"({"cmd":"seed","value":-1})",
        R"({"cmd":"seed","value":1.5})",
        R"({"cmd":"seed","value":1e30})",
        R"({"cmd":"seed","value":18446744073709551616})",
        R"({"cmd":"seed","value":"7"})",
    };
    for (const char* line : refused) {
        const Json reply = Send(line);
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_TRUE(reply.contains("error") && reply["error"].is_string()) << line;
    }
    // The game starts at frame 0, so a single frame can only lead to 1 if none of the refused
    // lines advanced it.
    EXPECT_EQ(Send(R"({"cmd":"step","frames":1})")["frame"], 1) << "no refused step ran a frame";
    EXPECT_EQ(engine_.input().TouchCount(), 0) << "no refused touch was queued";

    // Zero is a valid count that runs nothing: the counter stays at 1, and the two frames after it
    // bring it to 3.
    EXPECT_EQ(Send(R"({"cmd":"step","frames":0})")["frame"], 1);
    EXPECT_EQ(Send(R"({"cmd":"step","frames":2})")["frame"], 3);
    EXPECT_EQ(Send(R"({"cmd":"step","frames":3.0})")["ok"], false) << "3.0 is written as a fraction";
    // Coordinates may be fractional and lie outside the screen; only the finger has to be a whole
    // number that is not negative.
    EXPECT_EQ(Send(R"({"cmd":"touch","phase":"down","x":10.5,"y":-3,"finger":9})")["ok"], true);
    EXPECT_EQ(Send(R"({"cmd":"tree","depth":0})")["ok"], true);
    // A seed may use the full unsigned 64-bit range, and this is its largest value.
    EXPECT_EQ(Send(R"({"cmd":"seed","value":18446744073709551615})")["ok"], true);
}

TEST_F(DriverTest, FindTreeSettingsAndScreenshot) {
    Send(R"({"cmd":"step","frames":120})");
    const Json title = Send(R"({"cmd":"find","target":"MenuCanvas/Title"})");
    EXPECT_EQ(title.at("found"), true);
    EXPECT_EQ(title.at("activeInHierarchy"), true);
    EXPECT_TRUE(title.at("text").is_string());
    // Looking for something absent is answered with found set to false, whereas a click on an
    // absent target is refused.
    EXPECT_EQ(Send(R"({"cmd":"find","target":"Nowhere/Nothing"})")["found"], false);
    const Json tree = Send(R"({"cmd":"tree","depth":1})");
    ASSERT_TRUE(tree.at("roots").is_array());
    EXPECT_FALSE(tree.at("roots").empty());
    // Written past the driver, straight into the store, to show that the reply reflects the
    // current values.
    settings_.SetInt("KEY_IS_SOUND_ON", 0);
    EXPECT_EQ(Send(R"({"cmd":"settings"})")["settings"]["KEY_IS_SOUND_ON"], 0);
    const std::string path = std::string(UPBOUNCE_BINARY_DIR) + "/screenshots/driver-menu.png";
    const Json shot = Send(R"({"cmd":"screenshot","path":")" + path + "\"}");
    EXPECT_EQ(shot.at("ok"), true);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Folders cannot be created under /proc, so this write fails whatever rights the test runs
    // with.
    EXPECT_EQ(Send(R"({"cmd":"screenshot","path":"/proc/no/such/dir/x.png"})")["ok"], false);
}

TEST_F(DriverTest, TheClipboardIsReadAndFilledAsAnotherProgramWould) {
    // Without a text the command reads the clipboard, and with one it fills it. A text that is not
    // a string is refused rather than converted, as the 7 below shows.
    EXPECT_EQ(Send(R"({"cmd":"clipboard"})")["text"], "");
    EXPECT_EQ(Send(R"({"cmd":"clipboard","text":"UB:AQ"})")["ok"], true);
    EXPECT_EQ(engine_.clipboard().GetText(), "UB:AQ");
    engine_.clipboard().SetText("copied by the game");
    EXPECT_EQ(Send(R"({"cmd":"clipboard"})")["text"], "copied by the game");
    EXPECT_EQ(Send(R"({"cmd":"clipboard","text":7})")["ok"], false);
    EXPECT_EQ(Send(R"({"cmd":"key","key":"paste"})")["ok"], true);
}

TEST_F(DriverTest, SettingsSaysWhichKeysAreNotYetStored) {
    // Declared before the store so that it outlives it: locals are destroyed in reverse order.
    const settingstest::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "settings.db";
    engine::SqliteSettingsStore store(file, [](const std::string&) {});
    // This test needs a database file it can lock, so it gives a second driver its own store. The
    // state callback is left empty because only the settings command is sent.
    app::Driver driver(engine_, renderer_, store, {});
    // Asks again on each call, so every check below sees the store as it is at that moment.
    const auto settings = [&] { return Json::parse(driver.HandleLine(R"({"cmd":"settings"})")); };
    ASSERT_TRUE(store.SetInt("KEY_ENDLESS_RECORD", 40));
    EXPECT_EQ(settings()["unsaved"], Json::array());
    EXPECT_FALSE(settings().contains("saveError"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing to the file, as
    // another program holding the database would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("KEY_IS_SOUND_ON", 0);
    store.SetString("KEY_USER_NAME", "Ana");
    const Json locked = settings();
    EXPECT_EQ(locked["settings"]["KEY_IS_SOUND_ON"], 0) << "the value the game uses";
    // Two plain strings in braces make a JSON array, not an object. The extra parentheses keep the
    // macro from splitting its arguments at the comma between them.
    EXPECT_EQ(locked["unsaved"], (Json{"KEY_IS_SOUND_ON", "KEY_USER_NAME"}));
    EXPECT_TRUE(locked["saveError"].is_string());

    // The lock has to be released before the retry, which would otherwise meet the same refusal.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(store.RetryUnsaved());
    EXPECT_EQ(settings()["unsaved"], Json::array());
}

TEST_F(DriverTest, SettingsListsEveryKeyInOrderEvenWithManyKeys) {
    constexpr int kKeys = 20000;
    // The started game may have stored keys of its own, so the total is checked against this count
    // plus the new ones.
    const size_t before = settings_.Keys().size();
    // Starting at 100000 gives every number six digits, up to 119999, so that the order of the key
    // texts is also the order of the numbers.
    for (int i = 0; i < kKeys; ++i) settings_.SetInt("KEY_MANY_" + std::to_string(100000 + i), i);
    const std::string text = driver_.HandleLine(R"({"cmd":"settings"})");
    // Read back into a plain (sorted) object: an ordered one would itself take quadratic time to fill.
    const nlohmann::json values = nlohmann::json::parse(text)["settings"];
    ASSERT_EQ(values.size(), before + kKeys);
    // A stride of 997 samples 21 of the 20000 values, from 0 to 19940, which spreads the checks
    // over the whole range.
    for (int i = 0; i < kKeys; i += 997) EXPECT_EQ(values["KEY_MANY_" + std::to_string(100000 + i)], i);
    // Order is checked in the raw reply because the parsed object sorts its keys itself and would
    // hide a wrong order.
    EXPECT_LT(text.find("KEY_MANY_100000"), text.find("KEY_MANY_119999")) << "in ascending key order";
}

TEST_F(DriverTest, ClickPressesAButtonThroughRealInput) {
    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    Send(R"({"cmd":"step","frames":30})");
    const Json click = Send(R"({"cmd":"click","target":"GameplayUI/BtnPause"})");
    ASSERT_EQ(click.at("ok"), true) << click.dump();
    const Json state = Send(R"({"cmd":"state"})");
    // No step is sent after the click, so the click itself must run the frames in which the press
    // takes effect. The pause shows as a time scale of 0.
    EXPECT_EQ(state.at("timeScale"), 0.0);
    ASSERT_EQ(state.at("popups").size(), 1u);
    EXPECT_EQ(state.at("popups").at(0), "PopupPause");
}

TEST_F(DriverTest, PressAndReleaseTakeAFingerSoTwoThumbsHoldBothButtons) {
    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    Send(R"({"cmd":"step","frames":60})");
    const game::UserInput& input = *game::UserInput::Instance;
    // A press holds the button until a release for the same finger, and the step after it lets the
    // game see it.
    ASSERT_EQ(Send(R"({"cmd":"press","target":"GameplayUI/BtnLeft","finger":1})")["ok"], true);
    Send(R"({"cmd":"step"})");
    EXPECT_TRUE(input.GetKey(game::UserInput::KEY_LEFT));
    // One thumb lifts as the other presses, in one frame: both are seen in that frame.
    ASSERT_EQ(Send(R"({"cmd":"release","target":"GameplayUI/BtnLeft","finger":1})")["ok"], true);
    ASSERT_EQ(Send(R"({"cmd":"press","target":"GameplayUI/BtnRight","finger":2})")["ok"], true);
    Send(R"({"cmd":"step"})");
    EXPECT_FALSE(input.GetKey(game::UserInput::KEY_LEFT));
    // GetKeyDown holds for the frame in which a press begins, while GetKey holds for as long as
    // the finger stays. Asking for the former shows that the right button was taken up in the very
    // frame the left one was let go.
    EXPECT_TRUE(input.GetKeyDown(game::UserInput::KEY_RIGHT));
    ASSERT_EQ(Send(R"({"cmd":"press","target":"GameplayUI/BtnLeft","finger":1})")["ok"], true);
    Send(R"({"cmd":"step"})");
    EXPECT_TRUE(input.GetKeyDown(game::UserInput::KEY_LEFT));
    EXPECT_TRUE(input.GetKey(game::UserInput::KEY_RIGHT)) << "both thumbs hold their buttons";
    // The finger argument is checked for release as well as for press: negative, textual and
    // fractional values are refused.
    for (const char* bad : {R"({"cmd":"press","target":"GameplayUI/BtnLeft","finger":-1})",
                            R"({"cmd":"press","target":"GameplayUI/BtnLeft","finger":"two"})",
                            R"({"cmd":"release","target":"GameplayUI/BtnLeft","finger":1.5})"}) {
        const Json reply = Send(bad);
        EXPECT_EQ(reply["ok"], false) << bad;
        EXPECT_TRUE(reply["error"].is_string()) << bad;
    }
}

TEST_F(DriverTest, AClickThatWouldLandElsewhereIsRefusedAndSaysWhy) {
    Send(R"({"cmd":"step","frames":150})");
    ASSERT_EQ(Send(R"({"cmd":"click","target":"MenuCanvas/BtnPlay"})")["ok"], true);
    Send(R"({"cmd":"step","frames":30})");
    ASSERT_EQ(Send(R"({"cmd":"state"})")["popups"], Json::array({"PopupGameModes"}));
    // The menu's play button lies under the modes popup now: the tap would land on the popup.
    const Json covered = Send(R"({"cmd":"click","target":"MenuCanvas/BtnPlay"})");
    EXPECT_EQ(covered["ok"], false);
    // The refusal has to name what covers the button, so that whoever drives the game knows what
    // to close.
    EXPECT_NE(covered["error"].get<std::string>().find("PopupGameModes"), std::string::npos) << covered.dump();
    // Taken just before the refused click, since the accepted clicks and steps above have already
    // moved the counter.
    const int64_t frame = engine_.FrameCount();
    // A button pushed off the screen cannot be tapped either; nothing is sent, no frame runs.
    auto* play = engine_.Find("MenuCanvas/BtnPlay")->GetComponent<engine::RectTransform>();
    // The screen is 960 high, so an offset of 5000 puts the button well beyond its edge.
    play->anchoredPosition = {0.0f, 5000.0f};
    const Json off = Send(R"({"cmd":"click","target":"MenuCanvas/BtnPlay"})");
    EXPECT_EQ(off["ok"], false);
    EXPECT_NE(off["error"].get<std::string>().find("off the screen"), std::string::npos) << off.dump();
    EXPECT_EQ(engine_.FrameCount(), frame);
    // A refusal leaves nothing pressed behind: a button of the popup on top can be clicked
    // straight away.
    EXPECT_EQ(Send(R"({"cmd":"click","target":"TabEndless"})")["ok"], true);
}

TEST_F(DriverTest, EachTabButtonHasANameOfItsOwn) {
    Send(R"({"cmd":"step","frames":150})");
    ASSERT_EQ(Send(R"({"cmd":"click","target":"MenuCanvas/BtnPlay"})")["ok"], true);
    Send(R"({"cmd":"step","frames":30})");
    auto* modes = engine_.FindComponent<game::GUITab>();
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->SelectedIndex(), 0);
    // The names stand in the order of the tab indexes, so that names[i] must select tab i.
    const char* names[] = {"TabLevels", "TabMyLevels", "TabOnline", "TabEndless"};
    // Runs from the last tab to the first because tab 0 is already selected. Clicking it first
    // would prove nothing, while in this order every click has to change the selection.
    for (int i = 3; i >= 0; --i) {
        const Json click = Send(Json{{"cmd", "click"}, {"target", names[i]}}.dump());
        ASSERT_EQ(click["ok"], true) << names[i] << ": " << click.dump();
        EXPECT_EQ(modes->SelectedIndex(), i) << names[i];
    }
}

TEST_F(DriverTest, QuitEndsTheRun) {
    // Four lines go in: a command, a blank one, the quit and a command after it. Only the first
    // and the third are answered, which gives the count of 2 below.
    std::istringstream in("{\"cmd\":\"state\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n");
    std::ostringstream out;
    // Run reads until the quit command and then returns 0 as its result.
    EXPECT_EQ(driver_.Run(in, out), 0);
    EXPECT_TRUE(driver_.QuitRequested());
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 2);  // the blank line is skipped, nothing after quit is read
}

TEST(Options, ParsesTheCommandLine) {
    std::string error;
    auto o = app::ParseOptions(
        {"--headless", "--frames", "240", "--screenshot", "a.png", "--screen", "600x800", "--seed", "9", "--data-dir",
         "/tmp/x", "--db", "http://127.0.0.1:8080", "--now", "2031-05-02 10:30:00"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 240);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->screenWidth, 600);
    EXPECT_EQ(o->screenHeight, 800);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->dbUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(o->now, "2031-05-02 10:30:00");
    // Options that are not given keep their defaults: no server address here, and no timings
    // below.
    EXPECT_TRUE(app::ParseOptions({}, error)->dbUrl.empty());
    EXPECT_FALSE(o->timings);
    EXPECT_TRUE(app::ParseOptions({"--frames", "1", "--timings"}, error)->timings);
    // What the game is given: the server, the embedded database's file in the data folder, the clock's start.
    const game::GameConfig config = app::MakeGameConfig(*o);
    EXPECT_EQ(config.dbUrl, "http://127.0.0.1:8080");
    // The file name is joined to the folder given with --data-dir, so the shared levels stay with
    // the rest of the run's data.
    EXPECT_EQ(config.sharedLevelsFile, "/tmp/x/shared-levels.db");
    ASSERT_TRUE(config.clockStart.has_value());
    // Compared as local time text, the form in which the option was given, so that the expected
    // value need not name a time zone.
    EXPECT_EQ(game::Clock::FormatLocal(*config.clockStart), "2031-05-02 10:30:00");
    // Without --now the start stays unset instead of being filled with some default time.
    EXPECT_FALSE(app::MakeGameConfig(*app::ParseOptions({}, error)).clockStart.has_value());
    // Covers options whose value is missing, unreadable or out of range, and an unknown option.
    // The server address needs a scheme and may not carry a user and password, and 2031-02-30 has
    // the right form but is no day of the calendar.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--frames"},
                                               {"--frames", "ten"},
                                               {"--screen", "12"},
                                               {"--screen", "10x10"},
                                               {"--bogus"},
                                               {"--ads", "maybe"},
                                               {"--db"},
                                               {"--db", "localhost:8080"},
                                               {"--db", "http://u:p@host"},
                                               {"--now"},
                                               {"--now", "tomorrow"},
                                               {"--now", "2031-02-30 10:00:00"}}) {
        EXPECT_FALSE(app::ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
