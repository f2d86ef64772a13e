// Where sharing needs a level-share server and none is set (as in the browser without one), the player is told so
// on the online tab and in the share popup, and nothing claims a share: the program driven through its automation
// input, with screenshots of both messages in build/<preset>/screenshots/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/data/SqliteSettingsStore.h"
#include "game/online/PopupShareLevel.h"
#include "game/online/SharedLevelsDatabase.h"
#include "game/online/TabCustomOnlineMode.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using test::ProgramRun;

constexpr int kMenu = 1;

// A level of Maya's that is ready to share: five blocks, the finish rope among them.
constexpr const char* kLevels = R"({"listLevels":[{"uid":"","name":"Cloud Steps","author":"Maya","collectedStars":0,
"listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":0.0,"y":-3.0}},{"id":13,"pos":{"x":0.0,"y":-1.5}},
{"id":0,"pos":{"x":0.0,"y":0.0}},{"id":14,"pos":{"x":0.0,"y":6.0}}]}]})";

class SharingNeedsServerRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" /
               ("needs-server-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::SqliteSettingsStore store(dir_ / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,2]})");  // the online tab unlocked
        store.SetString("KEY_CUSTOM_LEVEL_DATA", kLevels);
        store.SetString("KEY_USER_NAME", "Maya");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(SharingNeedsServerRoad, TheOnlineTabAndTheSharePopupSayASharingNeedsAConnection) {
    ProgramRun run(dir_, true, 540, 960, [](game::GameConfig& config) { config.sharingNeedsServer = true; });
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
    run.Step(30);
    ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
    run.Step(20);

    ASSERT_EQ(run.Click("TabOnline")["ok"], true);
    run.Step(60);  // longer than the waiting message would show at least
    ASSERT_TRUE(run.IsShown("TxtNeedsConnection"));
    EXPECT_EQ(run.Find("TxtNeedsConnection")["text"], game::TabCustomOnlineMode::kNeedsConnection);
    EXPECT_FALSE(run.IsShown("TxtDownloading")) << "nothing is being looked for";
    EXPECT_FALSE(run.IsShown("OnlineLevel1/Card/TxtLvlName")) << "no sample levels stand in for other players'";
    run.Shot(test::ScreenshotPath("online-needs-connection.png"));

    ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
    run.Step(30);
    ASSERT_EQ(run.Click("CustomLevel1/Card/BtnShare")["ok"], true);
    run.Step(40);
    ASSERT_TRUE(run.HasPopup("PopupShareLevel"));
    ASSERT_TRUE(run.IsShown("PopupShareLevel/Content/ShareNeedsConnection"));
    EXPECT_EQ(run.Find("PopupShareLevel/Content/ShareNeedsConnection/Message")["text"],
              game::PopupShareLevel::kNeedsConnection);
    for (const char* panel : {"Sharing", "ShareSuccess", "ShareFail"}) {
        EXPECT_FALSE(run.IsShown(std::string("PopupShareLevel/Content/") + panel)) << panel;
    }
    run.Shot(test::ScreenshotPath("share-needs-connection.png"));
    ASSERT_EQ(run.Click("PopupShareLevel/Content/BtnOk")["ok"], true);
    run.Step(40);
    EXPECT_FALSE(run.HasPopup("PopupShareLevel"));

    // Nothing was shared anywhere: the level has no online key, and no database of this device was made.
    const Json levels =
        Json::parse(run.Send({{"cmd", "settings"}})["settings"]["KEY_CUSTOM_LEVEL_DATA"].get<std::string>());
    EXPECT_EQ(levels["listLevels"][0]["uid"], "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / game::SharedLevelsDatabase::kFileName));
}

}  // namespace
