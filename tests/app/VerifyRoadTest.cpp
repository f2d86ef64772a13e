// The whole road of a verified level through the driver of the program: Verify in the editor, the mark, the
// share, and the badge on the online tab (the game's own database, which checks the proof itself).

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

constexpr int kMenu = 1;

// A level that needs steering: the blocks step to the right up to the win rope.
constexpr const char* kLevels = R"({"listLevels":[
{"uid":"","name":"Cloud Steps","author":"Maya","collectedStars":0,"listBlocks":[
 {"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":1.5,"y":-3.0}},{"id":1,"pos":{"x":3.0,"y":0.0}},
 {"id":0,"pos":{"x":-2.0,"y":0.0}},{"id":13,"pos":{"x":3.0,"y":1.5}},{"id":14,"pos":{"x":3.0,"y":3.0}}]}
]})";

// Fixture that writes a player's saved data into a settings database before the program starts, so
// the run begins with star results, one custom level and a user name. The process id in the
// directory name keeps test processes running at the same time apart.
class VerifyRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("verify-road-" + std::to_string(::getpid()));
        // A directory left by an aborted run that had the same process id would otherwise bring
        // its old database into this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The store is local to SetUp, so it is gone before the test body starts a ProgramRun on
        // the same directory.
        engine::SqliteSettingsStore store(dir_ / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,2]})");
        // Parsing and dumping again strips the line breaks of the literal, and a typing error in
        // kLevels throws here instead of showing up later as a missing level.
        store.SetString("KEY_CUSTOM_LEVEL_DATA", Json::parse(kLevels).dump());
        store.SetString("KEY_USER_NAME", "Maya");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(VerifyRoad, VerifyMarksTheLevelSharingKeepsTheMarkAndTheOnlineCardShowsTheBadge) {
    ProgramRun run(dir_);
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu; }));
    run.Step(30);
    ASSERT_EQ(run.Click("MenuCanvas/BtnPlay")["ok"], true);
    run.Step(20);
    ASSERT_EQ(run.Click("TabMyLevels")["ok"], true);
    run.Step(30);
    ASSERT_EQ(run.Click("CustomLevel1/Card/BtnEdit")["ok"], true);
    // Leaving this wait early would make the block count below fail, since the editor's HUD may
    // not be up yet.
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("EditorHUD/BtnVerify"); }, 20000));
    run.Step(40);
    // kLevels lists six blocks, counting the two with ids 13 and 14.
    EXPECT_EQ(run.Find("TxtBlockCount")["text"], "6 blocks");

    ASSERT_EQ(run.Click("EditorHUD/BtnVerify")["ok"], true);
    ASSERT_TRUE(run.HasPopup("PopupVerifyLevel"));
    // The OK button serves as the sign that the verification has ended; the status text is checked
    // after it shows.
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("PopupVerifyLevel/Content/BtnOk"); }, 20000));
    run.Step(30);
    EXPECT_EQ(run.Find("PopupVerifyLevel/Content/TxtStatus")["text"],
              "Verified! A winning run was found; it is kept with the level.");
    EXPECT_EQ(run.Find("TxtBlockCount")["text"], "6 blocks - verified");
    run.Shot(test::ScreenshotPath("verify.png"));
    ASSERT_EQ(run.Click("PopupVerifyLevel/Content/BtnOk")["ok"], true);
    run.Step(40);

    ASSERT_EQ(run.Click("GameplayUI/BtnPause")["ok"], true);
    run.Step(30);
    ASSERT_EQ(run.Click("PopupPause/Content/BtnHome")["ok"], true);
    ASSERT_TRUE(run.StepUntil([&] { return run.IsShown("CustomLevel1/Card/BtnShare"); }));
    run.Step(40);
    ASSERT_EQ(run.Click("CustomLevel1/Card/BtnShare")["ok"], true);
    // The Sharing element going away says just that the attempt is over, so success is checked
    // separately on the next line.
    ASSERT_TRUE(run.AwaitInRealTime([&] { return !run.IsShown("PopupShareLevel/Content/Sharing"); }, 20000));
    EXPECT_TRUE(run.IsShown("PopupShareLevel/Content/ShareSuccess"));
    EXPECT_EQ(run.Find("PopupShareLevel/Content/TxtVerified")["text"], "Verified: its winning run goes with it.");
    ASSERT_EQ(run.Click("PopupShareLevel/Content/BtnOk")["ok"], true);
    run.Step(40);

    ASSERT_EQ(run.Click("TabOnline")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime([&] { return run.IsShown("OnlineLevel1/Card/TxtLvlName"); }, 20000));
    run.Step(30);
    // The shared level among the sample levels, in the order of their sort numbers: the list is scrolled (a finger
    // dragging it up) until its card shows.
    std::string card;
    for (int drag = 0; drag < 6 && card.empty(); ++drag) {
        for (int k = 1; k <= 6 && card.empty(); ++k) {
            const std::string name = "OnlineLevel" + std::to_string(k);
            if (run.Find(name + "/Card/TxtLvlName")["text"] == "Cloud Steps") card = name;
        }
        // Leaves before the drag, since one more scroll could carry the card that was just found
        // out of view.
        if (!card.empty()) break;
        run.Touch("down", 270.0f, 250.0f);
        // Ten moves of 25 with a step after each go from 250 to 500, the height at which the
        // finger is then lifted.
        for (int i = 1; i <= 10; ++i) {
            run.Touch("move", 270.0f, 250.0f + 25.0f * static_cast<float>(i));
            run.Step(1);
        }
        run.Touch("up", 270.0f, 500.0f);
        run.Step(60);
    }
    // The paths below are built from this name, so an empty one must end the test here.
    ASSERT_FALSE(card.empty()) << "the shared level is listed";
    EXPECT_TRUE(run.IsShown(card + "/Card/Verified"));
    EXPECT_TRUE(run.IsShown(card + "/Card/BtnWatchProof"));
    // Picks a card other than the shared one: if that is OnlineLevel4, OnlineLevel1 is checked,
    // and if it is OnlineLevel1, OnlineLevel2 is.
    EXPECT_FALSE(run.IsShown("OnlineLevel" + std::string(card == "OnlineLevel1" ? "2" : "1") + "/Card/Verified"))
        << "a sample level is not verified";
    run.Shot(test::ScreenshotPath("online-verified.png"));
}

}  // namespace
