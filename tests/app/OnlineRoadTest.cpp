// End to end: a real level-share server and two real games, each a separate upbounce process with a data folder
// of its own, driven through their automation driver. One player shares a level; the other, a day later by the
// clock of their game, finds it in the online list, wins it and copies it into their own list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/RestDatabase.h"
#include "engine/data/SqliteSettingsStore.h"
#include "tests/crash/DriverProcess.h"
#include "tests/db/AwaitTask.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr int kMenu = 1;
constexpr int kGameplay = 2;

/// A level of Maya's: a column of bounce blocks with a star and the win rope on top, won without steering.
constexpr const char* kSkyRoad =
    R"({"listLevels":[{"uid":"","name":"Sky Road","listBlocks":[{"id":0,"pos":{"x":0.0,"y":-6.0}},)"
    R"({"id":0,"pos":{"x":0.0,"y":-3.0}},{"id":13,"pos":{"x":0.0,"y":-1.5}},{"id":0,"pos":{"x":0.0,"y":0.0}},)"
    R"({"id":0,"pos":{"x":0.0,"y":3.0}},{"id":14,"pos":{"x":0.0,"y":6.0}}],"author":"Maya","collectedStars":0}]})";

std::filesystem::path Binary(const char* name) {
    return std::filesystem::path(UPBOUNCE_BINARY_DIR) / name;
}

/// One run of the game: the real program in driver mode.
class Game {
public:
    Game(const std::filesystem::path& dataDir, const std::string& dbUrl, const std::string& now = {}) {
        std::vector<std::string> args = {"--driver", "--data-dir", dataDir.string(), "--db", dbUrl, "--ads", "offline"};
        if (!now.empty()) args.insert(args.end(), {"--now", now});
        process_ = std::make_unique<crashtest::DriverProcess>(Binary("upbounce").string(), args);
    }
    ~Game() {
        if (process_->Running()) {
            (void)process_->Ask(R"({"cmd":"quit"})", 10s);
            process_->Finish();
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Json Send(const Json& cmd) {
        const auto reply = process_->Ask(cmd.dump(), 60s);
        if (!reply) return Json{{"ok", false}, {"error", "no reply"}};
        return Json::parse(*reply);
    }
    Json Step(int frames) { return Send({{"cmd", "step"}, {"frames", frames}}); }
    Json Find(const std::string& target) { return Send({{"cmd", "find"}, {"target", target}}); }
    bool Click(const std::string& target) {
        const bool ok = Send({{"cmd", "click"}, {"target", target}})["ok"] == true;
        Step(10);
        return ok;
    }
    bool Shown(const std::string& target) {
        const Json found = Find(target);
        return found["found"] == true && found["activeInHierarchy"] == true;
    }
    Json State() { return Send({{"cmd", "state"}}); }
    bool HasPopup(const std::string& name) {
        const Json state = State();
        for (const auto& popup : state["popups"]) {
            if (popup == name) return true;
        }
        return false;
    }
    Json Setting(const std::string& key) {
        const Json settings = Send({{"cmd", "settings"}})["settings"];
        return settings.contains(key) ? Json::parse(settings[key].get<std::string>()) : Json();
    }
    /// Steps a few frames at a time, in real time, until done holds (a minute at most).
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step(5);
        }
        return true;
    }
    /// From the start to the game-modes popup on a tab.
    bool OpenTab(int tab) {
        if (!StepUntil([&] { return State()["scene"] == kMenu; })) return false;
        Step(40);
        static const char* const kTabs[] = {"TabLevels", "TabMyLevels", "TabOnline", "TabEndless"};
        return tab >= 0 && tab < 4 && Click("MenuCanvas/BtnPlay") && Click(kTabs[tab]);
    }
    /// The names on the online cards in view, in order.
    std::vector<std::string> OnlineNames() {
        std::vector<std::string> names;
        for (int k = 1; k <= 4; ++k) {
            const Json name = Find("OnlineLevel" + std::to_string(k) + "/Card/TxtLvlName");
            if (name["found"] == true && name["activeInHierarchy"] == true) names.push_back(name["text"]);
        }
        return names;
    }
    /// The card number of the online level of a name, or 0.
    int OnlineCard(const std::string& name) {
        const auto names = OnlineNames();
        for (size_t k = 0; k < names.size(); ++k) {
            if (names[k] == name) return static_cast<int>(k) + 1;
        }
        return 0;
    }

private:
    std::unique_ptr<crashtest::DriverProcess> process_;
};

class OnlineRoad : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("online-road-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    /// A data folder with the stars that open every tab, a player name and, maybe, the player's levels.
    std::filesystem::path Player(const std::string& name, const std::string& customLevels = {}) {
        const std::filesystem::path dir = root_ / name;
        std::filesystem::create_directories(dir);
        engine::SqliteSettingsStore store(dir / "settings.db");
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,0]})");
        store.SetString("KEY_USER_NAME", name);
        if (!customLevels.empty()) store.SetString("KEY_CUSTOM_LEVEL_DATA", customLevels);
        return dir;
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

    // The server, on a port the system picks; its first line names the address.
    crashtest::DriverProcess server(Binary("levelshare-server").string(), {"--port", "0", "--store", store});
    ASSERT_TRUE(server.Running());
    const auto announce = server.ReadLine(20s);
    ASSERT_TRUE(announce.has_value()) << "the server printed no address";
    const std::string prefix = "levelshare-server: serving ";
    ASSERT_EQ(announce->rfind(prefix, 0), 0u) << *announce;
    const std::string url = announce->substr(prefix.size(), announce->find(' ', prefix.size()) - prefix.size());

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
    server.KillNow();
}

}  // namespace
