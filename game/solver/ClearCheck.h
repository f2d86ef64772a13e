#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/CustomLevelDataItem.h"
#include "game/gameplay/GhostTrack.h"
#include "game/solver/LevelProof.h"

namespace game {
class Replay;
}

namespace game::solver {

/// What playing a player's clear of a custom level again showed.
struct ClearCheck {
    bool wins = false;
    int ticks = 0;       ///< ticks of play up to the win, as the real game counted them (0 unless it wins)
    std::string reason;  ///< why it does not hold, a sentence for the player and the log

    [[nodiscard]] bool Holds() const { return wins; }
};

/// Plays a player's replay of a clear on a game of its own (on the calling thread), on the screen it was played
/// on, and says whether it wins the level within claimedTicks. Unlike a proof, a player's run may pause: paused
/// ticks stand still and are passed over. Bounded by limits as a proof is; never throws on any text. When track is
/// given, it gets where the body went, as a ghost of the run follows it.
[[nodiscard]] ClearCheck CheckClear(const CustomLevelDataItem& level, std::string_view replayText, int claimedTicks,
                                    const ProofLimits& limits = {}, GhostTrack* track = nullptr);
/// The track of a clear's body (for its ghost): the replay played as CheckClear plays it, to the time it recorded;
/// none when it does not win the level.
[[nodiscard]] std::optional<GhostTrack> TrackOfClear(const CustomLevelDataItem& level, const Replay& clear,
                                                     const ProofLimits& limits = {});

}  // namespace game::solver
