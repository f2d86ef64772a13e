#pragma once

#include <string>
#include <vector>

#include "db/JsonTreeStore.h"

namespace levelshare {

/// The gate of the verified mark on writes into the shared levels: a level written whole with "verified": true
/// keeps the mark only when its proof, played on the real game, wins the level it came with; otherwise it is
/// stored with the mark cleared and the proof dropped (the write itself goes on). The mark and the proof cannot
/// be written apart from their level. Proofs are checked within the limits of game::solver::ProofLimits, a few
/// at a time. Returns a refusal for a write that sets the mark or the proof alone.
[[nodiscard]] std::string GateVerifiedMarks(std::vector<engine::db::PathValue>& values);

}  // namespace levelshare
