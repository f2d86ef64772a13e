// End to end: the counts and records of a shared level, through a real level-share server and real games driven
// through their automation driver. Clears from the online tab count plays and clears and set a record the server
// keeps, a heart likes the level once, two devices add up, a run that does not beat the record changes nothing, and
// a server that is down changes nothing on the device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/RestDatabase.h"
#include "tests/app/OnlineRoadGame.h"
#include "tests/db/AwaitTask.h"

namespace {

using namespace onlineroad;

constexpr const char* kCard = "OnlineLevel1/Card";

class SharedLevelStatsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" /
                ("shared-stats-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // One shared level, a column of bounce blocks up to the win rope: won without steering, in the same
        // ticks by everyone.
        store_ = (root_ / "levels.sqlite").string();
        const std::filesystem::path tower = root_ / "tower.json";
        std::ofstream(tower)
            << R"({"tower":{"name":"Tower","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":0.0,"y":-3.0}},)"
               R"({"id":13,"pos":{"x":0.0,"y":-1.5}},{"id":0,"pos":{"x":0.0,"y":0.0}},{"id":0,"pos":{"x":0.0,"y":3.0}},)"
               R"({"id":14,"pos":{"x":0.0,"y":6.0}}],"author":"Kim","magicNumber":5}})";
        const std::string import =
            Binary("levelshare-server").string() + " import " + tower.string() + " --store " + store_ + " >/dev/null";
        ASSERT_EQ(std::system(import.c_str()), 0);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    static Json Read(const std::string& url, const std::string& what) {
        engine::db::RestDatabase db(url);
        return test::AwaitResult(db.GetReference("custom-levels/tower/" + what).GetValue()).Value();
    }
    /// Opens the online tab and waits for the card's counts.
    static bool OpenCard(Game& game) {
        return game.OpenTab(2) && game.StepUntil([&] { return game.Shown(std::string(kCard) + "/Stats"); });
    }
    /// Plays the card's level from the online tab to its pass popup, then goes home to the tab.
    static bool ClearFromCard(Game& game) {
        if (!game.Click(std::string(kCard) + "/BtnPlay")) return false;
        if (!game.StepUntil([&] { return game.HasPopup("PopupPlayPassPreviewMode"); })) return false;
        game.Step(60);
        // The pass popup alone: nothing the server said (a record refused, say) shows.
        EXPECT_EQ(game.State()["popups"], Json::array({"PopupPlayPassPreviewMode"}));
        return game.Click("PopupPlayPassPreviewMode/Content/BtnHome") &&
               game.StepUntil([&] { return game.State()["scene"] == kMenu && game.Shown(kCard); });
    }
    static std::string Text(Game& game, const std::string& below) {
        return game.Find(std::string(kCard) + "/" + below)["text"].get<std::string>();
    }

    std::filesystem::path root_;
    std::string store_;
};

TEST_F(SharedLevelStatsRoad, ClearsCountTheQuickestHoldsTheRecordAndTwoDevicesAddUp) {
    ShareServer server(store_);
    ASSERT_FALSE(server.Url().empty());
    Game kim(Player(root_, "Kim"), server.Url());
    Game sam(Player(root_, "Sam"), server.Url());

    // Kim looks first: nobody has played the level yet.
    ASSERT_TRUE(OpenCard(kim));
    EXPECT_EQ(Text(kim, "Stats/TxtStats"), "0 plays \u00B7 0% cleared");
    EXPECT_FALSE(kim.Shown(std::string(kCard) + "/Record"));
    EXPECT_EQ(kim.Find(std::string(kCard) + "/Stats/BtnLike")["interactable"], false) << "not cleared here";

    // Sam clears it: a play, a clear and the record, with the heart to press once.
    ASSERT_TRUE(OpenCard(sam));
    ASSERT_TRUE(ClearFromCard(sam));
    ASSERT_TRUE(sam.StepUntil([&] { return sam.Shown(std::string(kCard) + "/Record"); }));
    EXPECT_EQ(Text(sam, "Stats/TxtStats"), "1 play \u00B7 100% cleared");
    const std::string record = Text(sam, "Record/TxtRecord");
    EXPECT_EQ(record.rfind("Record ", 0), 0u) << record;
    EXPECT_NE(record.find(" by Sam"), std::string::npos) << record;
    const Json kept = Read(server.Url(), "record");
    EXPECT_EQ(kept["holder"], "Sam");
    const int recordTicks = kept["ticks"].get<int>();
    EXPECT_GT(recordTicks, 0);
    ASSERT_TRUE(sam.StepUntil([&] { return sam.Find(std::string(kCard) + "/Stats/BtnLike")["interactable"] == true; }));
    ASSERT_TRUE(sam.Click(std::string(kCard) + "/Stats/BtnLike"));
    ASSERT_TRUE(sam.StepUntil([&] { return Text(sam, "Stats/TxtLikes") == "1"; }));
    EXPECT_EQ(sam.Find(std::string(kCard) + "/Stats/BtnLike")["interactable"], false) << "one like per device";
    EXPECT_EQ(sam.Setting("KEY_SHARED_LEVEL_MARKS"), Json::parse(R"({"listCleared":["tower"],"listLiked":["tower"]})"));
    EXPECT_TRUE(sam.Screenshot("online-card-stats.png"));

    // Kim's card showed no record, so Kim's clear, as quick as Sam's and no quicker, is offered and refused: the
    // record stays Sam's, and Kim sees no more of it than the card's new counts.
    ASSERT_TRUE(ClearFromCard(kim));
    ASSERT_TRUE(kim.StepUntil([&] { return kim.Shown(std::string(kCard) + "/Record"); }));
    EXPECT_EQ(Text(kim, "Stats/TxtStats"), "2 plays \u00B7 100% cleared");
    EXPECT_EQ(Text(kim, "Record/TxtRecord"), record);
    const Json stats = Read(server.Url(), "stats");
    EXPECT_EQ(stats["plays"], 2);
    EXPECT_EQ(stats["clears"], 2);
    EXPECT_EQ(stats["likes"], 1);
    EXPECT_EQ(Read(server.Url(), "record")["holder"], "Sam");
    EXPECT_EQ(Read(server.Url(), "record")["ticks"], recordTicks);

    // Kim plays again and races the record's ghost: made while the first attempt goes on (it may join it late),
    // it starts with the next one.
    ASSERT_TRUE(kim.Click(std::string(kCard) + "/BtnPlay"));
    ASSERT_TRUE(kim.StepUntil([&] { return kim.HasPopup("PopupPlayPassPreviewMode"); }));
    // The ghost is made on a thread of its own, which a busy machine may not finish within the first attempt.
    ASSERT_TRUE(kim.StepUntil([&] { return kim.State().value("raceReady", "") == "tower"; }));
    kim.Step(60);
    ASSERT_TRUE(kim.Click("PopupPlayPassPreviewMode/Content/BtnReplay"));
    const auto ghostY = [&] { return kim.Find("Ghost")["position"]["y"].get<double>(); };
    // The new attempt's ghost, at the start with the body (the last one's stood at the top until the camera came
    // back), then climbing.
    ASSERT_TRUE(kim.StepUntil([&] { return kim.Shown("Ghost") && ghostY() < -4.0; }));
    const double startY = ghostY();
    kim.Step(30);
    EXPECT_GT(ghostY(), startY) << "the ghost climbs";
    // Kim's run is the record's own (no steering), so the ghost goes with the body, tick for tick.
    EXPECT_NEAR(ghostY(), kim.Find("Player")["position"]["y"].get<double>(), 0.05);

    // Sam watches the record's run from the card, and leaving the watch comes back to the online tab.
    ASSERT_TRUE(sam.Click(std::string(kCard) + "/Record/BtnWatchRecord"));
    ASSERT_TRUE(sam.StepUntil([&] { return sam.State().contains("replay"); }));
    EXPECT_EQ(sam.State()["replay"]["ticks"], recordTicks);
    sam.Step(90);
    EXPECT_EQ(sam.Find("ReplayBar/TxtTitle")["text"], "Record: Tower");
    EXPECT_TRUE(sam.Screenshot("online-record-watch.png"));
    ASSERT_TRUE(sam.Click("BtnStopReplay"));
    ASSERT_TRUE(sam.StepUntil([&] { return sam.State()["scene"] == kMenu && sam.Shown(kCard); }));
    EXPECT_EQ(Read(server.Url(), "stats")["plays"], 2) << "a watch counts nothing";
    server.Kill();
}

TEST_F(SharedLevelStatsRoad, AServerThatIsDownChangesNothingOnTheDevice) {
    const std::filesystem::path ann = Player(root_, "Ann");
    std::string url;
    {
        // The level comes in while the server is up.
        ShareServer server(store_);
        url = server.Url();
        ASSERT_FALSE(url.empty());
        Game game(ann, url);
        ASSERT_TRUE(OpenCard(game));
        server.Kill();
    }
    Game game(ann, url);
    ASSERT_TRUE(game.OpenTab(2));
    ASSERT_TRUE(game.StepUntil([&] { return game.Shown(kCard); }));
    ASSERT_TRUE(ClearFromCard(game));
    game.Step(60);
    EXPECT_FALSE(game.Shown(std::string(kCard) + "/Stats")) << "no counts to show";
    EXPECT_TRUE(game.Setting("KEY_SHARED_LEVEL_MARKS").is_null());
    EXPECT_EQ(game.State()["popups"], Json::array({"PopupGameModes"}));
}

}  // namespace
