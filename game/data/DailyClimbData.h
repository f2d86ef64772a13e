#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace game {

/// One day of the daily climb.
struct DailyClimbDay {
    std::string date;       ///< the local date, "YYYY-MM-DD"
    int32_t attempts = 0;   ///< runs started that day
    int32_t best = 0;       ///< the day's best distance, whole metres
    int32_t boardBest = 0;  ///< the distance the day's board (on a level-share server) took from this device

    bool operator==(const DailyClimbDay&) const = default;
};

/// The daily climb's days, oldest first, the last week kept. Stored as JSON under "KEY_DAILY_CLIMB".
struct DailyClimbData {
    std::vector<DailyClimbDay> listDays;

    /// The settings key.
    static constexpr const char* kKey = "KEY_DAILY_CLIMB";
    /// Days kept.
    static constexpr size_t kDaysKept = 7;

    /// The day of `date`; attempts and best 0 when it was not climbed.
    [[nodiscard]] DailyClimbDay Of(std::string_view date) const;
    /// Counts one attempt on `date`.
    void CountAttempt(std::string_view date);
    /// Keeps `distance` as the best of `date` when it beats it; true when it was kept.
    bool OfferDistance(std::string_view date, int distance);
    /// Notes that the board of `date` took `distance` from this device (a better one than before).
    void NoteOnBoard(std::string_view date, int distance);

    /// The record kept in the store (empty when there is none, or it cannot be read).
    [[nodiscard]] static DailyClimbData Load();
    /// Writes the record to the store; false when it could not be kept on the device.
    bool Save() const;

    bool operator==(const DailyClimbData&) const = default;

private:
    DailyClimbDay& Day(std::string_view date);
};

UPB_JSON_RECORD(DailyClimbDay, date, attempts, best, boardBest)
UPB_JSON_RECORD(DailyClimbData, listDays)

/// The local date of the game's clock now, "YYYY-MM-DD".
[[nodiscard]] std::string TodayText();
/// The date before a "YYYY-MM-DD" date; none for a text that names no date.
[[nodiscard]] std::optional<std::string> PreviousDate(std::string_view date);
/// The number YYYYMMDD as "YYYY-MM-DD" (its digits as they are when it has not eight).
[[nodiscard]] std::string DateText(int yyyymmdd);
/// A "YYYY-MM-DD" date as the number YYYYMMDD; 0 for a text that names no date.
[[nodiscard]] int DateNumber(std::string_view date);

}  // namespace game
