#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

/// What a level-share server keeps of one shared level: its plays, clears and likes, and its record (the quickest
/// clear the server played again and kept).
struct SharedLevelStats {
    int64_t plays = 0;
    int64_t clears = 0;
    int64_t likes = 0;
    int recordTicks = 0;  ///< ticks of play of the record, 0 without one
    std::string recordHolder;

    [[nodiscard]] bool HasRecord() const { return recordTicks > 0; }
    /// Clears per play in whole percent, 0 to 100 (0 without plays).
    [[nodiscard]] int ClearRatePercent() const;
    /// Read from the server's answer; whatever is missing or malformed reads as none (a negative count as 0), and
    /// the holder's name is fitted as a shared level's author is. Never throws.
    [[nodiscard]] static SharedLevelStats FromJson(const nlohmann::ordered_json& node);
};

}  // namespace game
