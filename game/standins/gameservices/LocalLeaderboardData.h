#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace game {

/// One score kept by the local game services: the score and the local date it was reported.
struct LocalLeaderboardEntry {
    int64_t score = 0;
    std::string date;  ///< "YYYY-MM-DD"
};
UPB_JSON_RECORD(LocalLeaderboardEntry, score, date)

/// The best scores of one leaderboard, best first, as kept in the stand-in's score store.
struct LocalLeaderboardData {
    std::vector<LocalLeaderboardEntry> scores;
    /// The scores an older version kept in the player's data are in here (they move only once).
    bool movedFromPlayerData = false;
};
UPB_JSON_RECORD(LocalLeaderboardData, scores, movedFromPlayerData)

}  // namespace game
