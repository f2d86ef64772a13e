#include "game/solver/ClearCheck.h"

#include <chrono>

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
                      const ProofLimits& limits) {
    if (replayText.empty()) return Refuse("there is no replay");
    if (replayText.size() > limits.maxTextBytes) return Refuse("the replay is too large");
    if (claimedTicks <= 0) return Refuse("the claimed time is not a time");
    const ReplayDecoded decoded = Replay::FromText(replayText);
    if (!decoded.replay) return Refuse("the replay cannot be read: " + decoded.reason);
    const Replay& replay = *decoded.replay;
    if (std::string why = replay.CheckCourse(ReplayIdentity::Custom(level.ContentHash())); !why.empty()) {
        return Refuse("the replay is " + why);
    }
    if (replay.random != Replay::StateOfSeed(kStartSeed) || !replay.revives.empty()) {
        return Refuse("the replay starts unlike a play of the level");
    }
    if (static_cast<int64_t>(replay.ticks.size()) > limits.maxTicks)
        return Refuse("the replay runs longer than allowed");

    const auto started = std::chrono::steady_clock::now();
    LevelPlay play(LevelSource::Custom(level));
    if (!play.Started()) return Refuse("the level cannot be played: " + play.Error());
    // Played no further than it claims: a run still going then is slower than it says.
    for (size_t i = 0; i < replay.ticks.size() && play.Outcome() == PlayOutcome::Playing && play.Tick() < claimedTicks;
         ++i) {
        if (replay.ticks[i].paused) continue;
        play.Step(replay.ticks[i].steer);
        if (i % kTicksPerTimeCheck == 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >
                limits.maxMs) {
            return Refuse("the replay took longer to play than allowed");
        }
    }
    if (play.Outcome() == PlayOutcome::Died) return Refuse("the run dies before the rope");
    if (play.Outcome() != PlayOutcome::Won) {
        return Refuse(replay.PlayedTicks() > claimedTicks ? "the run takes longer than the time it claims"
                                                          : "the run does not reach the rope");
    }
    return {true, play.Tick(), {}};
}

}  // namespace game::solver
