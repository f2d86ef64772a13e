#pragma once

#include "game/data/CustomLevelDataItem.h"
#include "game/solver/SteerRuns.h"

namespace solvertest {

/// How an input played on a game booted as a player's is (the tests' own game, not the solver's play).
struct ReplayOutcome {
    bool started = false;
    bool touchedWinRope = false;
    bool winReported = false;  ///< the level's pass popup opened
    int stars = 0;
    int winFrame = 0;  ///< the frame in which the win rope was touched, 0 when it was not
};

/// Plays the input on numbered level `level`, started as the level list starts it, its presses and
/// lifts going through the input queue one finger per button (levels::LevelRun).
[[nodiscard]] ReplayOutcome ReplayNumbered(int level, const game::solver::SteerRuns& input);
/// The same for a custom level, started as a card of the own list starts it.
[[nodiscard]] ReplayOutcome ReplayCustom(const game::CustomLevelDataItem& level, const game::solver::SteerRuns& input);

}  // namespace solvertest
