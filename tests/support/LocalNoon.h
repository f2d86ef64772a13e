#pragma once

#include <chrono>
#include <ctime>

#include "game/data/Clock.h"

namespace test {

/// Noon of a local date: a time the game's clock can be set to, whatever the zone.
inline game::Clock::TimePoint LocalNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace test
