// The daily climb's board through the real level-share server: a run counts only when its replay, played on the
// real game on that date's course, climbs what it claims; each device keeps its best, ranked against the others.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "db/DbValue.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"
#include "engine/data/Random.h"
#include "game/GameSetup.h"
#include "game/data/DailyClimbData.h"
#include "game/endless/EndlessBot.h"
#include "game/endless/EndlessModeController.h"
#include "game/flow/GameModeController.h"
#include "game/flow/SceneIdEnum.h"
#include "game/gameplay/Replay.h"
#include "server/DailyBoard.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using game::Replay;
using game::ReplayIdentity;
using game::SteerState;
using levelshare::DailyBoard;
using test::StoreKind;

/// A climb of today's course by the endless bot, up to its first fall, as the game recorded it.
struct Climb {
    // The recording itself, kept beside its text so that tests can alter a copy and encode it
    // anew.
    Replay replay;
    std::string text;
    // What the recording says was climbed; it stays 0 when no run was finished, which the ASSERTs
    // at the start of the tests catch.
    int distance = 0;
};

// Plays the game once per process and hands every test the same result, because the static is
// filled on the first call only. It boots a whole game, waits for the menu, starts a daily climb
// and lets the bot steer until the recorder has finished.
const Climb& TodaysClimb() {
    static const Climb climb = [] {
        Climb made;
        // The game keeps state in statics, so leftovers of earlier tests are cleared first, and
        // those of this climb are cleared again below before other games run in the process.
        game::ResetStaticState();
        // Declared before the engine, which is given a pointer to it, and therefore destroyed
        // after it.
        engine::MemorySettingsStore settings;
        engine::Engine engine;
        engine.SetSettings(&settings);
        game::GameConfig config;
        config.adsOffline = true;
        config.levelSharing = false;
        game::SetUpGame(engine, config);
        // The menu is reached after some frames, not at once; the bound keeps a failed start from
        // looping for ever.
        for (int i = 0; i < 1200 && engine.ActiveScene() != static_cast<int>(game::SceneIdEnum::MENU); ++i) {
            engine.Tick();
        }
        // Set before StartGame, so that the run begins as a daily climb and not as a plain endless
        // one.
        game::EndlessModeController::DailyClimb = true;
        // Fixes the random draws, so that the climb can be repeated on the same date's course.
        engine::Random::Global().Seed(21);
        game::GameModeController::StartGame(game::GameMode::Endless, game::NavGameMode::Endless);
        game::EndlessBot bot;
        for (int i = 0; i < 60000; ++i) {
            const game::EndlessModeController* c = game::EndlessBot::FindController();
            // The controller may not exist in the first frames, hence the null check. Looking
            // before the next step ends the loop without playing on past the finish.
            if (c && c->Recorder().Finished()) {
                made.replay = c->Recorder().Result();
                break;
            }
            bot.Step();
            engine.Tick();
        }
        game::ResetStaticState();
        made.text = made.replay.ToText();
        made.distance = made.replay.outcome.distance;
        return made;
    }();
    return climb;
}

// The date of the climb (a test run across midnight still posts it to its own day).
int Today() {
    return static_cast<int>(TodaysClimb().replay.identity.content);
}

// Gives a null value both when no answer came and when the body is not JSON.
DbJson Parsed(const httplib::Result& got) {
    std::string error;
    return got ? engine::db::ParseDbJson(got->body, error).value_or(DbJson()) : DbJson();
}

// The distance is the claim, passed separately from the replay so that a test can let the two
// disagree.
std::string RunBody(const std::string& replay, int distance, const std::string& holder = "Ann") {
    return DbJson{{"replay", replay}, {"distance", distance}, {"holder", holder}}.dump();
}

// Every TEST_P below runs once per kind of store, each time with its own server, an empty store
// and two signed clients.
class DailyBoardTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
        server_ = std::make_unique<test::RunningServer>(test::FreshStore(GetParam(), folder_));
        for (int device = 1; device <= 2; ++device) {
            clients_.push_back(std::make_unique<httplib::Client>(server_->Url()));
            // The server plays the replay before it answers, so a post can take much longer than a
            // plain read.
            clients_.back()->set_read_timeout(60, 0);
            clients_.back()->set_default_headers({{"Authorization", test::Bearer(device)}});
        }
    }
    // Devices are numbered from 1, and SetUp makes two; n must be 1 or 2.
    httplib::Client& Device(int n) { return *clients_[static_cast<size_t>(n - 1)]; }
    /// POSTs a run of date by device n: the status and the answer.
    std::pair<int, DbJson> Post(int n, const std::string& body, int date = Today()) {
        const auto got = Device(n).Post("/daily/" + game::DateText(date) + "/runs.json", body, "application/json");
        // Status 0 stands for no answer at all, which no HTTP status can be mistaken for.
        return {got ? got->status : 0, Parsed(got)};
    }
    // ask is pasted straight after the date, so it has to bring its own ".json" or "/at/N.json".
    DbJson Board(const std::string& ask = "") {
        return Parsed(Device(1).Get("/daily/" + game::DateText(Today()) + ask));
    }

    // The order matters on the way out: clients go first, then the server, then the folder with
    // the store.
    test::TempFolder folder_;
    std::unique_ptr<test::RunningServer> server_;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

TEST_P(DailyBoardTest, RealRunsCountOncePerDeviceAndAreRankedBestFirst) {
    const Climb& climb = TodaysClimb();
    // The second device claims d - 3, which has to stay a positive distance.
    ASSERT_GT(climb.distance, 4) << "the bot's climb is too short to rank";
    const int d = climb.distance;

    auto [status, answer] = Post(1, RunBody(climb.text, d, "Ann"));
    ASSERT_EQ(status, 200) << answer.dump();
    EXPECT_EQ(answer.value("rank", 0), 1);
    EXPECT_EQ(answer.value("of", 0), 1);
    // The same replay with a lower claim is accepted: it must climb at least the claim, not
    // exactly that much. The entry then holds the claimed d - 3.
    std::tie(status, answer) = Post(2, RunBody(climb.text, d - 3, "Bo<b>"));
    ASSERT_EQ(status, 200) << answer.dump();
    EXPECT_EQ(answer.value("rank", 0), 2);
    EXPECT_EQ(answer.value("of", 0), 2);

    DbJson board = Board(".json?limit=25");
    ASSERT_EQ(board.value("count", 0), 2) << board.dump();
    ASSERT_EQ(board["entries"].size(), 2u);
    EXPECT_EQ(board["entries"][0], (DbJson{{"holder", "Ann"}, {"distance", d}}));
    EXPECT_EQ(board["entries"][1].value("distance", 0), d - 3);
    // The markup in the posted name must not come back to readers.
    EXPECT_EQ(board["entries"][1].value("holder", std::string()).find('<'), std::string::npos);
    EXPECT_EQ(board.dump().find("owner"), std::string::npos) << "a read names no device";
    // Where a climb stands, read unsigned: equal climbs share a rank.
    EXPECT_EQ(Board(".json?distance=" + std::to_string(d - 1)).value("rank", 0), 2);
    // A rank is one more than the number of better entries. With d and d - 3 on the board, d - 1
    // has one above it and ranks 2, d + 1 has none and ranks 1, and 0 has two and ranks 3.
    EXPECT_EQ(Board("/at/" + std::to_string(d + 1) + ".json").value("rank", 0), 1);
    EXPECT_EQ(Board("/at/0.json").value("rank", 0), 3);
    EXPECT_EQ(Board(".json?limit=1")["entries"].size(), 1u);

    // A device keeps one entry, its best: a better run replaces it, an equal one does not count.
    std::tie(status, answer) = Post(2, RunBody(climb.text, d, "Bo"));
    ASSERT_EQ(status, 200) << answer.dump();
    // Bo now equals Ann and shares rank 1, while the count stays 2 because the old entry was
    // replaced.
    EXPECT_EQ(answer.value("rank", 0), 1);
    EXPECT_EQ(answer.value("of", 0), 2);
    std::tie(status, answer) = Post(1, RunBody(climb.text, d));
    EXPECT_EQ(status, 400);
    EXPECT_NE(answer.value("error", std::string()).find("already"), std::string::npos) << answer.dump();
    board = Board(".json");
    EXPECT_EQ(board.value("count", 0), 2);
    // Among equal distances the one that was there first stays ahead, so Bo is listed second.
    EXPECT_EQ(board["entries"][1], (DbJson{{"holder", "Bo"}, {"distance", d}}));
}

// Runs of several devices played and written at once: each played on a game of its own, none lost.
TEST_P(DailyBoardTest, RunsOfManyDevicesAtOnceAllCount) {
    // Fetched before any thread starts, so the game that makes the climb is not running beside the
    // posts.
    const Climb& climb = TodaysClimb();
    // The lowest claim is distance - 2 * 3, which must still be above zero.
    ASSERT_GT(climb.distance, 8);
    constexpr int kDevices = 4;
    std::vector<int> statuses(kDevices, 0);
    std::vector<std::thread> posts;
    for (int n = 0; n < kDevices; ++n) {
        posts.emplace_back([&, n] {
            // Each thread has its own client and its own device, since one device would keep a
            // single entry.
            httplib::Client client(server_->Url());
            client.set_read_timeout(60, 0);
            client.set_default_headers({{"Authorization", test::Bearer(10 + n)}});
            const auto got =
                client.Post("/daily/" + game::DateText(Today()) + "/runs.json",
                            RunBody(climb.text, climb.distance - 2 * n, test::Numbered("P", n)), "application/json");
            // Each thread writes only its own element of a vector already at full size, so no lock
            // is needed; the values are read after the joins.
            statuses[static_cast<size_t>(n)] = got ? got->status : 0;
        });
    }
    for (std::thread& post : posts) post.join();
    EXPECT_EQ(statuses, std::vector<int>(kDevices, 200));
    const DbJson board = Board(".json");
    ASSERT_EQ(board.value("count", 0), kDevices) << board.dump();
    for (int n = 0; n < kDevices; ++n) {
        // The claims fall by 2 from one device to the next, so the order on the board is known
        // whichever post arrives first.
        EXPECT_EQ(board["entries"][static_cast<size_t>(n)],
                  (DbJson{{"holder", test::Numbered("P", n)}, {"distance", climb.distance - 2 * n}}));
    }
}

TEST_P(DailyBoardTest, ForgedRunsAreRefusedWithAReasonAndStoreNothing) {
    const Climb& climb = TodaysClimb();
    ASSERT_GT(climb.distance, 0);
    const int today = Today();
    const std::vector<SteerState> idle(600, SteerState::None);
    const std::vector<SteerState> left(3000, SteerState::Left);
    // Yesterday's course: well formed, but its identity does not fit the board it is posted to.
    const Replay otherDay = Replay::FromSteering(
        ReplayIdentity::Daily(game::DateNumber(game::PreviousDate(game::DateText(Today())).value_or(""))), 1, idle);
    // A revive after the first fall, with the climb going on: the server sees no advertisement, so it counts
    // nothing past the fall.
    Replay revived = climb.replay;
    // The revive is placed at the tick where the recorded climb ended and carries on from its
    // random state, followed by 6000 ticks of steering right.
    revived.revives.push_back({climb.replay.PlayedTicks(), climb.replay.random});
    revived.ticks.insert(revived.ticks.end(), 6000, {SteerState::Right, false});
    Replay sliver = climb.replay;
    sliver.screenWidth = Replay::kMinScreen;
    sliver.screenHeight = Replay::kMaxScreen;
    std::string damaged = climb.text;
    // Swaps one character in the middle for another that is sure to differ: an A becomes B,
    // anything else becomes A.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    // Each row pairs a body with a piece of the expected error text. The status is 400 throughout,
    // so only the text shows that the intended check refused it. The row without a distance has an
    // unreadable replay too, yet the distance is what gets named: the fields are checked before
    // the replay is read.
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } forged[] = {
        {"a claim above what it climbs", RunBody(climb.text, climb.distance + 3), "short of"},
        {"a revive past the first fall", RunBody(revived.ToText(), climb.distance + 1), "short of"},
        {"a run that dies at once", RunBody(Replay::FromSteering(ReplayIdentity::Daily(today), 1, left).ToText(), 50),
         "short of"},
        {"a replay of another day", RunBody(otherDay.ToText(), 5), "the replay is"},
        {"a replay of the endless climb", RunBody(Replay::FromSteering(ReplayIdentity::Endless(), 1, idle).ToText(), 5),
         "the replay is"},
        {"a screen taller than a phone's", RunBody(sliver.ToText(), 5), "taller"},
        {"a damaged replay", RunBody(damaged, climb.distance), "cannot be read"},
        {"an oversized replay", RunBody(std::string(70 * 1024, 'A'), climb.distance), "too large"},
        {"no distance", R"({"replay":"x","holder":"Ann"})", "distance"},
        {"a distance of nothing", RunBody(climb.text, 0), "distance"},
        {"a distance past any climb", RunBody(climb.text, DailyBoard::kMaxDistance + 1), "distance"},
        {"no holder", DbJson{{"replay", climb.text}, {"distance", 5}}.dump(), "holder"},
        {"not an object", "[1,2]", "a daily run is"},
    };
    for (const auto& f : forged) {
        const auto [status, answer] = Post(1, f.body);
        EXPECT_EQ(status, 400) << f.name;
        EXPECT_NE(answer.value("error", std::string()).find(f.reason), std::string::npos)
            << f.name << ": " << answer.dump();
    }
    // Dates no player is on now, and paths that are no board.
    const auto farBack = Post(1, RunBody(climb.text, climb.distance), 20200101);
    // The replay and claim are good here; the date alone is refused.
    EXPECT_EQ(farBack.first, 400);
    EXPECT_NE(farBack.second.value("error", std::string()).find("not being played now"), std::string::npos);
    // There is no month 13, so this path is no board and takes no POST. A real board's path takes
    // POST but not PUT.
    EXPECT_EQ(Device(1).Post("/daily/2027-13-45/runs.json", "{}", "application/json")->status, 405);
    EXPECT_EQ(Device(1).Put("/daily/" + game::DateText(Today()) + "/runs.json", "{}", "application/json")->status, 405);
    // The board's own nodes are neither read nor written through the tree.
    EXPECT_EQ(Device(1)
                  .Put("/daily-boards/" + std::to_string(today) + ".json",
                       R"({"runs":[{"owner":"x","holder":"Me","distance":9999}]})", "application/json")
                  ->status,
              403);
    EXPECT_EQ(Device(1).Get("/daily-boards/" + std::to_string(today) + ".json")->status, 400);
    httplib::Client anonymous(server_->Url());
    EXPECT_EQ(anonymous
                  .Post("/daily/" + game::DateText(Today()) + "/runs.json", RunBody(climb.text, climb.distance),
                        "application/json")
                  ->status,
              401);
    // Limits run from 1 to 100, so 0 and 101 are the nearest refusals. Unknown and repeated
    // parameters are refused, not ignored.
    for (const char* ask : {".json?limit=0", ".json?limit=101", ".json?limit=x", ".json?orderBy=%22a%22",
                            ".json?distance=1&distance=2", "/runs.json", "/at/x.json"}) {
        EXPECT_EQ(Device(1).Get("/daily/" + game::DateText(Today()) + ask)->status, 400) << ask;
    }
    EXPECT_EQ(Device(1).Get("/daily.json")->status, 400);
    // The default of -1 keeps a missing count from passing as 0.
    EXPECT_EQ(Board(".json").value("count", -1), 0) << "nothing was stored";

    // The revived run counts up to its first fall.
    const auto [status, answer] = Post(1, RunBody(revived.ToText(), climb.distance));
    // This is the replay refused above for claiming one more than the distance at the fall;
    // claiming exactly that distance, it is accepted.
    EXPECT_EQ(status, 200) << answer.dump();
}

INSTANTIATE_TEST_SUITE_P(Stores, DailyBoardTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

TEST(DailyBoardLimits, AFloodOfRunsFromOneDeviceIsCutOffAndOthersGoOn) {
    test::TempFolder folder;
    levelshare::ApiLimits limits = test::RunningServer::NoRateLimits();
    // Only this limit is turned on, so a 429 can come from nothing else.
    limits.dailyRunsPerMinute = 3;
    const test::RunningServer server(test::FreshStore(StoreKind::Sqlite, folder), nullptr, {}, limits);
    httplib::Client flood(server.Url());
    flood.set_default_headers({{"Authorization", test::Bearer(1)}});
    const std::string path = "/daily/" + game::DateText(Today()) + "/runs.json";
    // Empty bodies are refused with 400 but still use up the allowance, so the fourth post is cut
    // off before its body matters.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(flood.Post(path, "{}", "application/json")->status, 400);
    const auto cut = flood.Post(path, "{}", "application/json");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->status, 429);
    EXPECT_FALSE(cut->get_header_value("Retry-After").empty());
    httplib::Client other(server.Url());
    other.set_default_headers({{"Authorization", test::Bearer(2)}});
    // Both clients call from the same machine, so the count must go by device and not by address.
    EXPECT_EQ(other.Post(path, "{}", "application/json")->status, 400);
}

// What a board keeps, on a store of one map: at most kMaxEntries, the last place giving way to a better run.
TEST(DailyBoardLimits, AFullBoardKeepsItsBestAndDropsTheLastWithItsReplay) {
    std::map<std::string, DbJson> rows;
    // Stands in for the database: a path that was never written reads as null.
    const engine::db::JsonTreeStore::Reader read = [&](const engine::db::DbPath& path) {
        const auto it = rows.find(path.ToString());
        return it == rows.end() ? DbJson() : it->second;
    };
    // Keep only plans: it reads the board and returns the values to write, and this lambda applies
    // them. A null among them clears a row. When Keep throws, nothing has been applied and the
    // rows stay as they were.
    const auto keep = [&](const std::string& owner, int distance) {
        const levelshare::LevelWrites::Plan plan = DailyBoard(read).Keep({20270105, owner, distance, owner, "r"});
        for (const auto& value : plan.values) rows[value.path.ToString()] = value.value;
        return plan.answer;
    };
    // Distances cycle through 10 to 59, so each occurs kMaxEntries / 50 times.
    for (int i = 0; i < DailyBoard::kMaxEntries; ++i) keep(test::Numbered("o", i), 10 + i % 50);
    const std::string board = DailyBoard::BoardPath(20270105).ToString();
    ASSERT_EQ(rows[board]["runs"].size(), static_cast<size_t>(DailyBoard::kMaxEntries));
    // Noted before the board changes, since afterwards another owner is in last place.
    const std::string last = rows[board]["runs"].back().value("owner", std::string());
    // A full board's last place holds 10, and equalling it is not enough to get in.
    EXPECT_THROW(keep("late", 10), levelshare::ApiRefusal);
    const DbJson answer = keep("late", 30);
    EXPECT_EQ(answer.value("of", 0), DailyBoard::kMaxEntries);
    // The 29 distances from 31 to 59 are better; the entries that already hold 30 share the rank
    // and do not push it down.
    EXPECT_EQ(answer.value("rank", 0), 1 + (59 - 30) * (DailyBoard::kMaxEntries / 50));  // after every climb above 30
    EXPECT_EQ(rows[board]["runs"].size(), static_cast<size_t>(DailyBoard::kMaxEntries));
    EXPECT_TRUE(rows["daily-runs/20270105_" + last].is_null()) << "the last place's replay goes with it";
    EXPECT_EQ(rows["daily-runs/20270105_late"].value("distance", 0), 30);
    // Asks for three entries and the rank of a climb of 59, which is the highest distance kept and
    // so has none above it.
    const DbJson top = DailyBoard::Answer(20270105, rows[board], 3, 59);
    EXPECT_EQ(top["entries"].size(), 3u);
    EXPECT_EQ(top["entries"][0].value("distance", 0), 59);
    EXPECT_EQ(top.value("rank", 0), 1);
}

// A date opens when UTC+14 reaches it and closes an hour after UTC-12 has left it. The 6th begins
// at 10:00 UTC on the 5th, so 9:00 is too early. The 4th ends in UTC-12 at 12:00 UTC on the 5th,
// so 13:00 still passes and 14:00 does not.
TEST(DailyBoardLimits, OnlyDatesSomePlayerIsOnNowAreWritten) {
    using namespace std::chrono;
    const sys_days jan5 = sys_days(year(2027) / January / 5);
    const struct {
        int date;
        sys_time<minutes> now;
        bool near;
    } cases[] = {
        {20270105, jan5 + hours(12), true},  {20270106, jan5 + hours(10), true},   // UTC+14 is on the 6th
        {20270106, jan5 + hours(9), false},  {20270104, jan5 + hours(12), true},   // UTC-12 is on the 4th
        {20270104, jan5 + hours(13), true},  {20270104, jan5 + hours(14), false},  // an hour's grace, no more
        {20270103, jan5 + hours(12), false}, {20270107, jan5 + hours(12), false},
    };
    for (const auto& c : cases) {
        // CheckDateIsNear returns nothing and refuses by throwing, so the flag turns false only in
        // the catch; an exception of another type would escape and fail the test.
        bool near = true;
        try {
            DailyBoard::CheckDateIsNear(c.date, c.now);
        } catch (const levelshare::ApiRefusal&) {
            near = false;
        }
        EXPECT_EQ(near, c.near) << c.date << " at " << c.now.time_since_epoch().count();
    }
}

}  // namespace
