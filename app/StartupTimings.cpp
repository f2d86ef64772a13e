/*
 * Prints each step's time since one shared start, so the figures are cumulative, not per step.
 */
#include "app/StartupTimings.h"

#include <cstdio>

namespace app {

void StartupTimings::Start(bool report) {
    start_ = std::chrono::steady_clock::now();
    report_ = report;
}

void StartupTimings::Mark(std::string_view step) {
    if (!report_) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    // The view need not end in a null, so its length is passed.
    std::fprintf(stderr, "upbounce: timing %.*s %.1f ms\n", static_cast<int>(step.size()), step.data(), ms);
    std::fflush(stderr);
}

}  // namespace app
