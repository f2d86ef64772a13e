#pragma once

#include <vector>

#include "game/data/TraceEvent.h"
#include "game/gameplay/SteerState.h"

namespace game::solver {

/// A stretch of ticks in which the steering buttons hold one state.
struct SteerRun {
    SteerState state = SteerState::None;
    int ticks = 0;

    bool operator==(const SteerRun&) const = default;
};

/// The whole input of a play: what the buttons hold in every tick from the first one in play,
/// run-length coded. Neighbouring runs always differ in state and no run is empty.
using SteerRuns = std::vector<SteerRun>;

/// Adds `ticks` ticks of `state` at the end (merged into the last run when it holds the same).
void AppendSteer(SteerRuns& runs, SteerState state, int ticks = 1);
/// Adds another input at the end.
void AppendRuns(SteerRuns& runs, const SteerRuns& more);
/// The number of ticks the input covers.
[[nodiscard]] int TotalTicks(const SteerRuns& runs);
/// The first `ticks` ticks of an input.
[[nodiscard]] SteerRuns FirstTicks(const SteerRuns& runs, int ticks);

/// Whether two thumbs can play it, one on each button: every press of a button is held at least
/// SteeringBot::kMinHoldFrames ticks (a press still held when the input ends counts as long enough) and
/// a button is not pressed again sooner than SteeringBot::kMinRepressFrames ticks after its lift.
[[nodiscard]] bool IsThumbPlayable(const SteerRuns& runs);

/// The presses and lifts of the input as the events of a level trace (the first tick is frame 1,
/// each event queued just before the tick it names); a button still held at the end is not lifted.
[[nodiscard]] std::vector<TraceEvent> ToTraceEvents(const SteerRuns& runs);

}  // namespace game::solver
