// The counts and records kept under each shared level, through the real level-share server: counts cannot be
// inflated by one device, and a record is kept only when its replay, played on the real game, wins the level in
// the time it claims.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <string>
#include <vector>

#include "db/DbValue.h"
#include "db/RestDatabase.h"
#include "engine/data/JsonRecord.h"
#include "game/data/CustomLevelDataItem_Online.h"
#include "game/gameplay/Replay.h"
#include "game/solver/ClearCheck.h"
#include "game/solver/LevelProof.h"
#include "game/solver/LevelSolver.h"
#include "tests/db/AwaitTask.h"
#include "tests/server/TestServers.h"

namespace {

using engine::db::DbJson;
using game::BuildingBlockId;
using game::SteerState;
using test::StoreKind;

using test::Steps;

// A player's clear of Steps, as the solver plays it, and the tick it wins in.
struct Clear {
    std::string replay;
    int ticks = 0;
};

const Clear& RealClear() {
    static const Clear clear = [] {
        game::solver::SolveRequest request;
        request.level = game::solver::LevelSource::Custom(Steps());
        request.budgetMs = 120'000.0;
        const game::solver::SolveResult found = game::solver::SolveLevel(request);
        EXPECT_TRUE(found.found) << found.message;
        Clear made{game::solver::ProofText(Steps(), found), 0};
        made.ticks = game::solver::CheckClear(Steps(), made.replay, 1'000'000).ticks;
        return made;
    }();
    return clear;
}

std::string Runs(const game::CustomLevelDataItem& level, SteerState steer, int ticks) {
    return game::Replay::FromSteering(game::ReplayIdentity::Custom(level.ContentHash()), 1,
                                      std::vector<SteerState>(static_cast<size_t>(ticks), steer))
        .ToText();
}

// The clear played on a screen of another shape (width x height in pixels).
std::string OnScreen(const std::string& replay, int width, int height) {
    game::Replay run = *game::Replay::FromText(replay).replay;
    run.screenWidth = width;
    run.screenHeight = height;
    return run.ToText();
}

DbJson Parsed(const httplib::Result& got) {
    std::string error;
    return got ? engine::db::ParseDbJson(got->body, error).value_or(DbJson()) : DbJson();
}

class LevelStatsTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) REQUIRE_POSTGRES_OR_SKIP();
        store_ = test::FreshStore(GetParam(), folder_);
        // The server's day is the test's own: a play counted twice must not meet midnight in between.
        levelshare::ServingOptions serving;
        serving.today = [this] { return day_.load(); };
        server_ = std::make_unique<test::RunningServer>(store_, nullptr, levelshare::CorsPolicy(),
                                                        test::RunningServer::NoRateLimits(), std::move(serving));
        for (int device = 1; device <= 2; ++device) {
            clients_.push_back(std::make_unique<httplib::Client>(server_->Url()));
            clients_.back()->set_read_timeout(60, 0);
            clients_.back()->set_default_headers({{"Authorization", test::Bearer(device)}});
        }
        game::CustomLevelDataItem_Online online{"Steps", Steps().listBlocks, "Maker", 7, false, ""};
        const auto put = Device(1).Put("/custom-levels/lvl.json", engine::ToJsonText(online), "application/json");
        ASSERT_TRUE(put && put->status == 200);
    }
    httplib::Client& Device(int n) { return *clients_[static_cast<size_t>(n - 1)]; }
    // POSTs a count of the level by device n: the status and the answer.
    std::pair<int, DbJson> Post(int n, const std::string& what, const std::string& body = "{}") {
        const auto got = Device(n).Post("/custom-levels/lvl/" + what + ".json", body, "application/json");
        return {got ? got->status : 0, Parsed(got)};
    }
    DbJson Get(const std::string& what) { return Parsed(Device(1).Get("/custom-levels/lvl/" + what + ".json")); }
    static std::string RecordBody(const std::string& replay, int ticks, const std::string& holder = "Ann") {
        return DbJson{{"replay", replay}, {"ticks", ticks}, {"holder", holder}}.dump();
    }

    test::TempFolder folder_;
    std::atomic<int> day_{20270105};
    std::string store_;
    std::unique_ptr<test::RunningServer> server_;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

TEST_P(LevelStatsTest, TwoDevicesAddUpAndNeitherCountsTwice) {
    EXPECT_EQ(Post(1, "clears").first, 400);  // a clear follows a play
    EXPECT_EQ(Post(1, "likes").first, 400);   // a like follows a clear
    const struct {
        int device;
        const char* what;
        bool counted;
    } steps[] = {
        {1, "plays", true}, {1, "plays", false}, {2, "plays", true},  {1, "clears", true}, {1, "clears", false},
        {1, "likes", true}, {1, "likes", false}, {2, "clears", true}, {2, "likes", true},
    };
    for (const auto& step : steps) {
        const auto [status, answer] = Post(step.device, step.what);
        ASSERT_EQ(status, 200) << step.device << " " << step.what << ": " << answer.dump();
        EXPECT_EQ(answer.value("counted", !step.counted), step.counted) << step.device << " " << step.what;
    }
    const DbJson stats = Get("stats");
    EXPECT_EQ(stats.value("plays", 0), 2);
    EXPECT_EQ(stats.value("clears", 0), 2);
    EXPECT_EQ(stats.value("likes", 0), 2);
    // The next day a play counts again, and so may its clear; a like stays one per device.
    day_ = 20270106;
    for (const auto& [what, counted] :
         {std::pair{"plays", true}, {"plays", false}, {"clears", true}, {"likes", false}}) {
        const auto [status, answer] = Post(1, what);
        ASSERT_EQ(status, 200) << what << ": " << answer.dump();
        EXPECT_EQ(answer.value("counted", !counted), counted) << "the next day: " << what;
    }
    EXPECT_EQ(Get("stats").value("plays", 0), 3);

    // Unsigned, or of a level that is not there: refused, nothing counted.
    httplib::Client anonymous(server_->Url());
    const auto unsigned_ = anonymous.Post("/custom-levels/lvl/plays.json", "{}", "application/json");
    ASSERT_TRUE(unsigned_);
    EXPECT_EQ(unsigned_->status, 401);
    EXPECT_EQ(Device(1).Post("/custom-levels/nothere/plays.json", "{}", "application/json")->status, 404);
    EXPECT_EQ(Get("stats").value("plays", 0), 3);
    // The server's own nodes are neither read nor written through the tree.
    EXPECT_EQ(Device(1).Get("/level-stats/lvl.json")->status, 400);
    EXPECT_EQ(Device(1).Put("/level-stats/lvl.json", R"({"plays":1000})", "application/json")->status, 403);
    EXPECT_EQ(Device(1).Put("/custom-levels/lvl/stats.json", R"({"plays":1000})", "application/json")->status, 400);
    EXPECT_EQ(Get("stats").value("plays", 0), 3);
}

TEST_P(LevelStatsTest, OnlyAReplayThatPlaysToItsClaimIsKept) {
    const Clear& clear = RealClear();
    ASSERT_GT(clear.ticks, 0);
    const struct {
        const char* name;
        std::string body;
        const char* reason;
    } forged[] = {
        {"a replay of another level", RecordBody(game::solver::ProofText(Steps(-3.0f), {}), clear.ticks),
         "the replay is"},
        {"a run that does not reach the rope", RecordBody(Runs(Steps(), SteerState::None, 900), 900),
         "does not reach the rope"},
        {"a run that dies", RecordBody(Runs(Steps(), SteerState::Left, 3000), 3000), "dies"},
        {"a claim shorter than the run", RecordBody(clear.replay, clear.ticks - 1), "longer than the time it claims"},
        {"a screen taller than a phone's", RecordBody(OnScreen(clear.replay, 400, 1200), clear.ticks), "taller"},
        {"not a replay", RecordBody("not a replay", clear.ticks), "cannot be read"},
        {"a replay past the size limit", RecordBody(std::string(70 * 1024, 'A'), clear.ticks), "too large"},
        {"no time", R"({"replay":"x","holder":"Ann"})", "ticks"},
    };
    for (const auto& f : forged) {
        const auto [status, answer] = Post(1, "record", f.body);
        EXPECT_EQ(status, 400) << f.name;
        EXPECT_NE(answer.value("error", std::string()).find(f.reason), std::string::npos)
            << f.name << ": " << answer.dump();
    }
    EXPECT_TRUE(Get("record").is_null());
    EXPECT_FALSE(Get("stats").contains("record"));

    // The real run, claimed a little slower than it is: kept at the time it really took.
    const auto [status, answer] = Post(2, "record", RecordBody(clear.replay, clear.ticks + 30, "Bo<b>"));
    ASSERT_EQ(status, 200) << answer.dump();
    const DbJson record = Get("record");
    EXPECT_EQ(record.value("ticks", 0), clear.ticks);
    EXPECT_EQ(record.value("replay", std::string()), clear.replay);
    EXPECT_EQ(record.value("holder", std::string()).find('<'), std::string::npos);
    EXPECT_EQ(Get("stats")["record"].value("ticks", 0), clear.ticks);
    // The same run again does not beat it.
    const auto [again, why] = Post(1, "record", RecordBody(clear.replay, clear.ticks));
    EXPECT_EQ(again, 400);
    EXPECT_NE(why.value("error", std::string()).find("not beaten"), std::string::npos) << why.dump();

    // Once the level's blocks change, its record no longer stands, and the run of the old blocks wins nothing.
    game::CustomLevelDataItem_Online changed{"Steps", Steps(-3.0f).listBlocks, "Maker", 7, false, ""};
    ASSERT_EQ(Device(1).Put("/custom-levels/lvl.json", engine::ToJsonText(changed), "application/json")->status, 200);
    EXPECT_EQ(Post(2, "record", RecordBody(clear.replay, clear.ticks)).first, 400);
}

TEST_P(LevelStatsTest, TheGamesRestClientCountsAndUploads) {
    engine::db::RestOptions options;
    options.deviceSecret = test::DeviceSecret(2);
    engine::db::RestDatabase db(server_->Url(), options);
    const engine::db::DbReference level = db.GetReference("custom-levels/lvl");
    EXPECT_EQ(test::AwaitResult(level.Child("plays").PushRawJsonValue("true")), "plays");
    EXPECT_EQ(test::AwaitResult(level.Child("clears").PushRawJsonValue("true")), "clears");
    const Clear& clear = RealClear();
    EXPECT_EQ(test::AwaitResult(level.Child("record").PushRawJsonValue(RecordBody(clear.replay, clear.ticks))),
              "record");
    const DbJson stats = test::AwaitResult(level.Child("stats").GetValue()).Value();
    EXPECT_EQ(stats.value("clears", 0), 1);
    EXPECT_EQ(stats["record"].value("holder", std::string()), "Ann");
    // A refusal reaches the game as a failed task with the server's reason.
    const auto again = level.Child("record").PushRawJsonValue(RecordBody(clear.replay, clear.ticks));
    EXPECT_TRUE(test::Await(again).IsFaulted());
    EXPECT_NE(again.Error().find("not beaten"), std::string::npos) << again.Error();
}

TEST(LevelStatsLimits, CountsAreWritesOfTheDeviceAndShareItsRate) {
    test::TempFolder folder;
    levelshare::ApiLimits limits = test::RunningServer::NoRateLimits();
    limits.writesPerMinute = 3;
    const test::RunningServer server(test::FreshStore(StoreKind::Sqlite, folder), nullptr, {}, limits);
    httplib::Client client(server.Url());
    client.set_default_headers({{"Authorization", test::Bearer(1)}});
    game::CustomLevelDataItem_Online online{"Steps", Steps().listBlocks, "Maker", 7, false, ""};
    ASSERT_EQ(client.Put("/custom-levels/lvl.json", engine::ToJsonText(online), "application/json")->status, 200);
    EXPECT_EQ(client.Post("/custom-levels/lvl/plays.json", "{}", "application/json")->status, 200);
    EXPECT_EQ(client.Post("/custom-levels/lvl/clears.json", "{}", "application/json")->status, 200);
    const auto refused = client.Post("/custom-levels/lvl/likes.json", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
    EXPECT_EQ(Parsed(client.Get("/custom-levels/lvl/stats.json")).value("likes", -1), -1);
}

INSTANTIATE_TEST_SUITE_P(Stores, LevelStatsTest, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         test::StoreKindName);

}  // namespace
