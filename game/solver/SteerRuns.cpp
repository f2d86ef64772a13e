/*
 * Builds, cuts, checks and translates run-length coded button input. AppendRuns and FirstTicks add
 * their ticks through AppendSteer, which skips empty runs and merges equal neighbours, so joining
 * or cutting inputs keeps them in coded form. The playability check and the trace conversion
 * instead walk the runs in order, carrying what is held from one run to the next.
 */
#include "game/solver/SteerRuns.h"

#include <algorithm>

#include "game/gameplay/SteeringBot.h"

namespace game::solver {

void AppendSteer(SteerRuns& runs, SteerState state, int ticks) {
    if (ticks <= 0) return;
    if (!runs.empty() && runs.back().state == state) {
        runs.back().ticks += ticks;
    } else {
        runs.push_back({state, ticks});
    }
}

void AppendRuns(SteerRuns& runs, const SteerRuns& more) {
    for (const SteerRun& run : more) AppendSteer(runs, run.state, run.ticks);
}

int TotalTicks(const SteerRuns& runs) {
    int total = 0;
    for (const SteerRun& run : runs) total += run.ticks;
    return total;
}

SteerRuns FirstTicks(const SteerRuns& runs, int ticks) {
    SteerRuns out;
    for (const SteerRun& run : runs) {
        if (ticks <= 0) break;
        AppendSteer(out, run.state, std::min(run.ticks, ticks));
        // Subtracts the whole run even when it was cut, which ends the loop: asking 14 ticks of
        // runs of 10 and 8 takes 10, then 4, and leaves -4.
        ticks -= run.ticks;
    }
    return out;
}

namespace {

/// Checks one button's presses: `holds` tells whether a state holds it.
bool ButtonPlayable(const SteerRuns& runs, bool (*holds)(SteerState)) {
    int held = 0;      // ticks of the current press, 0 while up
    int up = 1 << 20;  // ticks since the last lift
    bool everPressed = false;
    for (const SteerRun& run : runs) {
        if (run.ticks <= 0) return false;
        if (holds(run.state)) {
            if (held == 0 && everPressed && up < SteeringBot::kMinRepressFrames) return false;
            // One press can span several runs: Left followed by Both is a single press of the left
            // button.
            held += run.ticks;
            everPressed = true;
        } else {
            if (held > 0 && held < SteeringBot::kMinHoldFrames) return false;
            if (held > 0) up = 0;
            held = 0;
            // Adds up across runs too, since a run holding just the other button counts as up.
            up += run.ticks;
        }
    }
    return true;
}

}  // namespace

bool IsThumbPlayable(const SteerRuns& runs) {
    return ButtonPlayable(runs, HoldsLeft) && ButtonPlayable(runs, HoldsRight);
}

std::vector<TraceEvent> ToTraceEvents(const SteerRuns& runs) {
    std::vector<TraceEvent> events;
    SteerState held = SteerState::None;
    int frame = 1;
    for (const SteerRun& run : runs) {
        // A lift before a press in the same frame, as two thumbs switching buttons would do it.
        if (HoldsLeft(held) && !HoldsLeft(run.state)) events.push_back({frame, "left", false});
        if (HoldsRight(held) && !HoldsRight(run.state)) events.push_back({frame, "right", false});
        if (!HoldsLeft(held) && HoldsLeft(run.state)) events.push_back({frame, "left", true});
        if (!HoldsRight(held) && HoldsRight(run.state)) events.push_back({frame, "right", true});
        held = run.state;
        // Left for 10 ticks, then None, gives a press at frame 1 and a lift at frame 11.
        frame += run.ticks;
    }
    return events;
}

}  // namespace game::solver
