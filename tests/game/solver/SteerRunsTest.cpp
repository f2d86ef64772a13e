/*
 * Checks steering input kept as runs, each a held state and a number of ticks. One test builds and
 * cuts run lists, one judges whether two thumbs could play them, and one turns a list into button
 * events.
 */
#include <gtest/gtest.h>

#include "game/solver/SteerRuns.h"

namespace {

using game::SteerState;
using game::solver::SteerRun;
using game::solver::SteerRuns;

constexpr SteerState N = SteerState::None;
constexpr SteerState L = SteerState::Left;
constexpr SteerState R = SteerState::Right;
constexpr SteerState B = SteerState::Both;

TEST(SteerRuns, RunsMergeWhenTheyHoldTheSameAndCutAtAnyTick) {
    SteerRuns runs;
    game::solver::AppendSteer(runs, N, 3);
    game::solver::AppendSteer(runs, N);
    game::solver::AppendSteer(runs, L, 0);  // nothing
    game::solver::AppendSteer(runs, L, 5);
    // The left run crosses the seam between the two lists: 5 + 2 ticks join into 7, so the total
    // is 4 + 7 + 4 = 15.
    game::solver::AppendRuns(runs, {{L, 2}, {R, 4}});
    EXPECT_EQ(runs, (SteerRuns{{N, 4}, {L, 7}, {R, 4}}));
    EXPECT_EQ(game::solver::TotalTicks(runs), 15);
    EXPECT_EQ(game::solver::FirstTicks(runs, 6), (SteerRuns{{N, 4}, {L, 2}}));
    EXPECT_EQ(game::solver::FirstTicks(runs, 0), SteerRuns{});
    EXPECT_EQ(game::solver::FirstTicks(runs, 99), runs);
}

TEST(SteerRuns, OnlyWhatTwoThumbsCanDoIsPlayable) {
    struct Case {
        const char* what;
        SteerRuns runs;
        bool playable;
    };
    // Each thumb is judged apart: {B, 4}, {L, 4} holds the left for 8 ticks and the right for 4,
    // while {B, 2}, {L, 6} lifts the right after 2. A press still down at the end has no early
    // lift to fail on.
    const Case cases[] = {
        {"nothing held", {{N, 100}}, true},
        {"a press held four ticks", {{N, 2}, {L, 4}, {N, 9}}, true},
        {"a press held three ticks", {{N, 2}, {L, 3}, {N, 9}}, false},
        {"a short press at the very end", {{N, 2}, {R, 2}}, true},
        {"pressed again two ticks after the lift", {{L, 4}, {N, 2}, {L, 4}}, true},
        {"pressed again the tick after the lift", {{L, 4}, {N, 1}, {L, 4}}, false},
        {"one thumb lifts as the other lands", {{L, 4}, {R, 4}, {L, 4}}, true},
        {"both held, then one let go at once", {{B, 4}, {L, 4}}, true},
        {"both pressed, the right let go too soon", {{B, 2}, {L, 6}}, false},
        {"an empty run", {{N, 3}, {L, 0}, {N, 3}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(game::solver::IsThumbPlayable(c.runs), c.playable) << c.what;
}

TEST(SteerRuns, TraceEventsLiftBeforeTheyPressInOneFrame) {
    // Frames count from 1: ten idle ticks put the first press on frame 11, and five left ticks put
    // its lift on 16. The closing run gives two presses and no lifts.
    const SteerRuns runs{{N, 10}, {L, 5}, {R, 6}, {N, 3}, {B, 4}};
    const std::vector<game::TraceEvent> events = game::solver::ToTraceEvents(runs);
    const std::vector<std::tuple<int, std::string, bool>> expected{
        {11, "left", true},   {16, "left", false}, {16, "right", true},
        {22, "right", false}, {25, "left", true},  {25, "right", true},
    };
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, std::get<0>(expected[i])) << i;
        EXPECT_EQ(events[i].button, std::get<1>(expected[i])) << i;
        EXPECT_EQ(events[i].down, std::get<2>(expected[i])) << i;
    }
}

}  // namespace
