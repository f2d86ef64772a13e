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

/// The best scores of one leaderboard, best first, as stored under its settings key.
struct LocalLeaderboardData {
    std::vector<LocalLeaderboardEntry> scores;
};
UPB_JSON_RECORD(LocalLeaderboardData, scores)

}  // namespace game
