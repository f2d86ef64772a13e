#pragma once

#include "game/solver/SolveTypes.h"

namespace game::solver {

/// Searches the steering inputs of a level for a winning run on the real game: each state is a play
/// of the level (LevelPlay) standing where a leg of steering left it, just after a bounce. From a state
/// it tries legs (LegPlan: land on a block within reach, through a star the goal still needs, or onto
/// the win rope), best state first: the one with the most stars the goal wants, then the highest
/// block, each try of a state making it a little less attractive, so the search backs up when a climb
/// goes nowhere. States that come out alike (same block, the body's place and speed, stars, fallen
/// blocks and, in levels that move, the time) are explored once.
///
/// Branching from a state replays its input in a fresh play from the level's start, which is exact by
/// construction; the play that made a state is kept for its first try, so a climb that goes well
/// replays nothing. A run found is replayed once more, alone, before it is returned.
///
/// It runs on the calling thread and reports through SolveControl; it is given a budget of ticks and
/// of wall time. The game's scene services are per thread, so a game on another thread (the player's,
/// while the editor verifies a level) may run meanwhile, but no other engine on the calling thread.
[[nodiscard]] SolveResult SolveLevel(const SolveRequest& request, const SolveControl& control = {});

}  // namespace game::solver
