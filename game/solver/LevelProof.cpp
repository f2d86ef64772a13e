/*
 * Turns a winning run of the solver into replay text, and decides by playing whether such a text
 * wins a level. ProofText ties the steering to the level's content hash and the fixed start seed;
 * CheckProof demands the same two before it steps a fresh LevelPlay through the ticks. VerifyLevel
 * runs the solver and attaches a proof only when a run was found.
 */
#include "game/solver/LevelProof.h"

#include <chrono>
#include <vector>

#include "game/gameplay/Replay.h"
#include "game/solver/LevelPlay.h"
#include "game/solver/LevelSolver.h"

namespace game::solver {

namespace {

constexpr uint64_t kStartSeed = 1;  // as LevelPlay starts every level
// Reading the clock only once in this many ticks keeps its cost out of the play loop.
constexpr int kTicksPerTimeCheck = 256;

ProofCheck Refuse(ProofVerdict verdict, std::string reason) {
    return {verdict, std::move(reason)};
}

}  // namespace

// Expects a winning result, since the outcome is marked as won without a look at found.found. Runs
// are unrolled to one state per tick: left for 3 and right for 2 become five entries.
std::string ProofText(const CustomLevelDataItem& level, const SolveResult& found) {
    std::vector<SteerState> steering;
    steering.reserve(static_cast<size_t>(TotalTicks(found.input)));
    for (const SteerRun& run : found.input) steering.insert(steering.end(), static_cast<size_t>(run.ticks), run.state);
    Replay replay = Replay::FromSteering(ReplayIdentity::Custom(level.ContentHash()), kStartSeed, steering);
    replay.outcome.won = true;
    replay.outcome.stars = found.stars;
    return replay.ToText();
}

LevelVerifyResult VerifyLevel(const CustomLevelDataItem& level, const std::atomic<bool>& cancel,
                              const std::function<void(float)>& progress) {
    SolveRequest request;
    request.level = LevelSource::Custom(level);
    // With no stars required, any run that reaches a win rope will do.
    request.requiredStars = 0;
    request.budgetMs = kVerifyBudgetMs;
    SolveControl control;
    // The control keeps the address of cancel, and the lambda below a reference to progress; both
    // stay valid because SolveLevel returns before this function does.
    control.cancel = &cancel;
    control.progress = [&progress](const SolveProgress& p) {
        if (progress) progress(static_cast<float>(p.budgetUsed));
    };
    const SolveResult found = SolveLevel(request, control);
    LevelVerifyResult out;
    switch (found.stop) {
        case SolveStop::Found:
            out.outcome = LevelVerifyResult::Outcome::Found;
            out.proof = ProofText(level, found);
            break;
        case SolveStop::Cancelled:
            out.outcome = LevelVerifyResult::Outcome::Cancelled;
            break;
        case SolveStop::Unplayable:
            out.outcome = LevelVerifyResult::Outcome::Unplayable;
            out.message = "This level cannot be won: " + found.message + ".";
            break;
        case SolveStop::Exhausted:
            // Every state the search reaches was explored: this is a finding about the level, not a
            // search that ran out of time.
            out.outcome = LevelVerifyResult::Outcome::Unwinnable;
            break;
        // Running out of ticks or time leaves the question open, so it is kept apart from
        // Unwinnable.
        case SolveStop::TickBudget:
        case SolveStop::TimeBudget:
            out.outcome = LevelVerifyResult::Outcome::NotFound;
            break;
    }
    return out;
}

// The checks run from cheap to costly: text size, decoding, course, start state and length all
// come before a game is booted.
ProofCheck CheckProof(const CustomLevelDataItem& level, std::string_view proofText, const ProofLimits& limits) {
    if (proofText.empty()) return Refuse(ProofVerdict::NoProof, "no proof");
    if (proofText.size() > limits.maxTextBytes) return Refuse(ProofVerdict::TooLarge, "the proof is too large");
    const ReplayDecoded decoded = Replay::FromText(proofText);
    if (!decoded.replay) return Refuse(ProofVerdict::NotAReplay, "the proof is no replay: " + decoded.reason);
    const Replay& replay = *decoded.replay;
    // CheckCourse returns an empty text on a match, otherwise words that complete the sentence
    // below.
    if (std::string why = replay.CheckCourse(ReplayIdentity::Custom(level.ContentHash())); !why.empty()) {
        return Refuse(ProofVerdict::OtherLevel, "the proof is " + why);
    }
    // LevelPlay seeds the generator itself and takes only steering, so a replay with another
    // random state or with revives could not be reproduced here.
    if (replay.random != Replay::StateOfSeed(kStartSeed) || !replay.revives.empty()) {
        return Refuse(ProofVerdict::OtherLevel, "the proof starts unlike a play of the level");
    }
    if (static_cast<int64_t>(replay.ticks.size()) > limits.maxTicks) {
        return Refuse(ProofVerdict::TooLarge, "the proof runs longer than allowed");
    }

    // Taken before the play is made, so booting the game counts towards maxMs.
    const auto started = std::chrono::steady_clock::now();
    LevelPlay play(LevelSource::Custom(level));
    if (!play.Started()) return Refuse(ProofVerdict::Unplayable, "the level cannot be played: " + play.Error());
    for (size_t i = 0; i < replay.ticks.size() && play.Outcome() == PlayOutcome::Playing; ++i) {
        // A proof's ticks are all played: a pause has no place in a run made by the solver.
        if (replay.ticks[i].paused) return Refuse(ProofVerdict::NotAReplay, "the proof pauses");
        play.Step(replay.ticks[i].steer);
        // True at ticks 0, 256, 512 and so on; the one at 0 catches a boot that already used up
        // the time.
        if (i % kTicksPerTimeCheck == 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >
                limits.maxMs) {
            return Refuse(ProofVerdict::TooLarge, "the proof took longer to play than allowed");
        }
    }
    // Running out of ticks while still playing counts as losing too. The outcome written in the
    // replay is not consulted, only the one just played.
    if (play.Outcome() != PlayOutcome::Won) return Refuse(ProofVerdict::Loses, "the proof does not win the level");
    return {ProofVerdict::Wins, "the proof wins the level"};
}

}  // namespace game::solver
