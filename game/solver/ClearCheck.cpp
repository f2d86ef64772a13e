/*
 * Plays a recorded clear again through LevelPlay and accepts it only when the simulation itself
 * reaches a win by the claimed tick. Checks on the text, course, starting state, length and screen
 * come first, so a replay that fails them never gets a level built. The play then takes one steer
 * per unpaused tick and samples the body after each step when a track is wanted. TrackOfClear goes
 * through the same check and keeps the track only if the clear holds.
 */
#include "game/solver/ClearCheck.h"

#include <chrono>

#include "game/gameplay/MyPlayer.h"
#include "game/gameplay/Replay.h"
#include "game/solver/LevelPlay.h"

namespace game::solver {

namespace {

constexpr uint64_t kStartSeed = 1;  // as LevelPlay starts every level, and the online list starts a shared one
constexpr int kTicksPerTimeCheck = 256;

ClearCheck Refuse(std::string reason) {
    return {false, 0, std::move(reason)};
}

}  // namespace

ClearCheck CheckClear(const CustomLevelDataItem& level, std::string_view replayText, int claimedTicks,
                      const ProofLimits& limits, GhostTrack* track) {
    if (replayText.empty()) return Refuse("there is no replay");
    if (replayText.size() > limits.maxTextBytes) return Refuse("the replay is too large");
    if (claimedTicks <= 0) return Refuse("the claimed time is not a time");
    const ReplayDecoded decoded = Replay::FromText(replayText);
    if (!decoded.replay) return Refuse("the replay cannot be read: " + decoded.reason);
    const Replay& replay = *decoded.replay;
    // CheckCourse answers with an empty string when the course matches; otherwise its words finish
    // the sentence below.
    if (std::string why = replay.CheckCourse(ReplayIdentity::Custom(level.ContentHash())); !why.empty()) {
        return Refuse("the replay is " + why);
    }
    if (replay.random != Replay::StateOfSeed(kStartSeed) || !replay.revives.empty()) {
        return Refuse("the replay starts unlike a play of the level");
    }
    // Paused entries count towards this limit, though they are never stepped.
    if (static_cast<int64_t>(replay.ticks.size()) > limits.maxTicks)
        return Refuse("the replay runs longer than allowed");
    if (replay.ScreenTallerThanAPhone()) {
        return Refuse("the replay was played on a screen taller than a phone's");
    }

    const auto started = std::chrono::steady_clock::now();
    // On the screen it was played on: the view's height, and with it what the camera follows, goes by its shape.
    LevelSource source = LevelSource::Custom(level);
    // The screen must be set before LevelPlay is built from the source.
    source.screenWidth = replay.screenWidth;
    source.screenHeight = replay.screenHeight;
    LevelPlay play(source);
    if (!play.Started()) return Refuse("the level cannot be played: " + play.Error());
    const auto note = [&play, track] {
        if (track == nullptr) return;
        const MyPlayer* body = play.Body();
        if (body != nullptr) {
            track->Note(play.Tick(), body->transform().Position().XY(), body->gameObject().ActiveInHierarchy());
        }
    };
    // Samples the starting position, before any step has moved the body.
    note();
    // Played no further than it claims: a run still going then is slower than it says.
    for (size_t i = 0; i < replay.ticks.size() && play.Outcome() == PlayOutcome::Playing && play.Tick() < claimedTicks;
         ++i) {
        // A paused entry uses up an index but no step, so the claim is measured in played ticks:
        // 600 entries with 100 paused give at most 500 steps.
        if (replay.ticks[i].paused) continue;
        play.Step(replay.ticks[i].steer);
        note();
        if (i % kTicksPerTimeCheck == 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >
                limits.maxMs) {
            return Refuse("the replay took longer to play than allowed");
        }
    }
    if (play.Outcome() == PlayOutcome::Died) return Refuse("the run dies before the rope");
    if (play.Outcome() != PlayOutcome::Won) {
        // Tells a slow run from one that falls short: against a claim of 500, a replay with 700
        // played ticks was cut off, while one with 400 simply ran out.
        return Refuse(replay.PlayedTicks() > claimedTicks ? "the run takes longer than the time it claims"
                                                          : "the run does not reach the rope");
    }
    return {true, play.Tick(), {}};
}

std::optional<GhostTrack> TrackOfClear(const CustomLevelDataItem& level, const Replay& clear,
                                       const ProofLimits& limits) {
    GhostTrack track;
    // The recorded time serves as the claim, so a clear recorded with 0 ticks yields no track.
    if (!CheckClear(level, clear.ToText(), clear.outcome.ticks, limits, &track).Holds()) return std::nullopt;
    // As a kept run's track ends: with the body's last sample in play.
    while (!track.samples.empty() && !track.samples.back().shown) track.samples.pop_back();
    return track;
}

}  // namespace game::solver
