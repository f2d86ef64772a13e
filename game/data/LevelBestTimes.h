#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace game {

/// The best time of each numbered level: entry i is the fewest ticks (1/60 s each) in which level i + 1
/// was won, 0 while it has not been won. Stored as JSON under "KEY_NORMAL_BEST_TICKS".
struct LevelBestTimes {
    std::vector<int32_t> listBestTicks;

    /// The settings key.
    static constexpr const char* kKey = "KEY_NORMAL_BEST_TICKS";

    /// The best time of level lvlId (from 1) in ticks, 0 when none is known.
    [[nodiscard]] int Get(int lvlId) const;
    /// Keeps `ticks` for level lvlId when it is the first or beats the kept one; true when it was kept.
    bool Offer(int lvlId, int ticks);

    /// The record kept in the store (empty when there is none, or it cannot be read).
    [[nodiscard]] static LevelBestTimes Load();
    /// Writes the record to the store; false when it could not be kept on the device.
    bool Save() const;

    bool operator==(const LevelBestTimes&) const = default;
};

UPB_JSON_RECORD(LevelBestTimes, listBestTicks)

/// A time of play in ticks as the player reads it: "6.63s", "1:02.50" from a minute on.
[[nodiscard]] std::string FormatTicks(int ticks);

}  // namespace game
