#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/Levels.h"

namespace levels {

/// One leg of a plan: what the steering bot aims at from one bounce to the next. Objects are
/// named by their index among the objects of their tag (in scene order) at the leg's start,
/// which is the same in every run of the same plan, the game being deterministic.
struct Leg {
    int delay = 0;        ///< frames to hold still over the leg's start before steering away
    int star = -1;        ///< a star to fly through first, or -1
    int target = -1;      ///< the "bounce" object to land on, or -1 for the win rope
    float offset = 0.0f;  ///< aim this far beside the target's middle

    [[nodiscard]] std::string Describe() const;
};

/// Something of the level at the start of a leg.
struct Thing {
    int index = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool moving = false;  ///< carried by a rope (its parent is not the level)
};

/// The level as the body finds it at the start of a leg.
struct Snapshot {
    int frame = 0;
    float bodyX = 0.0f;
    int base = -1;       ///< the "bounce" object last bounced on, -1 before the first bounce
    float baseY = 0.0f;  ///< its height then (the start block's before the first bounce)
    int starsTaken = 0;
    int starMask = 0;  ///< which of the level's stars are taken, by their order at the start
    std::vector<Thing> bounces;
    std::vector<Thing> stars;   ///< the stars still there
    std::optional<Thing> rope;  ///< the win rope
};

/// How a plan ended.
struct PlanResult {
    bool started = false;
    bool died = false;
    bool won = false;
    bool starMissed = false;  ///< a leg that aimed at a star did not take one
    int starsTaken = 0;
    int reportFrame = 0;       ///< the frame in which a win was reported
    std::vector<int> legEnds;  ///< the frame each finished leg ended in
    Snapshot end;              ///< the level at the end of the last leg
    std::vector<game::TraceEvent> events;
};

/// Runs a plan with the steering bot on a fresh game, from the level's start.
[[nodiscard]] PlanResult RunPlan(int level, const std::vector<Leg>& plan);

/// Searches plans leg by leg (depth first, replaying the plan so far for every candidate leg)
/// until one takes every star and wins; empty when none is found within `maxRuns` runs.
[[nodiscard]] std::optional<game::LevelTrace> SearchWinningTrace(int level, int maxRuns, std::string* log);

}  // namespace levels
