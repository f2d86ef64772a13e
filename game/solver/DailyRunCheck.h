#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game::solver {

/// How much a daily run's check may take: a run is played up to its claim, so these bound a long climb.
struct DailyRunLimits {
    std::size_t maxTextBytes = 64 * 1024;  ///< a climb of half an hour takes a few kilobytes
    int maxTicks = 30 * 60 * 60;           ///< half an hour of ticks, those standing still included
    double maxMs = 20'000.0;               ///< wall time for the play
};

/// What playing a daily run again showed.
struct DailyRunCheck {
    bool holds = false;
    int distance = 0;    ///< metres climbed when the play stopped: the claim when it holds
    std::string reason;  ///< why it does not hold, a sentence for the player and the log

    [[nodiscard]] bool Holds() const { return holds; }
};

/// Plays a player's replay of the daily climb of date (YYYYMMDD) on a game of its own (on the calling thread), on
/// the screen the replay names, and says whether it climbs claimedMetres. A revive is earned by an advertisement,
/// which nothing here can check: the run counts up to its first fall, and the revives it carries are not played.
/// It stops as soon as the claim is reached. Never throws on any text.
[[nodiscard]] DailyRunCheck CheckDailyRun(int date, std::string_view replayText, int claimedMetres,
                                          const DailyRunLimits& limits = {});

}  // namespace game::solver
