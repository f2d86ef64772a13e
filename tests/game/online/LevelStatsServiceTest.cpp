// The sharing service's side of the counts and records of shared levels: what it sends, what it makes of what it
// reads back, and that a failure changes nothing of the game.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/gameplay/Replay.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;

class LevelStatsService : public OnlineFixture {
protected:
    // Steps the engine until the callback has run and returns what it got. An empty result means
    // the fetch failed; a level without any stats still gives a value, with zeros in it.
    std::optional<game::SharedLevelStats> Fetch(const std::string& key) {
        bool done = false;
        std::optional<game::SharedLevelStats> got;
        Service().FetchLevelStats(key, [&](std::optional<game::SharedLevelStats> stats) {
            got = std::move(stats);
            done = true;
        });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return got;
    }
    // Here the optional itself shows that the answer has come, because the callback carries a
    // plain bool: a refused count is false, and empty is left only when no answer arrived.
    std::optional<bool> Count(const std::string& key, game::MyOnlineDb::LevelCount what) {
        std::optional<bool> taken;
        Service().CountOnLevel(key, what, [&](bool ok) { taken = ok; });
        EXPECT_TRUE(StepUntil([&] { return taken.has_value(); }));
        return taken;
    }
};

TEST_F(LevelStatsService, StatsAreReadSafelyWhateverTheServerSends) {
    StartOnline();
    ASSERT_TRUE(Service().KeepsLevelStats());
    const struct {
        const char* name;
        Json stats;
        int64_t plays, clears, likes;
        int rate, recordTicks;
        std::string holder;
    } cases[] = {
        {"counts and a record",
         {{"plays", 8}, {"clears", 2}, {"likes", 1}, {"record", {{"ticks", 191}, {"holder", "Ann<b>"}}}},
         8,
         2,
         1,
         25,
         191,
         "Ann\u2039b\u203A"},
        {"malformed",
         {{"plays", "many"}, {"clears", -4}, {"record", {{"ticks", 0}, {"holder", "x"}}}},
         0,
         0,
         0,
         0,
         0,
         ""},
        {"more clears than plays", {{"plays", 2}, {"clears", 9}, {"record", "fast"}}, 2, 9, 0, 100, 0, ""},
        {"nothing", nullptr, 0, 0, 0, 0, 0, ""},
    };
    // The rate follows from the two counts: 2 clears of 8 plays is 25, 9 clears of 2 plays would
    // be 450 and is held at 100, and no plays gives 0. The counts themselves are passed on as
    // read, so clears stays 9. Text or a negative number counts as 0, and a record of 0 ticks is
    // no record, so its holder is dropped with it.
    for (const auto& c : cases) {
        Json level = Json::parse(LevelJson("Sky", 4, 10));
        // For the last case this stores a JSON null, and the fetch must still succeed with zeros.
        level["stats"] = c.stats;
        Put("lvl", level.dump());
        const std::optional<game::SharedLevelStats> stats = Fetch("lvl");
        ASSERT_TRUE(stats.has_value()) << c.name;
        EXPECT_EQ(stats->plays, c.plays) << c.name;
        EXPECT_EQ(stats->clears, c.clears) << c.name;
        EXPECT_EQ(stats->likes, c.likes) << c.name;
        EXPECT_EQ(stats->ClearRatePercent(), c.rate) << c.name;
        EXPECT_EQ(stats->recordTicks, c.recordTicks) << c.name;
        EXPECT_EQ(stats->recordHolder, c.holder) << c.name;
    }
    // The failure is spent on the first fetch, so the second one is empty because of the slash in
    // its key.
    db_->failNextGet = "HTTP 503";
    EXPECT_FALSE(Fetch("lvl").has_value());
    EXPECT_FALSE(Fetch("not/a key").has_value());
}

TEST_F(LevelStatsService, CountsAndRecordsGoUnderTheLevelAndAFailureIsOnlyALogLine) {
    StartOnline();
    Put("lvl", LevelJson("Sky", 4, 10));
    EXPECT_EQ(Count("lvl", game::MyOnlineDb::LevelCount::Play), true);
    EXPECT_EQ(Count("lvl", game::MyOnlineDb::LevelCount::Like), true);
    // Each lands as a child under the level's own counter.
    EXPECT_EQ(Node("custom-levels/lvl/plays").size(), 1u);
    EXPECT_EQ(Node("custom-levels/lvl/likes").size(), 1u);

    // The run has 50 steering states, and the outcome set below ends in the same 50, which is the
    // tick count expected in the uploaded record.
    game::Replay run = game::Replay::FromSteering(game::ReplayIdentity::Custom(7), 1,
                                                  std::vector<game::SteerState>(50, game::SteerState::Left));
    run.outcome = {true, 0, 3, 50};
    std::optional<bool> kept;
    Service().UploadRecord("lvl", run, "Bo", [&](bool ok, const std::string&) { kept = ok; });
    ASSERT_TRUE(StepUntil([&] { return kept.has_value(); }));
    EXPECT_TRUE(*kept);
    const Json records = Node("custom-levels/lvl/record");
    ASSERT_TRUE(records.is_object() && records.size() == 1u) << records.dump();
    // Like the counts, a record is added as a child under a key the test does not know, so the
    // only child is taken.
    const Json& sent = records.begin().value();
    EXPECT_EQ(sent.value("ticks", 0), 50);
    EXPECT_EQ(sent.value("holder", std::string()), "Bo");
    EXPECT_EQ(game::Replay::FromText(sent.value("replay", std::string())).replay, run);

    // Refused or unreachable: the game goes on, nothing alarming is said.
    log_.clear();
    // The log was emptied just before, so the single line expected below can only come from this
    // refused upload.
    db_->failNextSet = "HTTP 400: the record is refused: the run dies before the rope";
    std::string why;
    // Clears the success of the first upload; otherwise the wait below would end before the
    // refusal is answered.
    kept.reset();
    Service().UploadRecord("lvl", run, "Bo", [&](bool ok, const std::string& reason) {
        kept = ok;
        why = reason;
    });
    ASSERT_TRUE(StepUntil([&] { return kept.has_value(); }));
    EXPECT_FALSE(*kept);
    EXPECT_NE(why.find("dies"), std::string::npos);
    ASSERT_EQ(log_.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this says that the
    // line does not begin with "error:".
    EXPECT_EQ(log_[0].rfind("error:", 0), std::string::npos) << log_[0];
    // A count goes through the same write hook as a record. The expected value is false and not
    // empty: the service must answer the caller even when the write fails.
    db_->failNextSet = "connection refused";
    EXPECT_EQ(Count("lvl", game::MyOnlineDb::LevelCount::Clear), false);
}

}  // namespace
