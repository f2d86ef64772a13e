#pragma once

#include <chrono>
#include <string_view>

namespace app {

/// With --timings, reports on stderr how long after the start of main each step of start-up
/// finished ("upbounce: timing <step> <ms> ms"), so a slow start can be taken apart.
class StartupTimings {
public:
    /// Starts the clock (call first thing in main) and says whether steps are reported.
    static void Start(bool report);
    /// Reports a finished step, when reporting.
    static void Mark(std::string_view step);

private:
    static inline bool report_ = false;
    static inline std::chrono::steady_clock::time_point start_{};
};

}  // namespace app
