#include "game/gameplay/ReplayPlayback.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "game/gameplay/UserInput.h"

namespace game {

namespace {

// While the recorded game stood still (paused, an advertisement shown) nothing moves: those ticks
// are run this many times faster, so a long pause does not hold the watcher up.
constexpr int kStillPace = 30;

}  // namespace

ReplayPlayback::~ReplayPlayback() {
    Stop();
}

void ReplayPlayback::Begin(Replay replay, engine::Engine& engine, UserInput* input) {
    Stop();
    replay_ = std::move(replay);
    engine_ = &engine;
    input_ = input;
    beginFrame_ = engine.FrameCount();
    nextRevive_ = 0;
    hurry_ = false;
    playing_ = true;
    active_ = this;
    engine::Random::Global().SetState(replay_.random);
    if (input) {
        const engine::Engine* e = &engine;
        const int64_t begin = beginFrame_;
        // Read at each of the buttons' updates: the tick that began the run holds the start, tick k the
        // replay's tick k.
        input->Drive(
            [this, e, begin] {
                const int64_t index = e->FrameCount() - begin;
                return index <= 0 ? replay_.startSteer : TickAt(static_cast<int>(index)).steer;
            },
            replay_.startSteer);
    }
    engine.SetTimeScale(TickAt(1).paused ? 0.0f : 1.0f);
}

const ReplayRevive* ReplayPlayback::Tick(const engine::Engine& engine) {
    if (!playing_) return nullptr;
    const int done = TicksDone(engine);
    engine_->SetTimeScale(TickAt(done + 1).paused ? 0.0f : 1.0f);
    if (nextRevive_ < replay_.revives.size() && replay_.revives[nextRevive_].afterTick == done) {
        return &replay_.revives[nextRevive_++];
    }
    return nullptr;
}

void ReplayPlayback::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (active_ == this) active_ = nullptr;
    if (UserInput* input = input_.Get()) input->StopDriving();
    input_.Reset();
    if (engine_) engine_->SetTimeScale(1.0f);
}

int ReplayPlayback::TicksDone(const engine::Engine& engine) const {
    const int64_t index = engine.FrameCount() - beginFrame_;
    return index <= 0 ? 0 : static_cast<int>(std::min<int64_t>(index, Replay::kMaxTicks + 1));
}

ReplayTick ReplayPlayback::TickAt(int index) const {
    if (index < 1 || index > static_cast<int>(replay_.ticks.size())) return {};
    return replay_.ticks[static_cast<size_t>(index - 1)];
}

void ReplayPlayback::SetSpeed(int speed) {
    int best = kSpeeds[0];
    for (const int s : kSpeeds) {
        if (std::abs(s - speed) < std::abs(best - speed)) best = s;
    }
    speed_ = best;
}

int ReplayPlayback::FramePace(const engine::Engine& engine) const {
    if (!playing_) return 1;
    return hurry_ || TickAt(TicksDone(engine) + 1).paused ? kStillPace : speed_;
}

int ReplayPlayback::Pace() {
    return active_ && active_->engine_ ? active_->FramePace(*active_->engine_) : 1;
}

}  // namespace game
