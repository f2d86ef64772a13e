#pragma once

#include <vector>

#include "game/solver/LevelPlay.h"

namespace game::solver {

/// One leg of a search: how to steer from where the body is until its next bounce. Objects are named
/// by their index in the play's lists (LevelPlay::Bounces, Stars, WinRopes), which is the same in every
/// play of the level.
struct LegPlan {
    int target = -1;      ///< the bounce object to land on, or -1 to head for the win rope `rope`
    int rope = -1;        ///< the win rope, when target is -1
    int star = -1;        ///< a star to fly through first, or -1
    int delay = 0;        ///< ticks to hold still over the leg's start before steering away
    float offset = 0.0f;  ///< aim this far beside the target's middle
    bool lead = false;    ///< aim where a moving target will be once the body has come down to it
};

/// How a leg ended.
enum class LegEnd { Bounced, Won, Died, TooLong };

/// Steers the play along a leg until the body bounces, wins or dies, or `maxTicks` pass.
LegEnd RunLeg(LevelPlay& play, const LegPlan& plan, int maxTicks);

/// The legs worth trying from where the play stands now, the likeliest first: to the win rope when
/// the goal's stars are taken, through the stars still needed, up to the bounce objects within reach,
/// and back onto the block bounced on. `starsNeeded` is how many more stars the goal wants.
[[nodiscard]] std::vector<LegPlan> PlanLegs(const LevelPlay& play, int starsNeeded);

/// The top of an object's collider (its own height when it has none), world units.
[[nodiscard]] float TopOf(const engine::GameObject& obj);
/// The middle of an object's collider in x (its own x when it has none).
[[nodiscard]] float MiddleXOf(const engine::GameObject& obj);

}  // namespace game::solver
