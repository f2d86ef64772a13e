#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Driver.h"
#include "app/Options.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/GameFixture.h"

namespace {

using Json = nlohmann::ordered_json;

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
    Json Send(const std::string& line) { return Json::parse(driver_.HandleLine(line)); }

    backends::HeadlessRenderer renderer_{540, 960};
    app::Driver driver_{engine_, renderer_, settings_, [] { return game::DescribeGameState(); }};
};

TEST_F(DriverTest, ReportsTheMenuAfterTheLoadingTime) {
    EXPECT_EQ(Send(R"({"cmd":"state"})")["scene"], 0);
    const Json step = Send(R"({"cmd":"step","frames":120})");
    EXPECT_EQ(step["ok"], true);
    EXPECT_EQ(step["frame"], 120);
    const Json state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["scene"], 1);
    EXPECT_EQ(state["navMode"], -1);
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_TRUE(state["popups"].is_array());
}

TEST_F(DriverTest, MalformedLinesAreAnsweredAndTheNextOneWorks) {
    for (const char* bad :
         {"garbage{", "[1,2]", R"({"frames":3})", R"({"cmd":"fly"})", R"({"cmd":"step","frames":"x"})",
          R"({"cmd":"step","frames":-4})", R"({"cmd":"click","target":"NoSuchThing"})",
          R"({"cmd":"touch","phase":"sideways","x":1,"y":2})"}) {
        const Json reply = Send(bad);
        EXPECT_EQ(reply["ok"], false) << bad;
        EXPECT_TRUE(reply["error"].is_string()) << bad;
    }
    EXPECT_EQ(Send(R"({"cmd":"step"})")["ok"], true);
}

TEST_F(DriverTest, FindTreeSettingsAndScreenshot) {
    Send(R"({"cmd":"step","frames":120})");
    const Json title = Send(R"({"cmd":"find","target":"MenuCanvas/Title"})");
    EXPECT_EQ(title["found"], true);
    EXPECT_EQ(title["activeInHierarchy"], true);
    EXPECT_TRUE(title["text"].is_string());
    EXPECT_EQ(Send(R"({"cmd":"find","target":"Nowhere/Nothing"})")["found"], false);
    const Json tree = Send(R"({"cmd":"tree","depth":1})");
    ASSERT_TRUE(tree["roots"].is_array());
    EXPECT_FALSE(tree["roots"].empty());
    settings_.SetInt("KEY_IS_SOUND_ON", 0);
    EXPECT_EQ(Send(R"({"cmd":"settings"})")["settings"]["KEY_IS_SOUND_ON"], 0);
    const std::string path = std::string(UPBOUNCE_BINARY_DIR) + "/screenshots/driver-menu.png";
    const Json shot = Send(R"({"cmd":"screenshot","path":")" + path + "\"}");
    EXPECT_EQ(shot["ok"], true);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Send(R"({"cmd":"screenshot","path":"/proc/no/such/dir/x.png"})")["ok"], false);
}

TEST_F(DriverTest, ClickPressesAButtonThroughRealInput) {
    game::GameModeController::StartGame(game::GameMode::Normal, game::NavGameMode::Normal);
    Send(R"({"cmd":"step","frames":30})");
    const Json click = Send(R"({"cmd":"click","target":"GameplayUI/BtnPause"})");
    ASSERT_EQ(click["ok"], true) << click.dump();
    const Json state = Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["timeScale"], 0.0);
    ASSERT_EQ(state["popups"].size(), 1u);
    EXPECT_EQ(state["popups"][0], "PopupPause");
}

TEST_F(DriverTest, QuitEndsTheRun) {
    std::istringstream in("{\"cmd\":\"state\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n");
    std::ostringstream out;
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
    auto o = app::ParseOptions({"--headless", "--frames", "240", "--screenshot", "a.png", "--screen", "600x800",
                                "--seed", "9", "--data-dir", "/tmp/x"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 240);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->screenWidth, 600);
    EXPECT_EQ(o->screenHeight, 800);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_FALSE(o->timings);
    EXPECT_TRUE(app::ParseOptions({"--frames", "1", "--timings"}, error)->timings);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                                                     {"--frames", "ten"},
                                                                                     {"--screen", "12"},
                                                                                     {"--screen", "10x10"},
                                                                                     {"--bogus"},
                                                                                     {"--ads", "maybe"}}) {
        EXPECT_FALSE(app::ParseOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
