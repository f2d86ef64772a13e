#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The wall clock the saved data reads, and the one text form of a local date-time that the data stores.
/// The text is "YYYY-MM-DD HH:MM:SS" (24 h, local time), the same whatever the device's language or region.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Where the current time comes from; tests replace it to move time on. Empty means the system clock. Each
    /// thread's game has its own (a solver's starts on the system clock).
    static inline thread_local std::function<TimePoint()> now = [] { return std::chrono::system_clock::now(); };

    /// The current time, through `now`.
    [[nodiscard]] static TimePoint Now();
    /// The local date-time of `time`, cut to whole seconds, as "YYYY-MM-DD HH:MM:SS".
    [[nodiscard]] static std::string FormatLocal(TimePoint time);
    /// The time a text of FormatLocal's form names, or none when the text has another form, names no real date or
    /// a year outside 1678 to 2261 (what a time point can hold).
    [[nodiscard]] static std::optional<TimePoint> ParseLocal(std::string_view text);
};

}  // namespace game
