#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "game/solver/LevelSource.h"
#include "game/solver/SteerRuns.h"

namespace game::solver {

/// Stars a goal asks for when it wants every star of the level.
inline constexpr int kAllStars = -1;

/// What to solve and how much effort it may take.
struct SolveRequest {
    LevelSource level;
    /// The fewest stars a winning run must take: 0 for any win, kAllStars for every star of the level.
    int requiredStars = 0;
    /// Ticks the solver may simulate in all, the boots of its plays included (a tick is 1/60 s of play).
    int64_t budgetTicks = 60'000'000;
    /// Wall time the solver may take, milliseconds.
    double budgetMs = 60'000.0;
};

/// How far a search has got; handed to the progress callback.
struct SolveProgress {
    int64_t statesExplored = 0;  ///< states reached (where each leg of steering tried left a play)
    int64_t ticksSimulated = 0;  ///< ticks run so far
    double elapsedMs = 0.0;
    double budgetUsed = 0.0;  ///< 0 to 1: the larger of the tick and the time budget's used share
    float bestHeight = 0.0f;  ///< 0 to 1: the highest block bounced on, from the start block to the win rope
    int bestStars = 0;        ///< the most stars any state has taken
};

/// What the caller can do while a search runs: stop it, and hear how it goes. The search runs on the
/// calling thread; a worker thread may run it and another thread set `cancel`.
struct SolveControl {
    const std::atomic<bool>* cancel = nullptr;           ///< set to stop the search as soon as it can
    std::function<void(const SolveProgress&)> progress;  ///< called now and then, and once at the end
    double progressIntervalMs = 100.0;                   ///< at least this long between two progress calls
};

/// Why a search ended.
enum class SolveStop {
    Found,       ///< a winning run was found (and replayed to a win)
    Exhausted,   ///< every state the search can reach was explored: no winning run among them
    TickBudget,  ///< the tick budget ran out
    TimeBudget,  ///< the time budget ran out
    Cancelled,   ///< the caller cancelled
    Unplayable,  ///< the level cannot be started, holds no win rope or fewer stars than asked
};

/// The search's answer.
struct SolveResult {
    bool found = false;
    SolveStop stop = SolveStop::Exhausted;
    std::string message;  ///< a sentence for people, e.g. why a level cannot be solved
    /// The winning input from the first tick in play to the tick of the win, when found. This is the
    /// point where it becomes a replay: the level, the start seed (1) and these runs tell the run whole.
    SteerRuns input;
    int ticks = 0;               ///< ticks from the first in play to the one in which the win rope was touched
    int stars = 0;               ///< stars the winning run takes
    int starsInLevel = 0;        ///< stars the level holds
    int64_t statesExplored = 0;  ///< states reached: where each leg of steering tried left a play
    int64_t distinctStates = 0;  ///< of them, those unlike any before, which the search went on from
    int64_t ticksSimulated = 0;  ///< ticks run in all, the replays that branch from a state included
    double milliseconds = 0.0;
};

/// The stop reason's name in the command line's JSON ("found", "exhausted", "tick-budget", ...).
[[nodiscard]] const char* SolveStopName(SolveStop stop);

}  // namespace game::solver
