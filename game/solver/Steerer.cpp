#include "game/solver/Steerer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/SteeringBot.h"

namespace game::solver {

namespace {

[[nodiscard]] int SignOf(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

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
    const float x = body.transform().Position().x;
    const float v = body.HVel();
    const int moving = v > 0.0f ? SignOf(body.HDir().x) : 0;
    const float dec = body.hDecelerate;
    // Where the body comes to rest if nothing is held from now on.
    const float slide = v <= 0.0f ? 0.0f : (dec > 0.0f ? v * v / (2.0f * dec) + v * dt : 1.0e6f);
    const float stopError = targetX - (x + static_cast<float>(moving) * slide);
    // Hold while the resting point still falls short of the target.
    if (held_ != 0 && moving == held_ && stopError * static_cast<float>(held_) > tolerance_) return held_;
    // The shortest press a thumb makes, then its slide: errors it would overshoot are left alone.
    float tapSpeed = body.hImpulseVel;
    float tap = 0.0f;
    for (int i = 0; i < SteeringBot::kMinHoldFrames; ++i) {
        tap += tapSpeed * dt;
        tapSpeed = std::min(body.hMaxVel, tapSpeed + body.hAccelerate * dt);
    }
    tap += dec > 0.0f ? tapSpeed * tapSpeed / (2.0f * dec) : 1.0e6f;
    if (std::fabs(stopError) <= std::max(tolerance_, tap * 0.6f)) return 0;
    const int want = SignOf(stopError);
    // A press resets the speed to the impulse: while sliding the right way faster than that, wait.
    if (moving == want && v > body.hImpulseVel) return 0;
    // Sliding past by less than a press: turning now would overshoot the other way; let it rest first.
    if (moving != 0 && moving != want && std::fabs(stopError) <= tap) return 0;
    return want;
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

SteerState Steerer::Coast() {
    return Take(0);
}

}  // namespace game::solver
