/*
 * Builds a Replay and a GhostTrack side by side from what each tick shows of the buttons, the
 * clock and the body. Begin clears everything and captures the start, Tick appends, NoteRevive
 * marks a place between ticks, and Finish trims both records to the last moment the body was in
 * play. Two counts run through it: all ticks noted, and those in which game time ran.
 */
#include "game/gameplay/ReplayRecorder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/UserInput.h"

namespace game {

void ReplayRecorder::Begin(const ReplayIdentity& identity, const engine::Engine& engine, const UserInput* input) {
    Clear();
    replay_.identity = identity;
    replay_.random = engine::Random::Global().State();
    replay_.screenWidth = engine.ScreenWidth();
    replay_.screenHeight = engine.ScreenHeight();
    replay_.startSteer = input ? input->Held() : SteerState::None;
    beginFrame_ = engine.FrameCount();
    recording_ = true;
    // Room for a minute of play and its track at once, so recording does not allocate tick by tick.
    replay_.ticks.reserve(3600);
    track_.samples.reserve(1200);
}

// Must come after Begin, whose Clear would put the direction back to 0.
void ReplayRecorder::NoteStartDir(const MyPlayer* body) {
    const float dir = body ? body->HDir().x : 0.0f;
    replay_.startDir = dir < 0.0f ? -1 : (dir > 0.0f ? 1 : 0);
}

void ReplayRecorder::Tick(const engine::Engine& engine, const UserInput* input, const MyPlayer* body) {
    // The tick that began the run is not part of it.
    if (!recording_ || engine.FrameCount() <= beginFrame_) return;
    // At the limit nothing more is noted, so the tick and played counts stop together.
    if (static_cast<int>(replay_.ticks.size()) >= Replay::kMaxTicks) return;
    if (engine.ScreenWidth() != replay_.screenWidth || engine.ScreenHeight() != replay_.screenHeight) {
        screenChanged_ = true;
    }
    // A standing clock is recognised by a delta time of zero.
    const bool paused = engine.DeltaTime() <= 0.0f;
    replay_.ticks.push_back({input ? input->Held() : SteerState::None, paused});
    const bool inPlay = body && body->gameObject().ActiveInHierarchy();
    if (inPlay) {
        // Stored as a count, not an index, so Finish can resize to it directly: 100 ticks noted
        // with the body last active in the 90th leave 90.
        lastInPlay_ = replay_.ticks.size();
        const float y = body->transform().Position().y;
        if (!hasStart_) {
            hasStart_ = true;
            startY_ = topY_ = y;
        }
        topY_ = std::fmax(topY_, y);
    }
    // A paused tick stays in the replay but adds nothing to the track or the played count.
    if (paused) return;
    if (body) track_.Note(played_, body->transform().Position().XY(), inPlay);
    ++played_;
    // Read after the increment, so the current tick is included.
    if (inPlay) playedAtLastInPlay_ = played_;
}

void ReplayRecorder::NoteRevive() {
    if (!recording_) return;
    // The size is the number of the tick noted last, counted from 1, which is what afterTick
    // means.
    replay_.revives.push_back({static_cast<int>(replay_.ticks.size()), engine::Random::Global().State()});
}

void ReplayRecorder::Finish(ReplayOutcome outcome) {
    if (!recording_) return;
    recording_ = false;
    finished_ = true;
    replay_.ticks.resize(lastInPlay_);
    // A revive asked for after the last death (none is) would point past the end.
    std::erase_if(replay_.revives,
                  [this](const ReplayRevive& r) { return r.afterTick >= static_cast<int>(replay_.ticks.size()); });
    // Replaces whatever tick count the caller passed in.
    outcome.ticks = playedAtLastInPlay_;
    replay_.outcome = outcome;
    // The track ends with the body's last sample in play.
    while (!track_.samples.empty() && !track_.samples.back().shown) track_.samples.pop_back();
}

void ReplayRecorder::Clear() {
    replay_ = Replay{};
    track_ = GhostTrack{};
    beginFrame_ = 0;
    played_ = 0;
    lastInPlay_ = 0;
    playedAtLastInPlay_ = 0;
    hasStart_ = false;
    startY_ = topY_ = 0.0f;
    recording_ = false;
    finished_ = false;
    screenChanged_ = false;
}

int ReplayRecorder::ClimbedMetres() const {
    if (!hasStart_) return 0;
    // The top starts at the start height, so the result is never negative. The cap keeps the cast
    // within int, and a rise of 12.7 gives 12.
    return static_cast<int>(std::fmin(topY_ - startY_, 1.0e9f));
}

}  // namespace game
