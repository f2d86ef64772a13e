#include <gtest/gtest.h>

#include <string>

#include "game/content/normal/NumberedLevels.h"
#include "game/solver/LevelSolver.h"
#include "tests/game/solver/GameReplay.h"

namespace {

/// Every numbered level is proven winnable with all its stars: the solver finds a run on its own (within
/// a tick budget far below what a search that had lost its way would use), and the run it returns wins
/// the level with all three stars on the real game through the input queue, as two thumbs would play it.
/// The recorded traces are replayed apart (LevelTracesTest.cpp).
class NumberedLevelSolve : public ::testing::TestWithParam<int> {};

TEST_P(NumberedLevelSolve, TheSolverWinsItWithAllItsStars) {
    game::solver::SolveRequest request;
    request.level = game::solver::LevelSource::Numbered(GetParam());
    request.requiredStars = game::solver::kAllStars;
    request.budgetTicks = 1'000'000;
    request.budgetMs = 600'000.0;  // the tick budget decides; wall time differs from build to build
    const game::solver::SolveResult result = game::solver::SolveLevel(request);
    ASSERT_TRUE(result.found) << result.message << " (" << game::solver::SolveStopName(result.stop) << ")";
    EXPECT_EQ(result.stars, 3);
    EXPECT_EQ(result.starsInLevel, 3);
    EXPECT_TRUE(game::solver::IsThumbPlayable(result.input));

    const solvertest::ReplayOutcome replay = solvertest::ReplayNumbered(GetParam(), result.input);
    ASSERT_TRUE(replay.started);
    EXPECT_TRUE(replay.touchedWinRope);
    EXPECT_TRUE(replay.winReported);
    EXPECT_EQ(replay.stars, 3);
}

INSTANTIATE_TEST_SUITE_P(NumberedLevels, NumberedLevelSolve, ::testing::Range(1, game::NumberedLevels().NLevels() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
