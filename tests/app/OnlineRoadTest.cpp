// End to end: a real level-share server and two real games, each a separate upbounce process with a data folder
// of its own, driven through their automation driver. One player shares a level; the other, a day later by the
// clock of their game, finds it in the online list, wins it and copies it into their own list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/RestDatabase.h"
#include "tests/app/OnlineRoadGame.h"
#include "tests/db/AwaitTask.h"

namespace {

using namespace onlineroad;

/// A level of Maya's: a column of bounce blocks with a star and the win rope on top, won without steering.
constexpr const char* kSkyRoad =
    R"({"listLevels":[{"uid":"","name":"Sky Road","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},)"
    R"({"id":0,"pos":{"x":0.0,"y":-3.0}},{"id":13,"pos":{"x":0.0,"y":-1.5}},{"id":0,"pos":{"x":0.0,"y":0.0}},)"
    R"({"id":0,"pos":{"x":0.0,"y":3.0}},{"id":14,"pos":{"x":0.0,"y":6.0}}],"author":"Maya","collectedStars":0}]})";

class OnlineRoad : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("online-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path Player(const std::string& name, const std::string& customLevels = {}) {
        return onlineroad::Player(root_, name, customLevels);
    }

    std::filesystem::path root_;
};

TEST_F(OnlineRoad, OnePlayerSharesALevelAndAnotherPlaysAndCopiesItADayLater) {
    // Someone else's level is there already, brought in by the operator: a store that holds levels gets no
    // sample levels.
    const std::string store = (root_ / "levels.sqlite").string();
    const std::filesystem::path earlier = root_ / "earlier.json";
    std::ofstream(earlier)
        << R"({"earlier":{"name":"Earlier","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},{"id":0,"pos":{"x":0.0,"y":-3.0}},)"
           R"({"id":0,"pos":{"x":0.0,"y":0.0}},{"id":0,"pos":{"x":0.0,"y":3.0}},{"id":14,"pos":{"x":0.0,"y":6.0}}],)"
           R"("author":"Kim","magicNumber":5}})";
    const std::string import =
        Binary("levelshare-server").string() + " import " + earlier.string() + " --store " + store + " >/dev/null";
    ASSERT_EQ(std::system(import.c_str()), 0);

    onlineroad::ShareServer server(store);
    const std::string url = server.Url();
    ASSERT_FALSE(url.empty());

    const std::filesystem::path maya = Player("Maya", Json::parse(kSkyRoad).dump());
    const std::filesystem::path sam = Player("Sam");

    // Sam looks first: only the earlier level is there.
    {
        Game game(sam, url, "2031-05-01 10:00:00");
        ASSERT_TRUE(game.OpenTab(2));
        ASSERT_TRUE(game.StepUntil([&] { return !game.OnlineNames().empty(); }));
        EXPECT_EQ(game.OnlineNames(), std::vector<std::string>{"Earlier"});
        EXPECT_EQ(game.Setting("KEY_ONLINE_LEVEL_DATA")["lastTimeDownload"].get<std::string>().substr(0, 13),
                  "2031-05-01 10");
    }

    // Maya shares Sky Road from her own list.
    std::string key;
    {
        Game game(maya, url);
        ASSERT_TRUE(game.OpenTab(1));
        ASSERT_TRUE(game.StepUntil([&] { return game.Shown("CustomLevel1/Card/BtnShare"); }));
        ASSERT_TRUE(game.Click("CustomLevel1/Card/BtnShare"));
        ASSERT_TRUE(game.HasPopup("PopupShareLevel"));
        ASSERT_TRUE(game.StepUntil([&] { return !game.Shown("PopupShareLevel/Content/Sharing"); }));
        EXPECT_TRUE(game.Shown("PopupShareLevel/Content/ShareSuccess"));
        key = game.Setting("KEY_CUSTOM_LEVEL_DATA")["listLevels"][0]["uid"];
        EXPECT_EQ(key.size(), 20u);
        EXPECT_TRUE(game.Click("PopupShareLevel/Content/BtnOk"));
    }
    {
        engine::db::RestDatabase db(url);
        const Json node = test::AwaitResult(db.GetReference("custom-levels/" + key).GetValue()).Value();
        EXPECT_EQ(node["name"], "Sky Road");
        EXPECT_EQ(node["author"], "Maya");
    }

    // An hour later Sam's game asks for nothing: the batch is less than a day old.
    {
        Game game(sam, url, "2031-05-01 11:00:00");
        ASSERT_TRUE(game.OpenTab(2));
        ASSERT_TRUE(game.StepUntil([&] { return !game.OnlineNames().empty(); }));
        game.Step(60);
        EXPECT_EQ(game.OnlineNames(), std::vector<std::string>{"Earlier"});
    }

    // A day later: Sky Road is in Sam's list; Sam wins it and copies it.
    {
        Game game(sam, url, "2031-05-02 10:30:00");
        ASSERT_TRUE(game.OpenTab(2));
        // The stored batch shows at once; the new one, once it is in, at the tab's next showing.
        ASSERT_TRUE(game.StepUntil([&] {
            return game.Setting("KEY_ONLINE_LEVEL_DATA")["lastTimeDownload"].get<std::string>().rfind("2031-05-02",
                                                                                                      0) == 0;
        }));
        ASSERT_TRUE(game.Click("TabLevels") && game.Click("TabOnline"));
        ASSERT_TRUE(game.StepUntil([&] { return game.OnlineCard("Sky Road") > 0; }));
        EXPECT_EQ(game.OnlineNames().size(), 2u);
        const std::string card = "OnlineLevel" + std::to_string(game.OnlineCard("Sky Road"));
        EXPECT_EQ(game.Find(card + "/Card/TxtAuthor")["text"], "Maya");
        EXPECT_EQ(game.Find(card + "/Card/TxtBlockCount")["text"], "6 blocks");

        ASSERT_TRUE(game.Click(card + "/Card/BtnPlay"));
        ASSERT_TRUE(game.StepUntil([&] { return game.State()["scene"] == kGameplay; }));
        EXPECT_EQ(game.State()["gameMode"], 3) << "a preview";
        EXPECT_EQ(game.State()["navMode"], 3) << "of an online level";
        ASSERT_TRUE(game.StepUntil([&] { return game.HasPopup("PopupPlayPassPreviewMode"); })) << "won by bouncing";
        game.Step(60);
        ASSERT_TRUE(game.Click("PopupPlayPassPreviewMode/Content/BtnHome"));
        ASSERT_TRUE(game.StepUntil([&] { return game.State()["scene"] == kMenu; }));
        ASSERT_TRUE(game.StepUntil([&] { return game.OnlineCard("Sky Road") > 0; })) << "back on the online tab";

        const std::string again = "OnlineLevel" + std::to_string(game.OnlineCard("Sky Road"));
        ASSERT_TRUE(game.Click(again + "/Card/BtnCopy"));
        EXPECT_EQ(game.Find("PopupConfirm/Content/Message")["text"], "Download successfully.");
        ASSERT_TRUE(game.Click("PopupConfirm/Content/BtnOk"));
        game.Step(30);
        const Json own = game.Setting("KEY_CUSTOM_LEVEL_DATA")["listLevels"];
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0]["name"], "Sky Road");
        EXPECT_EQ(own[0]["author"], "Sam");
        EXPECT_EQ(own[0]["uid"], "");
        EXPECT_EQ(own[0]["listBlocks"].size(), 6u);
        ASSERT_TRUE(game.Click("TabMyLevels"));
        ASSERT_TRUE(game.StepUntil([&] { return game.Shown("CustomLevel1/Card/TxtLvlName"); }));
        EXPECT_EQ(game.Find("CustomLevel1/Card/TxtLvlName")["text"], "Sky Road");
    }
    server.Kill();
}

}  // namespace
