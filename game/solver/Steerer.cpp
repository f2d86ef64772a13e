#include "game/solver/Steerer.h"

#include <algorithm>

#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/SteeringBot.h"

namespace game::solver {

namespace {

[[nodiscard]] int Side(int dir) {
    return dir < 0 ? 0 : 1;
}

}  // namespace

Steerer::Steerer(const SteerRuns& sofar) {
    // Replays the thumbs' state over the input; an input of Both (not made here) counts per button.
    int heldFor[2] = {0, 0};
    for (const SteerRun& run : sofar) {
        const bool holds[2] = {HoldsLeft(run.state), HoldsRight(run.state)};
        for (int b = 0; b < 2; ++b) {
            if (holds[b]) {
                heldFor[b] += run.ticks;
            } else {
                if (heldFor[b] > 0) upFor_[b] = 0;
                heldFor[b] = 0;
                upFor_[b] = std::min(upFor_[b] + run.ticks, 1 << 20);
            }
        }
    }
    if (heldFor[1] > 0) {
        held_ = 1;
        heldFor_ = heldFor[1];
    } else if (heldFor[0] > 0) {
        held_ = -1;
        heldFor_ = heldFor[0];
    }
}

int Steerer::Decide(const MyPlayer& body, float targetX, float dt) const {
    // A press reaches the body in its own tick (the buttons update before it), so the body moves the
    // way of the held button unless a slide the other way is not yet undone.
    const int moving = body.HVel() > 0.0f ? (body.HDir().x > 0.0f ? 1 : (body.HDir().x < 0.0f ? -1 : 0)) : 0;
    return SteerChoice(body, targetX, moving == held_ ? held_ : 0, tolerance_, dt);
}

SteerState Steerer::Take(int want) {
    if (held_ != 0 && want != held_ && heldFor_ < SteeringBot::kMinHoldFrames) want = held_;
    if (want != 0 && want != held_ && upFor_[Side(want)] < SteeringBot::kMinRepressFrames) want = 0;
    if (want != held_) {
        if (held_ != 0) upFor_[Side(held_)] = 0;
        held_ = want;
        heldFor_ = 0;
    }
    if (held_ != 0) ++heldFor_;
    for (int b = 0; b < 2; ++b) {
        if (held_ == 0 || Side(held_) != b) upFor_[b] = std::min(upFor_[b] + 1, 1 << 20);
    }
    return held_ < 0 ? SteerState::Left : (held_ > 0 ? SteerState::Right : SteerState::None);
}

SteerState Steerer::Next(const MyPlayer& body, float targetX, float dt) {
    return Take(Decide(body, targetX, dt));
}

}  // namespace game::solver
