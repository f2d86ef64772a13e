#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/data/Levels.h"
#include "game/normal/NormalModeController.h"
#include "game/solver/LevelSolver.h"
#include "tests/game/levels/LevelRun.h"
#include "tests/game/solver/GameReplay.h"

namespace {

/// What a player's game on the main thread did with a level's recorded trace.
struct TracePlay {
    bool started = false;
    bool won = false;
    int stars = 0;
};

TracePlay PlayRecordedTrace(int level) {
    TracePlay out;
    const game::LevelTrace* trace = game::TraceOfLevel(level);
    if (trace == nullptr) return out;
    levels::OwnGame game;
    levels::LevelRun run(game.engine, level);
    out.started = run.Started();
    if (!out.started) return out;
    run.Replay(*trace);
    out.won = run.TouchedWinRope() && run.WinReported();
    out.stars = run.StarsTaken();
    return out;
}

// The editor's Verify runs the solver's own game on a worker thread while the player's game goes on: each
// game keeps its scene services, its random generator and its selected level to its thread, so neither
// plays the other's level nor sees the other's objects. Run under ThreadSanitizer in CI.
TEST(TwoGames, TheSolverOnAWorkerThreadAndAPlayerOnTheMainThreadBothGetTheirOwnLevelRight) {
    constexpr int kSolved = 1;
    constexpr int kPlayed = 2;
    game::NormalModeController::SelectedLvl = 0;

    game::solver::SolveResult solved;
    std::atomic<bool> solving{true};
    std::thread worker([&] {
        game::solver::SolveRequest request;
        request.level = game::solver::LevelSource::Numbered(kSolved);
        request.requiredStars = game::solver::kAllStars;
        request.budgetTicks = 1'000'000;
        request.budgetMs = 600'000.0;  // the tick budget decides: a sanitizer build is many times slower
        solved = game::solver::SolveLevel(request);
        solving = false;
    });
    // Played again and again while the search runs, so the two games overlap whatever the speed of either.
    std::vector<TracePlay> plays;
    do {
        plays.push_back(PlayRecordedTrace(kPlayed));
    } while ((solving.load() || plays.size() < 2) && plays.size() < 20);
    worker.join();

    for (const TracePlay& play : plays) {
        ASSERT_TRUE(play.started);
        EXPECT_TRUE(play.won);
        EXPECT_EQ(play.stars, game::TraceOfLevel(kPlayed)->stars);
    }
    ASSERT_TRUE(solved.found) << solved.message;
    EXPECT_EQ(solved.stars, 3);
    // The run found is a run of the level asked for: it wins that level on a fresh game.
    const solvertest::ReplayOutcome replay = solvertest::ReplayNumbered(kSolved, solved.input);
    EXPECT_TRUE(replay.touchedWinRope);
    EXPECT_EQ(replay.stars, 3);
    EXPECT_EQ(game::NormalModeController::SelectedLvl, 0);  // the worker's selection stayed on its thread
}

}  // namespace
