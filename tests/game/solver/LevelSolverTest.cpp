/*
 * Builds small levels from block lists, has SolveLevel search them, and judges each result by its
 * stop reason, counters and input. A run found for a hand-made level is also replayed on a game
 * booted as a player's, and both must agree on stars and on the winning tick. Other tests cover
 * refusals, a search that runs dry, budgets, cancelling and a solve on a worker thread. The last
 * one sets static mode fields that outlive a test, so it puts neutral values back at its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "game/content/normal/NumberedLevels.h"
#include "game/editor/PreviewModeController.h"
#include "game/flow/GameModeController.h"
#include "game/normal/NormalModeController.h"
#include "game/online/MyOnlineDb.h"
#include "game/solver/LevelPlay.h"
#include "game/solver/LevelSolver.h"
#include "tests/game/solver/GameReplay.h"

namespace {

using game::BuildingBlockId;
using game::solver::SolveRequest;
using game::solver::SolveResult;
using game::solver::SolveStop;

struct Block {
    BuildingBlockId id;
    float x;
    float y;
};

// Keeps the blocks in the order given and leaves the fields not set here at their defaults. For
// example {A, 2.5f, 2.8f} becomes a list entry with id A at position (2.5, 2.8).
game::CustomLevelDataItem MakeLevel(const char* name, std::initializer_list<Block> blocks) {
    game::CustomLevelDataItem level;
    level.name = name;
    level.author = "Maker";
    for (const Block& b : blocks) level.listBlocks.push_back({b.id, {b.x, b.y}});
    return level;
}

// With stars 0 any win will do; kAllStars asks for all the level holds. Tests that need a tighter
// budget change the returned request.
SolveRequest RequestFor(const game::CustomLevelDataItem& level, int stars) {
    SolveRequest request;
    request.level = game::solver::LevelSource::Custom(level);
    request.requiredStars = stars;
    request.budgetMs = 120'000.0;  // the tick budget ends a search that goes wrong long before this
    request.budgetTicks = 3'000'000;
    return request;
}

constexpr BuildingBlockId A = BuildingBlockId::BounceBlockAzure;
constexpr BuildingBlockId G = BuildingBlockId::BounceBlockGreen;
constexpr BuildingBlockId Spikes = BuildingBlockId::DestroyBlockRect;
constexpr BuildingBlockId Fall = BuildingBlockId::FallBlock;
constexpr BuildingBlockId Rope = BuildingBlockId::RopeLineBounce;
constexpr BuildingBlockId MineLift = BuildingBlockId::RopeLineDestroyV;
constexpr BuildingBlockId Wheel = BuildingBlockId::RopeCircleBounce_1;
constexpr BuildingBlockId Turret = BuildingBlockId::Turret;
constexpr BuildingBlockId Star = BuildingBlockId::Star;
constexpr BuildingBlockId Win = BuildingBlockId::RopeWin;

// A level with its goal. A goal of 0 asks only for the win.
struct HandMade {
    game::CustomLevelDataItem level;
    int stars;  // the goal: the fewest stars the run must take
};

/// Small levels, one idea each; the solver wins each, and what it finds wins on the real game too.
std::vector<HandMade> HandMadeLevels() {
    // A marker rather than a count: the test compares with the level's TotalStars() when it meets
    // this value. The last level asks for 2 of its 3 stars, which covers a partial goal as well.
    const int all = game::solver::kAllStars;
    return {
        {MakeLevel("stack", {{A, 0, 0}, {A, 0, 3}, {A, 0, 6}, {Win, 0, 9}}), 0},
        {MakeLevel("zigzag", {{A, 0, 0}, {A, 2.5f, 2.8f}, {A, -2.5f, 5.6f}, {A, 2.5f, 8.4f}, {Win, -1, 11}}), 0},
        {MakeLevel("green hops", {{G, 0, 0}, {G, -2.5f, 3}, {G, 2.5f, 6}, {Win, 0, 9}}), 0},
        {MakeLevel(
             "spikes in the way",
             {{A, 0, 0}, {Spikes, 0, 2.8f}, {A, 2.6f, 2.8f}, {Spikes, -1.2f, 5.6f}, {A, -2.6f, 5.6f}, {Win, 0, 8.4f}}),
         0},
        {MakeLevel("crumbling steps", {{A, 0, 0}, {Fall, -2, 2.8f}, {Fall, 0, 5.6f}, {Fall, 2, 8.4f}, {Win, 0, 11.2f}}),
         0},
        {MakeLevel("ropes only", {{A, 0, 0}, {Rope, 0, 3}, {Rope, 0, 6}, {Win, 0, 9}}), 0},
        {MakeLevel("wheel", {{A, 0, 0}, {Wheel, 0, 4}, {Win, 0, 8}}), 0},
        {MakeLevel("mine lift", {{A, 0, 0}, {MineLift, 0, 3.5f}, {A, -2, 2.5f}, {A, 2, 5}, {Win, 0, 8}}), 0},
        {MakeLevel("turret", {{A, 0, 0}, {Turret, -3.4f, 4.5f}, {A, 1.5f, 3}, {A, -1.5f, 6}, {Win, 0, 9}}), 0},
        {MakeLevel("stars aside", {{A, 0, 0},
                                   {Star, -1.8f, 3.6f},
                                   {A, 0, 3},
                                   {Star, 1.8f, 6.6f},
                                   {A, 0, 6},
                                   {Star, 2, 8.6f},
                                   {Win, 0, 9.6f}}),
         all},
        {MakeLevel("stars on a zigzag", {{A, 0, 0},
                                         {Star, 1.2f, 3.6f},
                                         {A, 2.5f, 2.8f},
                                         {Star, -1.2f, 6.2f},
                                         {A, -2.5f, 5.6f},
                                         {Star, 0, 9},
                                         {A, 2.5f, 8.4f},
                                         {Win, -1, 11.4f}}),
         all},
        {MakeLevel("stars by the ropes", {{A, 0, 0},
                                          {Rope, 0, 3},
                                          {Star, 1.5f, 4.5f},
                                          {Rope, 0, 6},
                                          {Star, -1.5f, 7.5f},
                                          {A, 0, 9},
                                          {Star, 0, 10.5f},
                                          {Win, 0, 12}}),
         2},
    };
}

TEST(LevelSolver, WinsEveryHandMadeLevelWithARunThatWinsOnTheRealGame) {
    for (const HandMade& c : HandMadeLevels()) {
        // The levels share the same assertion lines, so the name in the trace is what tells which
        // one failed.
        SCOPED_TRACE(c.level.name);
        const SolveResult result = game::solver::SolveLevel(RequestFor(c.level, c.stars));
        // A failed ASSERT leaves the whole test, so the levels after this one are not tried.
        ASSERT_TRUE(result.found) << result.message;
        EXPECT_EQ(result.stop, SolveStop::Found);
        // The goal is a floor: where 2 stars are asked for, a run that takes 3 passes too.
        EXPECT_GE(result.stars, c.stars == game::solver::kAllStars ? c.level.TotalStars() : c.stars);
        EXPECT_EQ(result.starsInLevel, c.level.TotalStars());
        // The tick count must equal the summed length of the input's runs.
        EXPECT_EQ(game::solver::TotalTicks(result.input), result.ticks);
        EXPECT_TRUE(game::solver::IsThumbPlayable(result.input));
        EXPECT_GT(result.distinctStates, 0);
        // The same state can be reached by several routes, so the explored count may exceed the
        // distinct one but never fall below it.
        EXPECT_GE(result.statesExplored, result.distinctStates);

        const solvertest::ReplayOutcome replay = solvertest::ReplayCustom(c.level, result.input);
        ASSERT_TRUE(replay.started);
        EXPECT_TRUE(replay.winReported);
        // The input ends on the very tick that touches the rope, so the replay's winning frame
        // equals the input's length. A replay that drifted by one frame would fail here.
        EXPECT_EQ(replay.winFrame, result.ticks);
        // Equality, not a floor: the replay must take just as many stars as the solver reported.
        EXPECT_EQ(replay.stars, result.stars);
    }
}

TEST(LevelSolver, ALevelWithoutAWinRopeIsRefusedAtOnce) {
    const auto level = MakeLevel("no rope", {{A, 0, 0}, {A, 0, 3}, {A, 0, 6}, {A, 2, 3}, {A, -2, 3}});
    const SolveResult result = game::solver::SolveLevel(RequestFor(level, 0));
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.stop, SolveStop::Unplayable);
    EXPECT_EQ(result.message, "the level has no win rope");
    // Leaves room for counting the start state, but not for a search.
    EXPECT_LE(result.statesExplored, 1);
    EXPECT_TRUE(result.input.empty());
}

// Bouncing between the platforms could go on for ever, so the search can run dry only if states
// seen before are not expanded again. Exhausted, rather than TickBudget, shows that this works.
TEST(LevelSolver, ARopeOutOfReachIsNotFoundOnceTheFewStatesWithinReachAreExplored) {
    // Three platforms side by side, the rope far above every bounce.
    const auto level = MakeLevel("out of reach", {{A, 0, 0}, {A, 2, 0}, {A, -2, 0}, {Win, 0, 10}});
    const SolveResult result = game::solver::SolveLevel(RequestFor(level, 0));
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.stop, SolveStop::Exhausted);
    EXPECT_LE(result.distinctStates, 40);
    // The request allows 3,000,000 ticks, so this cap is one fifteenth of it.
    EXPECT_LE(result.ticksSimulated, 200'000);  // a small share of the budget
    EXPECT_TRUE(result.input.empty());
    EXPECT_EQ(result.ticks, 0);
}

// Levels count from 1, so NLevels() + 1 is the first number past the end. If it were clamped or
// wrapped round, the caller would get a run for a different level.
TEST(LevelSolver, ALevelNumberBeyondTheCatalogueIsRefusedNotPlayedAsAnother) {
    SolveRequest request;
    request.level = game::solver::LevelSource::Numbered(game::NumberedLevels().NLevels() + 1);
    const SolveResult result = game::solver::SolveLevel(request);
    EXPECT_EQ(result.stop, SolveStop::Unplayable);
    EXPECT_NE(result.message.find("there is no level"), std::string::npos) << result.message;
}

TEST(LevelSolver, AskingForMoreStarsThanTheLevelHoldsIsRefused) {
    const auto level = MakeLevel("one star", {{A, 0, 0}, {Star, 0, 2}, {A, 0, 3}, {Win, 0, 6}});
    // The level has one star and three are asked for. The goal cannot be met by any run, so the
    // answer is Unplayable instead of a search, and the message gives both counts.
    const SolveResult result = game::solver::SolveLevel(RequestFor(level, 3));
    EXPECT_EQ(result.stop, SolveStop::Unplayable);
    EXPECT_EQ(result.message, "the level holds 1 star, fewer than the 3 asked for");
}

TEST(LevelSolver, BudgetsCancelAndProgressEndTheSearchAsAsked) {
    // No run can win this level, so a search on it cannot end as Found before the limit under test
    // is met.
    const auto level = MakeLevel("out of reach", {{A, 0, 0}, {A, 2, 0}, {A, -2, 0}, {Win, 0, 10}});
    {
        SolveRequest request = RequestFor(level, 0);
        request.budgetTicks = 2000;
        const SolveResult result = game::solver::SolveLevel(request);
        EXPECT_EQ(result.stop, SolveStop::TickBudget);
        EXPECT_FALSE(result.found);
        // The budget is not checked on every tick, so a leg already begun may carry the count past
        // 2000; the test accepts anything below 5000.
        EXPECT_LT(result.ticksSimulated, 2000 + 3000);  // the leg under way, at the most
    }
    {
        SolveRequest request = RequestFor(level, 0);
        // A budget of zero is spent before the search begins, which gives the same stop on a fast
        // or a slow machine.
        request.budgetMs = 0.0;
        EXPECT_EQ(game::solver::SolveLevel(request).stop, SolveStop::TimeBudget);
    }
    {
        // Cancelled from the progress callback, as another thread would: the search stops at its next step.
        std::atomic<bool> cancel{false};
        std::vector<game::solver::SolveProgress> reports;
        game::solver::SolveControl control;
        control.cancel = &cancel;
        // With no interval to wait out, reports do not depend on wall time, and the callback sees
        // the count soon after it changes.
        control.progressIntervalMs = 0.0;
        control.progress = [&](const game::solver::SolveProgress& p) {
            reports.push_back(p);
            // Once a report shows 5 states the flag is set, and at most one more state may be
            // explored, hence the limit of 6 below.
            if (p.statesExplored >= 5) cancel = true;
        };
        const SolveResult result = game::solver::SolveLevel(RequestFor(level, 0), control);
        EXPECT_EQ(result.stop, SolveStop::Cancelled);
        // An ASSERT, because back() below needs a report to exist and the loop needs two to
        // compare a pair.
        ASSERT_GE(reports.size(), 2u);
        EXPECT_LE(result.statesExplored, 6);
        // Both counters are running totals, so they may stand still between reports but never go
        // back.
        for (size_t i = 1; i < reports.size(); ++i) {
            EXPECT_GE(reports[i].statesExplored, reports[i - 1].statesExplored);
            EXPECT_GE(reports[i].ticksSimulated, reports[i - 1].ticksSimulated);
        }
        EXPECT_EQ(reports.back().statesExplored, result.statesExplored);  // the last report is the end
        EXPECT_GE(reports.back().budgetUsed, 0.0);
        EXPECT_LE(reports.back().budgetUsed, 1.0);
    }
}

TEST(LevelSolver, RunsOnAWorkerThreadReportingToAndStoppedByAnother) {
    // As the editor will run it: on a thread of its own, the progress read and the cancel set from the
    // main thread (two games at once are in tests/game/threads).
    const auto level = MakeLevel("out of reach", {{A, 0, 0}, {A, 2, 0}, {A, -2, 0}, {Win, 0, 10}});
    std::atomic<bool> cancel{false};
    std::atomic<int64_t> states{0};
    game::solver::SolveControl control;
    control.cancel = &cancel;
    control.progressIntervalMs = 0.0;
    control.progress = [&](const game::solver::SolveProgress& p) { states = p.statesExplored; };
    // Not atomic: the worker alone writes it, and this thread reads it only after join(), which
    // makes the write visible.
    SolveResult result;
    // Lets the waiting loop end if the search stops before it has reported three states; without
    // it the loop would spin for ever.
    std::atomic<bool> finished{false};
    // The lambda uses level, control and result by reference, so the thread must be joined before
    // they go out of scope. No ASSERT may stand between here and join(), since destroying a
    // joinable std::thread ends the program.
    std::thread worker([&] {
        result = game::solver::SolveLevel(RequestFor(level, 0), control);
        finished = true;
    });
    while (states.load() < 3 && !finished.load()) std::this_thread::yield();
    cancel = true;
    worker.join();
    EXPECT_EQ(result.stop, SolveStop::Cancelled);
    EXPECT_GE(result.statesExplored, 3);
    // The closing report is made after the cancel is seen, so the last value stored equals the
    // final count.
    EXPECT_EQ(states.load(), result.statesExplored);
}

TEST(LevelSolver, ItsGamesRunWithoutTheLevelSharingService) {
    // A play needs no database: none is opened (nor seeded with sample levels) for each of the many plays.
    game::solver::LevelPlay play(game::solver::LevelSource::Numbered(1));
    ASSERT_TRUE(play.Started()) << play.Error();
    EXPECT_EQ(play.GetEngine().FindComponent<game::MyOnlineDb>(), nullptr);
}

TEST(LevelSolver, SolvingLeavesTheCallersLevelAndTheGamesModesAsTheyWere) {
    // The request below asks for one star, so the winning run has to collect it, and a solver
    // playing the caller's own level would show in collectedStars.
    auto level = MakeLevel("stack", {{A, 0, 0}, {Star, 0, 2}, {A, 0, 3}, {A, 0, 6}, {Win, 0, 9}});
    level.collectedStars = 0;
    // These values differ from the neutral ones put back at the end, so a solve that reset the
    // fields instead of leaving them alone would be noticed.
    game::NormalModeController::SelectedLvl = 7;
    game::GameModeController::CurrentMode = game::GameMode::Endless;
    game::GameModeController::CurrentNavMode = game::NavGameMode::Endless;
    game::PreviewModeController::LevelData.reset();
    game::PreviewModeController::NPlays = 2;

    const SolveResult result = game::solver::SolveLevel(RequestFor(level, 1));
    ASSERT_TRUE(result.found) << result.message;
    EXPECT_EQ(level.collectedStars, 0);  // the solver played a copy
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 7);
    EXPECT_EQ(game::GameModeController::CurrentMode, game::GameMode::Endless);
    EXPECT_EQ(game::GameModeController::CurrentNavMode, game::NavGameMode::Endless);
    EXPECT_EQ(game::PreviewModeController::LevelData, nullptr);
    EXPECT_EQ(game::PreviewModeController::NPlays, 2);
    // Statics keep their values for later tests in the same process. LevelData is already null and
    // needs no reset.
    game::NormalModeController::SelectedLvl = 0;
    game::GameModeController::CurrentMode = game::GameMode::Normal;
    game::GameModeController::CurrentNavMode = game::NavGameMode::None;
    game::PreviewModeController::NPlays = 0;
}

}  // namespace
