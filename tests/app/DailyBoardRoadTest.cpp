// End to end: a real level-share server on 127.0.0.1 and the real game, whose daily climb the endless bot plays
// through the steering buttons. The day's best goes to the server, which plays it again before it counts; the
// result popup's board shows the day's places and the player's rank. Without a server the board is not offered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "db/RestDatabase.h"
#include "engine/data/SqliteSettingsStore.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/gameplay/ReplayBook.h"
#include "game/online/PopupDailyBoard.h"
#include "tests/crash/DriverProcess.h"
#include "tests/db/AwaitTask.h"
#include "tests/support/ProgramRun.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using test::ProgramRun;

constexpr int kMenu = 1;

std::filesystem::path Binary(const char* name) {
    return std::filesystem::path(UPBOUNCE_BINARY_DIR) / name;
}

class DailyBoardRoad : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::path(UPBOUNCE_BINARY_DIR) / "test-data" / ("daily-board-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "player");
        engine::SqliteSettingsStore store(root_ / "player" / "settings.db");
        store.SetString("KEY_USER_NAME", "Maya");
        // The endless tab opens without a lock.
        store.SetString("KEY_NORMAL_LEVEL_DATA", R"({"listLevelStar":[3,3,3,3,3,3,3,3,3,3,3,3,3,3,3]})");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    /// Opens the day's climb from the endless tab (boardOnTab, if given, tells whether the tab offered the day's
    /// board) and lets the bot climb until the result shows.
    static bool ClimbOnce(ProgramRun& run, bool* boardOnTab = nullptr) {
        if (!run.StepUntil([&] { return run.State()["scene"] == kMenu; })) return false;
        run.Step(40);
        if (run.Click("MenuCanvas/BtnPlay")["ok"] != true) return false;
        run.Step(20);
        if (run.Click("TabBar/TabEndless")["ok"] != true) return false;
        run.Step(20);
        if (boardOnTab) *boardOnTab = run.IsShown("BtnBoard");
        if (run.Click("BtnDaily")["ok"] != true) return false;
        game::EndlessBot bot;
        for (int i = 0; i < 60000; ++i) {
            const game::EndlessModeController* c = game::EndlessBot::FindController();
            if (c && c->Recorder().Finished() && run.HasPopup("PopupDailyClimbResult")) break;
            bot.Step();
            run.Engine().Tick();
        }
        run.Step(40);  // the popup's opening
        return run.HasPopup("PopupDailyClimbResult");
    }

    std::filesystem::path root_;
};

TEST_F(DailyBoardRoad, TheDaysBestGoesToTheBoardWhichShowsThePlacesAndTheRank) {
    const std::string store = (root_ / "board.sqlite").string();
    crashtest::DriverProcess server(Binary("levelshare-server").string(), {"--port", "0", "--store", store});
    ASSERT_TRUE(server.Running());
    // Its line naming the address comes after any about the new store.
    const std::string prefix = "levelshare-server: serving ";
    std::optional<std::string> announce;
    for (int i = 0; i < 5 && !(announce && announce->rfind(prefix, 0) == 0); ++i) announce = server.ReadLine(20s);
    ASSERT_TRUE(announce && announce->rfind(prefix, 0) == 0) << "the server printed no address";
    const std::string url = announce->substr(prefix.size(), announce->find(' ', prefix.size()) - prefix.size());

    ProgramRun run(root_ / "player", true, 540, 960, [&](game::GameConfig& config) { config.dbUrl = url; });
    ASSERT_TRUE(ClimbOnce(run));
    const std::string today = game::TodayText();
    // The upload is answered on the client's worker: wait in real time for what the board took.
    ASSERT_TRUE(run.AwaitInRealTime([&] { return game::DailyClimbData::Load().Of(today).boardBest > 0; }, 20000))
        << "the board never took the day's best";
    const game::DailyClimbDay day = game::DailyClimbData::Load().Of(today);
    EXPECT_EQ(day.boardBest, day.best) << "a run without a revive counts whole";

    // Three other players climb less far on the same course.
    const std::optional<game::Replay> kept =
        game::ReplayBook::Best(game::ReplayIdentity::Daily(game::DateNumber(today)));
    ASSERT_TRUE(kept.has_value());
    const struct {
        const char* secret;
        const char* holder;
        int behind;
    } others[] = {{"a2lta2lta2lta2lta2lta2lta2lta2lta2lta2lta2k", "Kim", 1},
                  {"c2Ftc2Ftc2Ftc2Ftc2Ftc2Ftc2Ftc2Ftc2Ftc2Ftc2E", "Sam", 4},
                  {"bGVlbGVlbGVlbGVlbGVlbGVlbGVlbGVlbGVlbGVlbGU", "Lee", 9}};
    for (const auto& other : others) {
        engine::db::RestOptions options;
        options.deviceSecret = other.secret;
        engine::db::RestDatabase db(url, options);
        const Json body{
            {"replay", kept->ToText()}, {"distance", day.boardBest - other.behind}, {"holder", other.holder}};
        EXPECT_EQ(test::AwaitResult(db.GetReference("daily/" + today + "/runs").PushRawJsonValue(body.dump())), "runs")
            << other.holder;
    }

    ASSERT_TRUE(run.IsShown("PopupDailyClimbResult/Content/BtnBoard"));
    EXPECT_EQ(run.Shot(test::ScreenshotPath("daily-result-board.png"))["ok"], true);
    ASSERT_EQ(run.Click("PopupDailyClimbResult/Content/BtnBoard")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime(
        [&] { return run.Find("PopupDailyBoard/Content/TxtYou")["text"].get<std::string>().rfind("You:", 0) == 0; },
        20000));
    (void)run.AwaitInRealTime([] { return false; }, 300);  // the popup's opening runs in real time
    const std::string holders = run.Find("PopupDailyBoard/Content/Plate/TxtHolders")["text"];
    EXPECT_EQ(holders, "<color=yellow>Maya</color>\nKim\nSam\nLee");
    EXPECT_EQ(run.Find("PopupDailyBoard/Content/TxtYou")["text"],
              "You: <color=yellow>#1</color> of 4 with " + std::to_string(day.boardBest) + "m");
    EXPECT_EQ(run.Find("PopupDailyBoard/Content/Plate/TxtStatus")["text"], "");
    EXPECT_EQ(run.Shot(test::ScreenshotPath("daily-board.png"))["ok"], true);

    // Home: the endless tab opens the same board.
    ASSERT_EQ(run.Click("PopupDailyBoard/Content/BtnClose")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime([&] { return !run.HasPopup("PopupDailyBoard"); }, 5000));  // its closing
    run.Step(10);
    ASSERT_EQ(run.Click("PopupDailyClimbResult/Content/BtnHome")["ok"], true);
    ASSERT_TRUE(run.StepUntil([&] { return run.State()["scene"] == kMenu && run.HasPopup("PopupGameModes"); }, 1200));
    run.Step(40);
    ASSERT_TRUE(run.IsShown("BtnBoard")) << "the endless tab offers the day's board";
    EXPECT_EQ(run.Shot(test::ScreenshotPath("daily-board-tab.png"))["ok"], true);
    ASSERT_EQ(run.Click("BtnBoard")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime(
        [&] {
            return run.Find("PopupDailyBoard/Content/TxtYou")["text"].get<std::string>().rfind("You: <color=yellow>#1",
                                                                                               0) == 0;
        },
        20000));

    // The server goes away: the next read says so on the popup, and the game goes on.
    server.KillNow();
    (void)run.AwaitInRealTime([] { return false; }, 300);  // the popup's opening runs in real time
    ASSERT_EQ(run.Click("PopupDailyBoard/Content/BtnClose")["ok"], true);
    ASSERT_TRUE(run.AwaitInRealTime([&] { return !run.HasPopup("PopupDailyBoard"); }, 5000));  // its closing
    run.Step(10);
    const Json again = run.Click("BtnBoard");
    ASSERT_EQ(again["ok"], true) << again.dump();
    ASSERT_TRUE(run.AwaitInRealTime(
        [&] {
            return run.Find("PopupDailyBoard/Content/Plate/TxtStatus")["text"] ==
                   std::string(game::PopupDailyBoard::kUnreachable);
        },
        20000));
    EXPECT_EQ(run.Find("PopupDailyBoard/Content/Plate/TxtHolders")["text"], "");
}

TEST_F(DailyBoardRoad, WithoutAServerTheDailyClimbHasNoBoard) {
    ProgramRun run(root_ / "player");
    bool boardOnTab = true;
    ASSERT_TRUE(ClimbOnce(run, &boardOnTab));
    EXPECT_FALSE(boardOnTab) << "nor does its tab";
    EXPECT_FALSE(run.IsShown("PopupDailyClimbResult/Content/BtnBoard"));
    EXPECT_TRUE(run.IsShown("PopupDailyClimbResult/Content/BtnWatchReplay"));
    EXPECT_EQ(game::DailyClimbData::Load().Of(game::TodayText()).boardBest, 0);
}

}  // namespace
