#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "game/data/CustomLevelDataItem.h"
#include "game/editor/LevelVerifier.h"
#include "game/solver/SolveTypes.h"

namespace game::solver {

/// The proof a verified custom level carries: the winning run the solver found, in the replay form (its
/// course names the level's blocks by their hash, its start is the seed every play of a level uses).
[[nodiscard]] std::string ProofText(const CustomLevelDataItem& level, const SolveResult& found);

/// Wall time the editor's Verify searches for, milliseconds.
inline constexpr double kVerifyBudgetMs = 20'000.0;

/// The editor's Verify (a LevelVerifier): any winning run of the level within kVerifyBudgetMs, as a proof.
[[nodiscard]] LevelVerifyResult VerifyLevel(const CustomLevelDataItem& level, const std::atomic<bool>& cancel,
                                            const std::function<void(float)>& progress);

/// How much a proof check may cost: a proof comes from outside (a shared level), so a hostile one is
/// refused before it takes long.
struct ProofLimits {
    size_t maxTextBytes = 64 * 1024;  ///< a run of ten minutes takes a few kilobytes
    int maxTicks = 10 * 60 * 60;      ///< ten minutes of play
    double maxMs = 10'000.0;          ///< wall time for the play
};

/// Why a proof does or does not hold.
enum class ProofVerdict {
    Wins,        ///< played on the real game, it wins the level
    NoProof,     ///< there is none
    TooLarge,    ///< longer than the limits allow (text, ticks or time)
    NotAReplay,  ///< not a readable replay (damaged, cut short, another version, malformed)
    OtherLevel,  ///< a replay of another course or of other blocks
    Loses,       ///< played, it does not win the level
    Unplayable,  ///< the level cannot be started
};

struct ProofCheck {
    ProofVerdict verdict = ProofVerdict::NoProof;
    std::string reason;  ///< a sentence for a log line

    [[nodiscard]] bool Holds() const { return verdict == ProofVerdict::Wins; }
};

/// Plays the proof on a game of its own (on the calling thread) and says whether it wins the level.
/// Never throws on any text.
[[nodiscard]] ProofCheck CheckProof(const CustomLevelDataItem& level, std::string_view proofText,
                                    const ProofLimits& limits = {});

}  // namespace game::solver
