#include "game/data/Clock.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace game {

namespace {

/// Reads `count` decimal digits at `pos`; none if any of them is not a digit.
std::optional<int> ReadDigits(std::string_view text, size_t pos, size_t count) {
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The years a time point of the system clock can hold whole (its nanosecond count spans 1677-09 to 2262-04):
// converting a date outside them would overflow.
constexpr int kFirstYear = 1678;
constexpr int kLastYear = 2261;

}  // namespace

Clock::TimePoint Clock::Now() {
    return now ? now() : std::chrono::system_clock::now();
}

std::string Clock::FormatLocal(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 96> buffer{};  // room for any int the fields could hold
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer.data();
}

std::optional<Clock::TimePoint> Clock::ParseLocal(std::string_view text) {
    // Positions of the fields in "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const auto year = ReadDigits(text, 0, 4);
    const auto month = ReadDigits(text, 5, 2);
    const auto day = ReadDigits(text, 8, 2);
    const auto hour = ReadDigits(text, 11, 2);
    const auto minute = ReadDigits(text, 14, 2);
    const auto second = ReadDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    if (*year < kFirstYear || *year > kLastYear) return std::nullopt;
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;  // let the zone rules decide whether summer time applies
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;  // not representable here
    // mktime rolls impossible dates over (Feb 30 becomes Mar 1); such a text was not written by FormatLocal.
    if (local.tm_year != *year - 1900 || local.tm_mon != *month - 1 || local.tm_mday != *day) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace game
