#pragma once

#include "game/gameplay/SteerState.h"
#include "game/solver/SteerRuns.h"

namespace game {
class MyPlayer;
}

namespace game::solver {

/// Decides, tick by tick, what the steering buttons hold so the body heads for a wanted x and comes to
/// rest near it, working the buttons as two thumbs can: every press is held at least
/// SteeringBot::kMinHoldFrames ticks and a button is not pressed again sooner than
/// SteeringBot::kMinRepressFrames ticks after its lift. It holds one button at a time and reads only
/// the body's own motion, so the same game gives the same decisions.
class Steerer {
public:
    /// Carries on where an input ends: what it holds, for how long, and when each button was lifted.
    explicit Steerer(const SteerRuns& sofar);

    /// What to hold in the next tick to head for `targetX` (world units); counts that tick.
    [[nodiscard]] SteerState Next(const MyPlayer& body, float targetX, float dt);

    /// How close to the target counts as there (world units).
    void SetTolerance(float tolerance) { tolerance_ = tolerance; }

private:
    [[nodiscard]] int Decide(const MyPlayer& body, float targetX, float dt) const;
    /// Holds `want` (-1 left, 0 none, +1 right) where the thumbs allow it, and counts the tick.
    SteerState Take(int want);

    int held_ = 0;                       // -1 left, +1 right, 0 none
    int heldFor_ = 0;                    // ticks the held button has been held
    int upFor_[2] = {1 << 20, 1 << 20};  // ticks since the left (0) and the right (1) button was lifted
    float tolerance_ = 0.05f;
};

}  // namespace game::solver
