// The online tab and the share popups as a player sees them, drawn into build/<preset>/screenshots/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/data/SqliteSettingsStore.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using test::ProgramRun;

// The scene number that State() reports once the menu is up; nothing can be clicked before that.
constexpr int kMenu = 1;

// Maya's levels: one ready to share, one too small yet, one too big for a level-share server.
constexpr const char* kLevels = R"({"listLevels":[
{"uid":"","name":"Cloud Steps","author":"Maya","collectedStars":1,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":1.5,"y":-3.25}},{"id":13,"pos":{"x":1.5,"y":-1.5}},
 {"id":9,"pos":{"x":-1.0,"y":0.5}},{"id":3,"pos":{"x":2.75,"y":1.75}},{"id":1,"pos":{"x":-0.5,"y":3.5}},
 {"id":13,"pos":{"x":-2.0,"y":5.0}},{"id":14,"pos":{"x":0.0,"y":7.5}}]},
{"uid":"","name":"Tiny Hop","author":"Maya","collectedStars":0,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":13,"pos":{"x":0.0,"y":-4.0}}]},
{"uid":"","name":"Crowded","author":"Maya","collectedStars":0,"listBlocks":[]}
]})";

class OnlineShowcase : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps runs that overlap out of each other's folder. Ids come
        // round again, so a folder left by an earlier run is removed first.
        dir_ = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" /
               ("online-showcase-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The store goes out of scope with SetUp, before the test body starts ProgramRun on the
        // same folder, so the program finds all of this at its start.
        engine::SqliteSettingsStore store(dir_ / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,2]})");
        Json levels = Json::parse(kLevels);
        // A reference into `levels`, so the blocks added below are part of what dump() writes.
        // Index 2 has to stay the "Crowded" entry of kLevels.
        Json& crowded = levels["listLevels"][2]["listBlocks"];
        // i runs from 0 to 2000, which makes 2001 blocks, one more than the 2000 allowed. Only the
        // first has id 14; the heights rise from 0.00 to 20.00.
        for (int i = 0; i < 2001; ++i)
            crowded.push_back({{"id", i == 0 ? 14 : 0}, {"pos", {{"x", 0.0}, {"y", i * 0.01}}}});
        store.SetString("KEY_CUSTOM_LEVEL_DATA", levels.dump());
        store.SetString("KEY_USER_NAME", "Maya");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(OnlineShowcase, TheOnlineListAndTheSharePopups) {
    ProgramRun run(dir_);
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
    run.Step(30);
    ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
    run.Step(20);
    ASSERT_EQ(run.Click("TabOnline")["ok"], true);
    run.Step(10);
    EXPECT_TRUE(run.IsShown("TxtDownloading")) << "half a second of the waiting message at least";
    run.Shot(test::ScreenshotPath("online-waiting.png"));
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("OnlineLevel1/Card/TxtLvlName"); }, 10000));
    run.Step(30);
    EXPECT_EQ(run.Find("OnlineLevel1/Card/TxtAuthor")["text"], "Upbounce");
    run.Shot(test::ScreenshotPath("online-tab.png"));

    ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
    run.Step(30);
    // The cards count from 1 and the stored list from 0: CustomLevel1 is "Cloud Steps" at index 0,
    // CustomLevel3 is "Crowded" at index 2.
    ASSERT_EQ(run.Click("CustomLevel1/Card/BtnShare")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("PopupShareLevel/Content/ShareSuccess"); }, 10000));
    run.Step(40);
    run.Shot(test::ScreenshotPath("share-success.png"));
    ASSERT_EQ(run.Click("PopupShareLevel/Content/BtnOk")["ok"], true);
    run.Step(40);

    ASSERT_EQ(run.Click("CustomLevel2/Card/BtnShare")["ok"], true);
    run.Step(40);
    // A level that is too small gets a popup of its own after a fixed 40 frames, with no wait in
    // real time as for the other two shares.
    ASSERT_TRUE(run.HasPopup("PopupNotEligibleShare"));
    run.Shot(test::ScreenshotPath("share-not-eligible.png"));
    ASSERT_EQ(run.Click("PopupNotEligibleShare/Content/BtnOk")["ok"], true);
    run.Step(40);

    // A level the level-share server refuses (more than 2000 blocks): the fail panel.
    ASSERT_EQ(run.Click("CustomLevel3/Card/BtnShare")["ok"], true);
    // Success and failure are panels of the same popup, so the wait looks for the panel; the popup
    // alone would not tell them apart.
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("PopupShareLevel/Content/ShareFail"); }, 10000));
    run.Step(40);
    run.Shot(test::ScreenshotPath("share-fail.png"));
}

}  // namespace
