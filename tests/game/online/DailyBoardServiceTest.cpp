// The sharing service's side of the daily board: what a run's upload sends, what it makes of a board read back
// whatever the server sends, and that a failure changes nothing of the game.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/gameplay/Replay.h"
#include "tests/game/online/OnlineFixture.h"

namespace {

using namespace onlinetest;
using View = game::MyOnlineDb::DailyBoardView;

class DailyBoardService : public OnlineFixture {
protected:
    // Turns the callback answer into a return value by stepping the engine until the callback has
    // run. A separate done flag is needed because a failed fetch also answers, with an empty
    // optional, so got alone cannot tell "failed" from "no answer yet".
    std::optional<View> Fetch(const std::string& date, int distance) {
        bool done = false;
        std::optional<View> got;
        Service().FetchDailyBoard(date, distance, [&](std::optional<View> board) {
            got = std::move(board);
            done = true;
        });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return got;
    }
};

TEST_F(DailyBoardService, TheBoardIsReadSafelyWhateverTheServerSends) {
    StartOnline();
    ASSERT_TRUE(Service().KeepsDailyBoard());
    Json many = Json::array();
    // Distances run from 100 down to 71. The thirty places are used after the table, to overfill a
    // board.
    for (int i = 0; i < 30; ++i) many.push_back({{"holder", "P"}, {"distance", 100 - i}});
    const struct {
        const char* name;
        const char* answer;
        int count, rank;
        std::vector<std::pair<std::string, int>> entries;
    } cases[] = {
        {"a board",
         R"({"count":3,"rank":2,"entries":[{"holder":"Ann","distance":50},{"holder":"Bo<b>","distance":40}]})",
         3,
         2,
         {{"Ann", 50}, {"Bo\u2039b\u203A", 40}}},
        {"malformed places are left out",
         R"({"count":"many","entries":[{"holder":7,"distance":5},"x",{"holder":"Cy","distance":3}]})",
         0,
         0,
         {{"Cy", 3}}},
        {"no list", R"({"count":4,"entries":"none"})", 4, 0, {}},
        {"nothing", "null", 0, 0, {}},
    };
    // Each round overwrites the same node, so nothing of the previous answer is left. A fetch for
    // 40 m reads the node at/40 under the date. A count sent as text and a missing rank both come
    // back as 0, an entry with a numeric holder or no object at all is dropped while its neighbour
    // Cy stays, and angle brackets in a holder come back as single guillemets.
    for (const auto& c : cases) {
        test::Await(db_->Inner().GetReference("daily/2027-01-05/at/40").SetRawJsonValue(c.answer));
        const std::optional<View> board = Fetch("2027-01-05", 40);
        ASSERT_TRUE(board.has_value()) << c.name;
        EXPECT_EQ(board->count, c.count) << c.name;
        EXPECT_EQ(board->rank, c.rank) << c.name;
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& entry : board->entries) entries.emplace_back(entry.holder, entry.distance);
        EXPECT_EQ(entries, c.entries) << c.name;
    }
    // Never more places than the board shows.
    test::Await(db_->Inner().GetReference("daily/2027-01-05").SetRawJsonValue(Json{{"entries", many}}.dump()));
    // With distance 0 the board is read from the date's own node, which is why the long list was
    // written there and not under at/40.
    const std::optional<View> top = Fetch("2027-01-05", 0);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->entries.size(), static_cast<size_t>(game::MyOnlineDb::kDailyBoardPlaces));
    // The hook is used up by the first read that meets it, so the empty answer for the date with a
    // slash is due to that date and not to a second 503.
    db_->failNextGet = "HTTP 503";
    EXPECT_FALSE(Fetch("2027-01-05", 0).has_value());
    EXPECT_FALSE(Fetch("not/a date", 0).has_value());
}

TEST_F(DailyBoardService, ARunGoesUnderItsDateAndAFailureIsOnlyALogLine) {
    StartOnline();
    game::Replay run = game::Replay::FromSteering(game::ReplayIdentity::Daily(20270105), 1,
                                                  std::vector<game::SteerState>(50, game::SteerState::Left));
    std::optional<bool> taken;
    Service().UploadDailyRun("2027-01-05", run, 12, "Bo", [&](bool ok, const std::string&) { taken = ok; });
    ASSERT_TRUE(StepUntil([&] { return taken.has_value(); }));
    EXPECT_TRUE(*taken);
    const Json runs = Node("daily/2027-01-05/runs");
    ASSERT_TRUE(runs.is_object() && runs.size() == 1u) << runs.dump();
    // The run is stored under a key the test does not know, so it is taken as the only child of
    // runs.
    const Json& sent = runs.begin().value();
    EXPECT_EQ(sent.value("distance", 0), 12);
    EXPECT_EQ(sent.value("holder", std::string()), "Bo");
    EXPECT_EQ(game::Replay::FromText(sent.value("replay", std::string())).replay, run);

    log_.clear();
    db_->failNextSet = "HTTP 400: the daily run is refused: the run falls at 9 m, short of the 12 m it claims";
    std::string why;
    // The answer of the first upload is still in taken; without the reset StepUntil would return
    // at once and the old success would be checked.
    taken.reset();
    Service().UploadDailyRun("2027-01-05", run, 12, "Bo", [&](bool ok, const std::string& reason) {
        taken = ok;
        why = reason;
    });
    ASSERT_TRUE(StepUntil([&] { return taken.has_value(); }));
    EXPECT_FALSE(*taken);
    EXPECT_NE(why.find("short of"), std::string::npos);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("error:", 0), std::string::npos) << log_[0];
}

}  // namespace
